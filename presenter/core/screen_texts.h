#pragma once
// Texts of the presenter that more than one routine shows.
#include <array>
#include <string_view>

namespace ks {

// A picture of the Enter key: left-pointing triangle, two horizontal lines, lower-right corner.
inline constexpr std::string_view ENTER_GLYPH = "\x11\xC4\xC4\xD9";
inline constexpr std::string_view PRESS_ENTER_TEXT = "Press \x11\xC4\xC4\xD9";
inline constexpr std::string_view DEMO_BANNER = "* DEMO *";
inline constexpr std::string_view PAGE_KEYS_HINT = "PgUp, PgDn, Home, or End";
inline constexpr std::string_view WRONG_KEY_TEXT = " Oops! Wrong key.";
// The last two lines of the error screen, which the student-number mismatch screen shows too.
inline constexpr std::array<std::string_view, 2> ERROR_SCREEN_CLOSING_LINES = {
    " to see what the problem is, then  ",
    " restart the Kestrune program.",
};

}  // namespace ks
