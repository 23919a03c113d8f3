#pragma once
// Numbers as the PC wrote them.
#include <string>

namespace ks {

// The shortest decimal form of a value with up to 16 significant digits, as WRITE # writes it.
std::string decimalText(double value);
// PRINT form: a sign position (blank or "-"), the digits, one trailing blank.
std::string printNumber(double value);
// STR$ form: the sign position and the digits, no trailing blank.
std::string numberText(double value);

}  // namespace ks
