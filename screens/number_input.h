#pragma once
// The system's INPUT of one number, as the registration screen asks for the student number.
#include <cstddef>
#include <optional>
#include <string>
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
// A line typed at the cursor, echoed, up to Enter (at most maxLength characters, and never onto
// the label row); Esc gives it up (nothing returned). The cursor shows while it is typed.
std::optional<std::string> typeLine(Screens& screens, std::size_t maxLength);

}  // namespace ks
