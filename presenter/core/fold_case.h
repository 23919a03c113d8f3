#pragma once
#include <string>
#include <string_view>

namespace ks {

// A-Z become a-z; every other character stays as it is (accented letters included).
std::string foldCase(std::string_view text);

}  // namespace ks
