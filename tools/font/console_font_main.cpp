// Build step: the PC's fonts taken from a console font of the Linux console (PSF 1 or 2, with its
// Unicode table) and put in code page 437 order: the 8 x 8 font that the colour adapter draws
// text with (in its graphic modes, and in the colour window), and the 8 x 14 one of the
// monochrome window. Reads the font on standard input and writes a C++ source of the table.
// The argument is the glyphs' height, 8 (the default) or 14.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

std::size_t GLYPH_BYTES = 8;  // the height asked for: one byte a line

// Shapes a console font may hold under a neighbouring code point: the pointers of 10h and 11h
// (the Enter picture needs 11h).
constexpr std::pair<char32_t, char32_t> ALTERNATIVES[] = {{U'\u25BA', U'\u25B6'}, {U'\u25C4', U'\u25C0'}};

struct Font {
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, std::size_t> glyphOf;
};

unsigned word(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
unsigned dword(const std::vector<std::uint8_t>& b, std::size_t at) { return word(b, at) | (word(b, at + 2) << 16); }

bool readPsf1(const std::vector<std::uint8_t>& b, Font& font) {
  if (b.size() < 4 || b[0] != 0x36 || b[1] != 0x04) return false;
  const std::size_t count = (b[2] & 0x01) ? 512 : 256;
  const std::size_t size = b[3];
  if (size != GLYPH_BYTES || !(b[2] & 0x02) || b.size() < 4 + count * size) return false;
  for (std::size_t g = 0; g < count; ++g) font.glyphs.emplace_back(b.begin() + 4 + g * size, b.begin() + 4 + (g + 1) * size);
  std::size_t at = 4 + count * size;
  for (std::size_t g = 0; g < count && at + 1 < b.size(); ++g) {
    bool sequence = false;
    for (; at + 1 < b.size(); at += 2) {
      const unsigned u = word(b, at);
      if (u == 0xFFFF) { at += 2; break; }
      if (u == 0xFFFE) sequence = true;
      if (!sequence) font.glyphOf.emplace(u, g);
    }
  }
  return true;
}

char32_t utf8At(const std::vector<std::uint8_t>& b, std::size_t& at) {
  const std::uint8_t lead = b[at++];
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
  for (; more > 0 && at < b.size(); --more) c = (c << 6) | (b[at++] & 0x3F);
  return c;
}

bool readPsf2(const std::vector<std::uint8_t>& b, Font& font) {
  if (b.size() < 32 || dword(b, 0) != 0x864AB572) return false;
  const std::size_t header = dword(b, 8), flags = dword(b, 12), count = dword(b, 16), size = dword(b, 20);
  if (dword(b, 24) != GLYPH_BYTES || dword(b, 28) != 8 || size != GLYPH_BYTES || !(flags & 1) || b.size() < header + count * size)
    return false;
  for (std::size_t g = 0; g < count; ++g)
    font.glyphs.emplace_back(b.begin() + header + g * size, b.begin() + header + (g + 1) * size);
  std::size_t at = header + count * size;
  for (std::size_t g = 0; g < count && at < b.size(); ++g) {
    bool sequence = false;
    while (at < b.size()) {
      if (b[at] == 0xFF) { ++at; break; }
      if (b[at] == 0xFE) { sequence = true; ++at; continue; }
      const char32_t c = utf8At(b, at);
      if (!sequence) font.glyphOf.emplace(c, g);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) GLYPH_BYTES = static_cast<std::size_t>(std::atoi(argv[1]));
  if (GLYPH_BYTES != 8 && GLYPH_BYTES != 14) {
    std::cerr << "ks-font: the height is 8 or 14\n";
    return 2;
  }
  const std::string size = "8x" + std::to_string(GLYPH_BYTES), name = "FONT_8X" + std::to_string(GLYPH_BYTES);
  std::freopen(nullptr, "rb", stdin);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  Font font;
  if (!readPsf1(bytes, font) && !readPsf2(bytes, font)) {
    std::cerr << "ks-font: not an " << size << " console font with a Unicode table\n";
    return 1;
  }
  std::cout << "// Made at build time from a console font of the Linux console by tools/font.\n"
            << "#include \"platform/console/font_" << size << ".h\"\n\nnamespace ks {\n\n"
            << "const std::array<std::array<std::uint8_t, " << GLYPH_BYTES << ">, 256> " << name << " = {{\n";
  int missing = 0;
  for (int code = 0; code < 256; ++code) {
    char32_t wanted = code == 0 ? U' ' : ks::CP437_GLYPHS[static_cast<std::size_t>(code)];
    for (const auto& [character, alternative] : ALTERNATIVES)
      if (wanted == character && !font.glyphOf.contains(wanted)) wanted = alternative;
    const auto found = font.glyphOf.find(wanted);
    std::vector<std::uint8_t> glyph(GLYPH_BYTES, 0);
    if (found != font.glyphOf.end()) {
      glyph = font.glyphs[found->second];
    } else {
      ++missing;
    }
    std::cout << "    {{";
    for (std::size_t i = 0; i < GLYPH_BYTES; ++i) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", glyph[i]);
      std::cout << hex << (i + 1 < GLYPH_BYTES ? ", " : "");
    }
    std::cout << "}},\n";
  }
  std::cout << "}};\n\n}  // namespace ks\n";
  // The VGA8 fonts lack a few rare signs (the peseta, the reversed not, infinity, intersection and
  // identity); those cells are drawn blank.
  if (missing > 5) std::cerr << "ks-font: " << missing << " characters of code page 437 are not in the font\n";
  return 0;
}
