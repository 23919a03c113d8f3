#pragma once
// Texts of the presenter that more than one routine shows.
#include <string_view>

namespace ks {

// A picture of the Enter key: left-pointing triangle, two horizontal lines, lower-right corner.
inline constexpr std::string_view ENTER_GLYPH = "\x11\xC4\xC4\xD9";
inline constexpr std::string_view PRESS_ENTER_TEXT = "Press \x11\xC4\xC4\xD9";
inline constexpr std::string_view DEMO_BANNER = "* DEMO *";
inline constexpr std::string_view PAGE_KEYS_HINT = "PgUp, PgDn, Home, or End";
inline constexpr std::string_view WRONG_KEY_TEXT = " Oops! Wrong key.";

}  // namespace ks
