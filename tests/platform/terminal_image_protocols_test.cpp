// kitty's graphics protocol and iTerm2's inline images: the bytes written for a picture, read
// back to its pixels; which protocol a terminal gets from what it answered and where it runs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/png/display_image.h"
#include "platform/backends/png/png_image.h"
#include "platform/backends/terminal/image_protocols.h"
#include "platform/backends/terminal/terminal_capabilities.h"
#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"
#include "tests/platform/support/graphic_picture.h"

namespace ks {
namespace {

using test::pictureFrame;

// Gathers six bits a character in value and gives out a byte as soon as eight are held. "TQ=="
// starts with the digits 19 and 16, together 1232 in twelve bits: the upper eight are 77, an M,
// and the four left over are dropped when the padding ends the loop. Whatever follows the first
// '=' is not read.
std::string unbase64(std::string_view text) {
  std::string out;
  unsigned value = 0;
  int bits = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= 'A' && c <= 'Z') digit = c - 'A';
    else if (c >= 'a' && c <= 'z') digit = c - 'a' + 26;
    else if (c >= '0' && c <= '9') digit = c - '0' + 52;
    else if (c == '+') digit = 62;
    else if (c == '/') digit = 63;
    else if (c == '=') break;
    else ADD_FAILURE() << "not base64: " << static_cast<int>(c);
    // value is never cleared: bits already given out move up and fall off the top of the unsigned.
    // No more than twelve are needed at once, six left over and six new.
    value = value << 6 | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // The low bits of value still wait for the next character; the mask removes those above that
      // went out in earlier bytes.
      out += static_cast<char>(value >> bits & 0xFF);
    }
  }
  return out;
}

