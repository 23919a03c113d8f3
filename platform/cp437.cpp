/*
 * Converts between code page 437 and Unicode through the CP437_GLYPHS table, indexed by character
 * to give UTF-8 and searched by code point for the way back.
 */
#include "platform/cp437.h"

namespace ks {

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 gives C3h A9h: its upper bits go into the lead byte, its low six into the next.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string glyphUtf8(std::uint8_t character) {
  std::string text;
  appendUtf8(text, CP437_GLYPHS[character]);
  return text;
}

std::optional<std::uint8_t> cp437FromUnicode(char32_t codePoint) {
  // Characters below 80h are not searched, so a code point found only there gives nullopt.
  for (int i = 0x80; i < 0x100; ++i) {
    if (CP437_GLYPHS[i] == codePoint) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

}  // namespace ks
