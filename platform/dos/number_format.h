#pragma once
// Numbers as the PC wrote them.
#include <string>
#include <string_view>

namespace ks {

// The shortest decimal form of a value with up to 16 significant digits, as WRITE # writes it:
// no blanks, no leading zero before the point (.5, -.25), and the D+nn form for values that
// need more than 16 digits unscaled (1D+16). Raises 6 (overflow) for infinity or NaN.
std::string decimalText(double value);
// PRINT form: a sign position (blank or "-"), the digits, one trailing blank.
std::string printNumber(double value);
// STR$ form: the sign position and the digits, no trailing blank.
std::string numberText(double value);
// VAL: the number at the start of the text (leading blanks skipped; sign, digits, point, E or D
// exponent), 0 when there is none. Raises 6 (overflow) for a value too large for a double.
double numberValue(std::string_view text);

}  // namespace ks