// Splits text such as "a=T,f=100" at its commas and each pair at its first '='. A key given twice
// keeps its last value. A pair without '=' becomes a key with itself as its value, because npos +
// 1 wraps to 0.
std::map<std::string, std::string> keysOf(std::string_view control) {
  std::map<std::string, std::string> keys;
  while (!control.empty()) {
    const std::size_t comma = control.find(',');
    const std::string_view pair = control.substr(0, comma);
    const std::size_t equals = pair.find('=');
    keys[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
    // The last pair has to empty control itself: with no comma, comma + 1 would wrap to 0, substr
    // would return the same text and the loop would not end.
    control = comma == std::string_view::npos ? "" : control.substr(comma + 1);
  }
  return keys;
}

// A kitty transfer put together again from its chunks by readKitty, with what the tests check
// about the chunking kept beside the data.
struct KittyTransfer {
  std::string before;                       // what comes ahead of the first APC (the cursor move)
  std::map<std::string, std::string> keys;  // the first chunk's
  std::vector<std::string> more;            // every chunk's m
  std::string data;                         // the base64 data, joined
  // Counted in base64 characters, as sent, not in decoded bytes.
  std::size_t longestChunk = 0;
};

// Goes from one ESC _ G to the next, taking the keys up to the first ';' and the data up to ESC \.
// Bytes without any such sequence all end up in before, and the other fields stay empty.
KittyTransfer readKitty(std::string_view bytes) {
  KittyTransfer transfer;
  std::size_t at = bytes.find("\x1b_G");
  transfer.before = std::string(bytes.substr(0, at));
  while (at != std::string_view::npos) {
    const std::size_t semicolon = bytes.find(';', at);
    const std::size_t end = bytes.find("\x1b\\", at);
    EXPECT_NE(end, std::string_view::npos);
    // A chunk without its own ';' finds a later chunk's or none (npos), and both lie beyond end.
    // Reading stops there, since the lengths computed below would wrap.
    if (end == std::string_view::npos || semicolon > end) break;
    auto keys = keysOf(bytes.substr(at + 3, semicolon - at - 3));
    // The lookup inserts "m" if the chunk lacks it, so a missing m shows as an empty string in
    // more. It also means keys is not empty here, so the test below is true for the first chunk
    // alone.
    transfer.more.push_back(keys["m"]);
    if (transfer.keys.empty()) transfer.keys = keys;
    // Joined while still base64: padding inside an earlier chunk would stop unbase64 there, and
    // the decoded picture would not match.
    transfer.data += bytes.substr(semicolon + 1, end - semicolon - 1);
    transfer.longestChunk = std::max(transfer.longestChunk, end - semicolon - 1);
    // The terminator is two bytes long. After it the text must end or the next chunk must begin at
    // once, so stray bytes between chunks or after the last one fail the test.
    EXPECT_TRUE(end + 2 == bytes.size() || bytes.substr(end + 2, 3) == "\x1b_G") << "only chunks after the move";
    at = bytes.find("\x1b_G", end);
  }
  return transfer;
}

TEST(KittyGraphics, ThePictureGoesInChunksOfPngAndReadsBackPixelForPixel) {
  const GraphicFrame frame = pictureFrame();
  const RgbImage pixels = frameImage(frame);
  // Row, column, rows and columns, with row and column counted from 0. The cursor move counts from
  // 1, hence 2;11 below.
  const CellArea area{1, 10, 23, 61};
  const std::string bytes = kittyImage(encodePng(pixels), area);
  // Not const, because operator[] on the map may insert: a key that was not sent reads as "" and
  // fails its comparison.
  KittyTransfer transfer = readKitty(bytes);
  EXPECT_EQ(transfer.before, "\x1b[2;11H");
  EXPECT_EQ(transfer.keys["a"], "T");
  EXPECT_EQ(transfer.keys["f"], "100");
  EXPECT_EQ(transfer.keys["i"], "1");  // one image, replaced each time
  EXPECT_EQ(transfer.keys["p"], "1");
  EXPECT_EQ(transfer.keys["q"], "2");  // no answers to come in with the keys
  EXPECT_EQ(transfer.keys["C"], "1");  // the cursor stays
  EXPECT_EQ(transfer.keys["c"], "61");
  EXPECT_EQ(transfer.keys["r"], "23");
  EXPECT_EQ(transfer.more.back(), "0");
  for (std::size_t i = 0; i + 1 < transfer.more.size(); ++i) EXPECT_EQ(transfer.more[i], "1");
  EXPECT_LE(transfer.longestChunk, 4096u);
  EXPECT_EQ(decodePng(unbase64(transfer.data)), pixels);

  // A picture larger than one chunk: every chunk but the last says more comes.
  RgbImage noise(320, 200);
  // A fixed seed gives the same noise in every run. Noise compresses poorly, so the 192000 bytes
  // of colour stay far above the two chunks, 8192 characters, that the test must exceed. The
  // multiplication wraps, which is defined for unsigned; the first pixel is (198, 126, 166).
  unsigned seed = 1;
  for (Rgb& p : noise.pixels) {
    seed = seed * 1103515245 + 12345;
    p = Rgb{static_cast<std::uint8_t>(seed >> 16), static_cast<std::uint8_t>(seed >> 8), static_cast<std::uint8_t>(seed)};
  }
  const KittyTransfer large = readKitty(kittyImage(encodePng(noise), area));
  ASSERT_GT(large.more.size(), 2u);
  EXPECT_EQ(large.more.front(), "1");
  EXPECT_EQ(large.more.back(), "0");
  // Exactly the limit, not just within it: a long picture must fill its chunks. 4096 characters
  // are 1024 whole base64 groups, or 3072 bytes of PNG.
  EXPECT_EQ(large.longestChunk, 4096u);
  EXPECT_EQ(decodePng(unbase64(large.data)), noise);
  EXPECT_EQ(kittyDelete(), "\x1b_Ga=d,d=I,i=1,q=2\x1b\\");
}

TEST(ItermImages, ThePictureIsOneInlineFileThatReadsBackPixelForPixel) {
  const RgbImage pixels = frameImage(pictureFrame());
  const std::string png = encodePng(pixels);
  const std::string bytes = itermImage(png, {0, 3, 24, 74});
  // size counts the bytes of the PNG before base64. Width and height are in cells, and with the
  // aspect ratio not preserved the picture fills exactly that area.
  const std::string opening = "\x1b[1;4H\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
                              ";width=74;height=24;preserveAspectRatio=0:";
  // An assertion that stops the test, because the data below is cut out by the length of this
  // opening, less one byte for the closing BEL.
  ASSERT_EQ(bytes.substr(0, opening.size()), opening);
  ASSERT_EQ(bytes.back(), '\a');
  EXPECT_EQ(decodePng(unbase64(std::string_view(bytes).substr(opening.size(), bytes.size() - opening.size() - 1))), pixels);
}

TEST(ImageProtocols, Base64AndTmuxPassthrough) {
  EXPECT_EQ(base64(""), "");
  EXPECT_EQ(base64("M"), "TQ==");
  EXPECT_EQ(base64("Ma"), "TWE=");
  EXPECT_EQ(base64("Man"), "TWFu");
  // The length is given because the string holds a zero byte, which would otherwise end it. The
  // digits are 63, 48, 2 and 0, so this also covers '/'.
  EXPECT_EQ(base64(std::string("\xff\x00\x80", 3)), "/wCA");
  EXPECT_EQ(tmuxPassthrough("\x1b_Ga=d\x1b\\"), "\x1bPtmux;\x1b\x1b_Ga=d\x1b\x1b\\\x1b\\");
}

TEST(ImageProtocols, ThePictureCoversTheLargest4To3AreaAboveTheLastRow) {
  struct Case {
    const char* name;
    std::optional<PixelSize> cell;
    TerminalSize size;
    CellArea area;
  };
  // Areas are row, column, rows, columns, and the last row is left free. Fractions are dropped:
  // with cells 12 wide, 512 pixels are 42 columns, starting at (80 - 42) / 2 = 19. At 40 columns
  // the width decides: 320 pixels wide is 240 high, 15 rows, starting at row (24 - 15) / 2 = 4.
  const Case cases[] = {
      // 24 rows of 16 pixels are 384 high: 512 wide, 64 cells of 8.
      {"80 x 25, cells not known", std::nullopt, {80, 25}, {0, 8, 24, 64}},
      {"cells of 10 x 20", PixelSize{10, 20}, {80, 25}, {0, 8, 24, 64}},
      {"wide cells", PixelSize{12, 16}, {80, 25}, {0, 19, 24, 42}},
      {"a narrow terminal", std::nullopt, {40, 25}, {4, 0, 15, 40}},
      {"a tall terminal", std::nullopt, {200, 61}, {0, 20, 60, 160}},
  };
  for (const Case& c : cases) EXPECT_EQ(imageCellsFor(c.cell, c.size), c.area) << c.name;
}

TEST(ImageProtocols, EachTerminalGetsTheProtocolItSpeaks) {
  // Answers to the start-up questions as the terminals gave them (kitty 0.26.5, xterm 379 as a
  // VT340 and tmux 3.3a recorded under Xvfb; the others as their makers describe them).
  const std::string_view KITTY = "\x1b_Gi=31;OK\x1b\\\x1bP>|kitty(0.26.5)\x1b\\\x1b[4;450;720t\x1b[6;18;9t\x1b[?62;c";
  const std::string_view WEZTERM = "\x1bP>|WezTerm 20240203-110809-5046fc22\x1b\\\x1b[4;800;1280t\x1b[?65;4;6;18;22c";
  const std::string_view XTERM = "\x1bP>|XTerm(379)\x1b\\\x1b[?2;0;480;312S\x1b[?63;1;2;4;6;9;15;16;22;28c";
  const std::string_view FOOT = "\x1bP>|foot(1.16.2)\x1b\\\x1b[4;600;900t\x1b[6;17;9t\x1b[?62;4;22c";
  const std::string_view VTE = "\x1b[?65;1;9c";
  const std::string_view TMUX = "\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c";
  const std::string_view TMUX_SIXEL = "\x1bP>|tmux 3.4\x1b\\\x1b[?1;2;4c";

  const TerminalCapabilities kitty = parseCapabilityAnswers(KITTY);
  EXPECT_TRUE(kitty.kitty);
  EXPECT_EQ(kitty.version, "kitty(0.26.5)");
  // The terminal reports height before width, 6;18;9t, while PixelSize has the width first.
  EXPECT_EQ(kitty.cellPixels, (PixelSize{9, 18}));
  EXPECT_EQ(parseCapabilityAnswers(XTERM).version, "XTerm(379)");
  EXPECT_FALSE(parseCapabilityAnswers(XTERM).kitty);
  // An answer under the same number is not enough; it has to say OK.
  EXPECT_FALSE(parseCapabilityAnswers("\x1b_Gi=31;ENOTSUPPORTED:\x1b\\\x1b[?62c").kitty);
  EXPECT_TRUE(answersComplete(KITTY));

  // The names of the terminal's environment: TERM_PROGRAM, LC_TERMINAL, KITTY_WINDOW_ID set,
  // TMUX set, tmux passing through, TERM, a UTF-8 locale.
  const auto names = [](std::string_view program, std::string_view lcTerminal, bool kittyWindow, bool tmux,
                        bool passing, std::string_view term = "xterm-256color", bool utf8 = true) {
    return TerminalNames{program, lcTerminal, kittyWindow, tmux, passing, term, utf8};
  };
  const TerminalNames plain = names("", "", false, false, false);
  const TerminalNames tmux = names("tmux", "", false, true, false, "tmux-256color");
  struct Case {
    const char* name;
    TerminalGraphics setting;
    std::string_view answers;
    TerminalNames names;
    ImageProtocol protocol;
  };
  // The cases fix an order of precedence. Kitty's OK wins over a WezTerm version, and a known
  // iTerm-style name or version wins over the sixel attribute 4, which most of those answers also
  // carry. Symbols come last and need UTF-8 and a terminal other than the Linux console. Inside
  // tmux, kitty needs both its window and the passthrough, and LC_TERMINAL does not count. A
  // protocol asked for by name is taken even if the answers do not offer it.
  const Case cases[] = {
      {"kitty", TerminalGraphics::Auto, KITTY, plain, ImageProtocol::Kitty},
      {"WezTerm by its version", TerminalGraphics::Auto, WEZTERM, plain, ImageProtocol::Iterm},
      {"WezTerm with kitty's protocol turned on", TerminalGraphics::Auto,
       "\x1b_Gi=31;OK\x1b\\\x1bP>|WezTerm 20240203\x1b\\\x1b[?65;4c", plain, ImageProtocol::Kitty},
      {"iTerm2 by its name", TerminalGraphics::Auto, "\x1b[?62;4c", names("iTerm.app", "", false, false, false), ImageProtocol::Iterm},
      {"iTerm2 over ssh", TerminalGraphics::Auto, "\x1b[?62;4c", names("", "iTerm2", false, false, false), ImageProtocol::Iterm},
      {"mintty", TerminalGraphics::Auto, "\x1b[?62;4c", names("mintty", "", false, false, false), ImageProtocol::Iterm},
      {"xterm as a VT340", TerminalGraphics::Auto, XTERM, plain, ImageProtocol::Sixel},
      {"foot", TerminalGraphics::Auto, FOOT, plain, ImageProtocol::Sixel},
      {"GNOME Terminal", TerminalGraphics::Auto, VTE, plain, ImageProtocol::Symbols},
      {"GNOME Terminal in a locale that is not UTF-8", TerminalGraphics::Auto, VTE,
       names("", "", false, false, false, "xterm-256color", false), ImageProtocol::None},
      {"nothing answered", TerminalGraphics::Auto, "", plain, ImageProtocol::Symbols},
      {"the Linux console", TerminalGraphics::Auto, "\x1b[?6c", names("", "", false, false, false, "linux"), ImageProtocol::None},
      {"tmux in kitty, passing through", TerminalGraphics::Auto, TMUX, names("tmux", "", true, true, true, "tmux-256color"),
       ImageProtocol::Kitty},
      {"tmux in kitty, not passing through", TerminalGraphics::Auto, TMUX,
       names("tmux", "", true, true, false, "tmux-256color"), ImageProtocol::Symbols},
      {"tmux elsewhere", TerminalGraphics::Auto, TMUX, names("tmux", "", false, true, true, "screen"), ImageProtocol::Symbols},
      {"tmux drawing sixel itself", TerminalGraphics::Auto, TMUX_SIXEL, tmux, ImageProtocol::Sixel},
      {"tmux says nothing of iTerm2 outside", TerminalGraphics::Auto, TMUX, names("tmux", "iTerm2", false, true, true, "screen"),
       ImageProtocol::Symbols},
      {"blocks asked for in kitty", TerminalGraphics::Blocks, KITTY, plain, ImageProtocol::None},
      {"symbols asked for in kitty", TerminalGraphics::Symbols, KITTY, plain, ImageProtocol::Symbols},
      {"symbols asked for on the Linux console", TerminalGraphics::Symbols, "\x1b[?6c",
       names("", "", false, false, false, "linux"), ImageProtocol::None},
      {"symbols asked for in a locale that is not UTF-8", TerminalGraphics::Symbols, VTE,
       names("", "", false, false, false, "xterm", false), ImageProtocol::None},
      {"sixel asked for", TerminalGraphics::Sixel, VTE, plain, ImageProtocol::Sixel},
      {"kitty asked for", TerminalGraphics::Kitty, VTE, plain, ImageProtocol::Kitty},
      {"iterm asked for", TerminalGraphics::Iterm, XTERM, plain, ImageProtocol::Iterm},
  };
  for (const Case& c : cases)
    EXPECT_EQ(imageProtocolFor(c.setting, parseCapabilityAnswers(c.answers), c.names), c.protocol) << c.name;
}

TEST(ImageProtocols, SymbolsNeedAUtf8LocaleAndLegacyOnesATerminalThatDrawsThem) {
  struct Locale {
    std::string_view lcAll, lcCtype, lang;
    bool utf8;
  };
  // The first of LC_ALL, LC_CTYPE and LANG that is not empty decides alone, so "C" in LC_ALL hides
  // a UTF-8 LANG. The character set may be spelt utf8 and may be followed by a modifier such as
  // @euro.
  const Locale locales[] = {
      {"", "", "C.UTF-8", true},           {"", "", "en_GB.utf8", true},        {"", "", "de_DE.UTF-8@euro", true},
      {"", "", "en_US.ISO-8859-1", false}, {"", "", "C", false},                {"", "", "", false},
      {"C", "", "en_GB.UTF-8", false},     {"", "C.UTF-8", "C", true},          {"POSIX", "C.UTF-8", "C.UTF-8", false},
  };
  for (const Locale& l : locales)
    EXPECT_EQ(utf8Locale(l.lcAll, l.lcCtype, l.lang), l.utf8) << l.lcAll << "|" << l.lcCtype << "|" << l.lang;

  struct Case {
    const char* name;
    std::string_view answers;
    TerminalNames names;
    bool legacy;
  };
  // Passing through is false throughout: symbols are plain characters that tmux draws itself, so
  // the two tmux cases differ only in whether a kitty window is outside.
  const auto term = [](std::string_view name, std::string_view program = "", bool kittyWindow = false, bool tmux = false) {
    return TerminalNames{program, "", kittyWindow, tmux, false, name, true};
  };
  const Case cases[] = {
      {"kitty by its version", "\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c", term("xterm-kitty"), true},
      {"foot by its version", "\x1bP>|foot(1.16.2)\x1b\\\x1b[?62;4;22c", term("xterm-256color"), true},
      {"WezTerm by its name", "\x1b[?65;4c", term("xterm-256color", "WezTerm"), true},
      {"Ghostty by TERM", "\x1b[?62;22c", term("xterm-ghostty"), true},
      {"tmux inside kitty", "\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c", term("tmux-256color", "tmux", true, true), true},
      {"tmux elsewhere", "\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c", term("tmux-256color", "tmux", false, true), false},
      {"xterm", "\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;6c", term("xterm"), false},
      {"GNOME Terminal", "\x1b[?65;1;9c", term("xterm-256color"), false},
      {"nothing answered", "", term("xterm"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(drawsLegacySymbols(parseCapabilityAnswers(c.answers), c.names), c.legacy) << c.name;
}

}  // namespace
}  // namespace ks
