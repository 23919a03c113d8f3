#pragma once
// The fixed characters of the menu programs' screens (code page 437).
#include <string_view>

namespace ks {

// The picture of the Enter key: a left arrowhead and a hooked line.
inline constexpr std::string_view ENTER_GLYPH = "\x11\xC4\xC4\xD9";
// `Esc' as the keys lines spell it.
inline constexpr std::string_view ESC_QUOTED = "`Esc'";

namespace box {
inline constexpr char DOUBLE_TOP_LEFT = '\xC9';
inline constexpr char DOUBLE_HORIZONTAL = '\xCD';
inline constexpr char DOUBLE_TOP_RIGHT = '\xBB';
inline constexpr char DOUBLE_VERTICAL = '\xBA';
inline constexpr char DOUBLE_BOTTOM_LEFT = '\xC8';
inline constexpr char DOUBLE_BOTTOM_RIGHT = '\xBC';
inline constexpr char SINGLE_TOP_LEFT = '\xDA';
inline constexpr char SINGLE_HORIZONTAL = '\xC4';
inline constexpr char SINGLE_TOP_RIGHT = '\xBF';
inline constexpr char SINGLE_VERTICAL = '\xB3';
inline constexpr char SINGLE_BOTTOM_LEFT = '\xC0';
inline constexpr char SINGLE_BOTTOM_RIGHT = '\xD9';
}  // namespace box

inline constexpr char ARROW_UP = '\x18';
inline constexpr char ARROW_DOWN = '\x19';
inline constexpr char ARROW_RIGHT = '\x1A';
inline constexpr char ARROW_LEFT = '\x1B';
inline constexpr char FULL_BLOCK = '\xDB';
inline constexpr char LOWER_HALF_BLOCK = '\xDC';
inline constexpr char NOTE = '\x0E';

}  // namespace ks
