// Build step: the PC's fonts taken from a console font of the Linux console (PSF 1 or 2, with its
// Unicode table) and put in code page 437 order: the 8 x 8 font that the colour adapter draws
// text with (in its graphic modes, and in the colour window), and the 8 x 14 one of the
// monochrome window. Reads the font on standard input and writes a C++ source of the table.
// The argument is the glyphs' height, 8 (the default) or 14.
#include <algorithm>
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

// Signs of code page 437 that the console fonts lack (the VGA8 fonts: the peseta, the reversed
// not, infinity, intersection and identity; the VGA14 fonts those and superscript n, and a blank
// cell where the pilcrow should be), drawn here for this project: 8 rows, then 14, the top bit
// the leftmost dot, in the proportions of the fonts' own letters.
struct OwnGlyph {
  char32_t character;
  std::uint8_t rows8[8];
  std::uint8_t rows14[14];
};
constexpr OwnGlyph OWN_GLYPHS[] = {
    // U+00B6 pilcrow
    {U'\u00B6', {0x7E, 0xF6, 0xF6, 0x76, 0x36, 0x36, 0x36, 0x00},
     {0x00, 0x00, 0x7F, 0xDB, 0xDB, 0xDB, 0x7B, 0x1B, 0x1B, 0x1B, 0x1B, 0x00, 0x00, 0x00}},
    // U+20A7 peseta: a P with a small t beside it
    {U'\u20A7', {0xF0, 0xD8, 0xD8, 0xF4, 0xCE, 0xC4, 0xC5, 0x02},
     {0x00, 0x00, 0xF0, 0xD8, 0xD8, 0xD8, 0xF4, 0xC4, 0xCE, 0xC4, 0xC4, 0xC5, 0x02, 0x00}},
    // U+2310 reversed not sign
    {U'\u2310', {0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE, 0xC0, 0xC0, 0xC0, 0x00, 0x00, 0x00, 0x00}},
    // U+221E infinity
    {U'\u221E', {0x00, 0x00, 0x6C, 0x92, 0x92, 0x6C, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x66, 0x99, 0x99, 0x99, 0x66, 0x00, 0x00, 0x00, 0x00}},
    // U+2229 intersection
    {U'\u2229', {0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00},
     {0x00, 0x00, 0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00}},
    // U+2261 identical to: three bars
    {U'\u2261', {0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0x00, 0xFE, 0x00, 0x00, 0xFE, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x00}},
    // U+207F superscript n
    {U'\u207F', {0xD8, 0x6C, 0x6C, 0x6C, 0x00, 0x00, 0x00, 0x00},
     {0x00, 0x00, 0xD8, 0x6C, 0x6C, 0x6C, 0x6C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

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
  std::string missing;
  for (int code = 0; code < 256; ++code) {
    char32_t wanted = code == 0 ? U' ' : ks::CP437_GLYPHS[static_cast<std::size_t>(code)];
    for (const auto& [character, alternative] : ALTERNATIVES)
      if (wanted == character && !font.glyphOf.contains(wanted)) wanted = alternative;
    const auto found = font.glyphOf.find(wanted);
    std::vector<std::uint8_t> glyph(GLYPH_BYTES, 0);
    if (found != font.glyphOf.end()) glyph = font.glyphs[found->second];
    // A sign the font lacks, or holds as an empty cell (only the blanks are empty), is ours.
    const bool blankSign = code != 0 && code != 0x20 && code != 0xFF;
    if (found == font.glyphOf.end() || (blankSign && std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; }))) {
      bool drawn = false;
      for (const OwnGlyph& own : OWN_GLYPHS) {
        if (own.character != wanted) continue;
        const std::uint8_t* rows = GLYPH_BYTES == 8 ? own.rows8 : own.rows14;
        glyph.assign(rows, rows + GLYPH_BYTES);
        drawn = true;
      }
      if (!drawn && blankSign) {
        char name[16];
        std::snprintf(name, sizeof name, " %02X (U+%04X)", code, static_cast<unsigned>(wanted));
        missing += name;
      }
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
  // A sign neither the font nor this program has is drawn blank, and named.
  if (!missing.empty()) std::cerr << "ks-font: code page 437 characters not in the font, drawn blank:" << missing << '\n';
  return 0;
}
