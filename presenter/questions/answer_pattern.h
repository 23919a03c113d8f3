#pragma once
// Compares a normalised answer with one alternative of an answer line. In an alternative "&"
// stands for any run of characters and "*" for exactly one character.
#include <string_view>

namespace ks {

// Each stretch between "&"s is taken at its first occurrence and never tried further right, so
// &ing refuses singing: the first "ing" ends at position 4, not at the end. Lessons were
// written against that rule, so it stays.
bool matchesPattern(std::string_view answer, std::string_view pattern);

}  // namespace ks
