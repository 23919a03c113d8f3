#pragma once
// The system's INPUT of one number, as the registration screen asks for the student number.
#include <optional>
#include <string_view>

namespace ks {

struct Screens;

constexpr std::string_view REDO_FROM_START = "?Redo from start";

// Writes the prompt at the cursor and reads what the student types (Backspace takes back a
// character, Esc the whole entry) until Enter; the cursor stays on the entry's row. An entry
// that is not a number is answered with "?Redo from start" on the next row and asked again.
double inputNumber(Screens& screens, std::string_view prompt);
// The value of an entry that is one number (blanks around it allowed): digits with an optional
// sign, point and E or D exponent. Anything else, an empty entry included, is none.
std::optional<double> numberEntry(std::string_view entry);

}  // namespace ks
