#pragma once
// The keys of a test script: plain text, one key a character, with named keys in braces.
#include <string>
#include <string_view>
#include <vector>

namespace ks {

// Each key as the PC gives it: one character, or NUL and the scan code. An unknown name or an
// unclosed brace throws std::invalid_argument (a fault in the test, not in the program).
// "{{}" is the brace itself.
std::vector<std::string> parseKeyScript(std::string_view script);

}  // namespace ks
