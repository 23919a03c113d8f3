#pragma once
// The name of each of the system's error numbers, for messages and logs of the tools. Codes 75
// and 76 have no text of their own (they are handled like 53).
#include <string_view>

namespace ks {

// Empty for a code without a name.
std::string_view errorCodeName(int code);

}  // namespace ks
