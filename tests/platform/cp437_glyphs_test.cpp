/*
 * Checks the code page 437 table in both directions. Bytes 1 to 255 must give printable glyphs
 * without a repeat, a sample must match fixed UTF-8 text, and the upper half must map back to the
 * bytes it came from.
 */
#include <gtest/gtest.h>

#include <set>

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
