// Build step: the page's copy of the PC's own tables, written as a JavaScript module
// (pc_data.js) from the same data the desktop monitor draws with: the two fonts, code page 437
// as Unicode text, the sixteen colours and their greys, the monochrome looks of every attribute
// and the phosphors. The page draws from these alone, so a font or colour changed here changes
// the window and the page together.
// Usage: ks-page-data > pc_data.js
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/console/cell_look.h"
#include "platform/console/font_8x14.h"
#include "platform/console/font_8x8.h"
#include "platform/console/graphic_memory.h"
#include "platform/cp437.h"
#include "platform/pc_palette.h"
#include "platform/backends/window/display_picture.h"

namespace {

std::string base64(std::string_view bytes) {
  static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[i + 2]);
    out += DIGITS[(group >> 18) & 63];
    out += DIGITS[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? DIGITS[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? DIGITS[group & 63] : '=';
  }
  return out;
}

template <typename Font>
std::string fontBytes(const Font& font) {
  std::string out;
  for (const auto& glyph : font)
    for (const std::uint8_t line : glyph) out += static_cast<char>(line);
  return out;
}

std::string rgb(ks::Rgb c) {
  return "[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "]";
}

// A JSON string of the text: quotes, backslashes and anything outside printable ASCII escaped.
std::string jsonString(const std::u32string& text) {
  std::string out = "\"";
  for (const char32_t c : text) {
    if (c == U'"' || c == U'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      static constexpr char HEX[] = "0123456789abcdef";
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(c >> shift) & 15];
    }
  }
  return out + "\"";
}

int levelOf(ks::Rgb c) { return c == ks::MONO_BRIGHT ? 2 : c == ks::MONO_NORMAL ? 1 : 0; }

}  // namespace

int main() {
  std::cout << "// Made at build time by ks-page-data from the PC's own tables; not to be edited.\n";
  std::cout << "export const FONT_8X14 = \"" << base64(fontBytes(ks::FONT_8X14)) << "\";\n";
  std::cout << "export const FONT_8X8 = \"" << base64(fontBytes(ks::FONT_8X8)) << "\";\n";

  std::cout << "export const PC_COLOURS = [";
  for (std::size_t i = 0; i < ks::PC_COLOURS.size(); ++i) std::cout << (i ? "," : "") << rgb(ks::PC_COLOURS[i]);
  std::cout << "];\nexport const GREYS = [";
  for (std::size_t i = 0; i < ks::PC_COLOURS.size(); ++i) std::cout << (i ? "," : "") << rgb(ks::greyOf(ks::PC_COLOURS[i]));
  std::cout << "];\n";

  // Each phosphor's black, normal and bright, in the order of the Hello message's numbers.
  std::cout << "export const PHOSPHORS = [";
  for (const auto p : {ks::monitor::Phosphor::Green, ks::monitor::Phosphor::Amber, ks::monitor::Phosphor::White}) {
    std::cout << (p != ks::monitor::Phosphor::Green ? "," : "") << "[";
    std::cout << rgb(ks::monitor::phosphorOf(p, ks::MONO_BLACK)) << "," << rgb(ks::monitor::phosphorOf(p, ks::MONO_NORMAL))
              << "," << rgb(ks::monitor::phosphorOf(p, ks::MONO_BRIGHT)) << "]";
  }
  std::cout << "];\n";

  // For every attribute byte, the monochrome display's look: ink level, paper level (0 black,
  // 1 normal, 2 bright) and whether it underlines.
  std::cout << "export const MONO_LOOKS = [";
  for (int attribute = 0; attribute < 256; ++attribute) {
    const ks::CellLook look = ks::lookOf(static_cast<std::uint8_t>(attribute), ks::ScreenLook::Monochrome);
    std::cout << (attribute ? "," : "") << "[" << levelOf(look.foreground) << "," << levelOf(look.background) << ","
              << (look.underline ? 1 : 0) << "]";
  }
  std::cout << "];\n";

  std::cout << "export const MEDIUM_COLOURS = [";
  for (int palette = 0; palette < 2; ++palette) {
    const auto colours = ks::mediumResolutionColours(0, palette);
    std::cout << (palette ? "," : "") << "[" << int{colours[1]} << "," << int{colours[2]} << "," << int{colours[3]} << "]";
  }
  std::cout << "];\n";

  // The text a screen reader gets: the characters as the screen shows them; NUL reads as a blank.
  std::u32string cp437(ks::CP437_GLYPHS.begin(), ks::CP437_GLYPHS.end());
  cp437[0] = U' ';
  std::cout << "export const CP437 = " << jsonString(cp437) << ";\n";
  return 0;
}
