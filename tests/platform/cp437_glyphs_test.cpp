#include <gtest/gtest.h>

#include <set>

#include "platform/console/font_8x14.h"
#include "platform/console/font_8x8.h"
#include "platform/cp437.h"

namespace ks {
namespace {

TEST(CodePage437, EveryCharacterHasItsOwnVisibleGlyph) {
  std::set<char32_t> seen;
  // Byte 0 stays out of the set because it shows as a blank, the glyph byte 32 has too, so its
  // insert would count as a repeat.
  for (int c = 1; c < 256; ++c) {
    const char32_t glyph = CP437_GLYPHS[c];
    EXPECT_GE(glyph, 0x20u) << c;  // no control codes reach the terminal
    EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0) << c;
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph of " << c << " repeated";
  }
  EXPECT_EQ(CP437_GLYPHS[0], U' ');
}

// The fonts the windows and the graphic modes draw text with leave no sign blank: the ones the
// console fonts lack (the peseta, infinity, the pilcrow of the 14-row font ...) are drawn by us.
TEST(CodePage437, EverySignHasDotsInBothFonts) {
  const auto dotted = [](const auto& rows) {
    for (const std::uint8_t row : rows)
      if (row != 0) return true;
    return false;
  };
  for (int c = 1; c < 255; ++c) {
    if (c == 0x20) continue;
    EXPECT_TRUE(dotted(FONT_8X8[c])) << "8 x 8: " << std::hex << c;
    EXPECT_TRUE(dotted(FONT_8X14[c])) << "8 x 14: " << std::hex << c;
  }
}

TEST(CodePage437, KnownGlyphs) {
  const std::pair<int, const char*> cases[] = {
      {1, "☺"},  {3, "♥"},   {13, "♪"},  {16, "►"},  {17, "◄"},  {24, "↑"},  {25, "↓"},  {26, "→"},
      {27, "←"}, {127, "⌂"}, {130, "é"}, {156, "£"}, {176, "░"}, {179, "│"}, {196, "─"}, {201, "╔"},
      {205, "═"}, {217, "┘"}, {219, "█"}, {224, "α"}, {225, "ß"}, {227, "π"}, {248, "°"}, {254, "■"},
      {65, "A"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(glyphUtf8(static_cast<std::uint8_t>(code)), text) << code;
}

TEST(CodePage437, TypedLettersFindTheirCodePageBytes) {
  for (int c = 0x80; c < 0x100; ++c) EXPECT_EQ(cp437FromUnicode(CP437_GLYPHS[c]), c) << c;
  EXPECT_EQ(cp437FromUnicode(U'€'), std::nullopt);
}

}  // namespace
}  // namespace ks
