#pragma once
// How every screen of the menu programs reads keys, draws its label line and asks for Enter.
#include <string_view>

#include "screens/screens.h"

namespace ks {

// Waits for a key: F1-F10 give fkey 1-10 and keyCode 0; any other key its last character (an
// extended key's scan code), codes above 90 lowered by 32 so that letters read as capitals.
void readKey(Screens& screens);
// The same for a key the caller has already taken from the keyboard.
void takeKey(Screens& screens, std::string_view key);

// Spacing of the label line: one label at the right, two spread over the row, or a fixed gap;
// Packed, for the instructor's screens with many keys, puts the labels from column 1 one blank
// apart at 80 columns and side by side at 40.
enum class LabelSpacing { One = 1, Two = 2, Fixed = 3, Packed = 4 };
// Draws the filled fkeyLabels on row 25 and empties all ten.
void functionKeyLine(Screens& screens, LabelSpacing mode);

// "Press <Enter> to continue" at the cursor, the line not ended.
void pressEnterLine(Screens& screens);
// "Or press A-Z for a different drive." at the cursor, the line ended.
void orPressDriveLine(Screens& screens);
// "Or press `Esc' to quit." at the cursor, the line ended.
void orPressEscLine(Screens& screens);
// Reads keys until Enter, beeping at every other key.
void waitForEnter(Screens& screens);

}  // namespace ks
