// The keys typed in the windows as the PC's keyboard gives them to the programs.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/backends/window/sdl/pc_keys.h"

namespace ks::monitor {
namespace {

TEST(MonitorKeys, KeyPressesBecomeThePcsCharactersAndScanCodes) {
  // Shifted function keys have codes of their own that run on by key: Ctrl-F1 is 94, so Ctrl-F2 is
  // 95, and Alt-F1 is 104, so Alt-F10 is 113. Ctrl with a letter gives its place in the alphabet:
  // C is 3, Z is 26 or 0x1A.
  const struct {
    const char* name;
    SDL_Keycode key;
    // SDL has separate bits for left and right, so the rows mix both sides. Num Lock is in the
    // same mask and decides whether keypad 8 is an arrow or text.
    Uint16 modifiers;
    // No value means the press itself gives no key, which is not the same as an empty string.
    std::optional<std::string> pc;
  } cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, "\r"},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, "\r"},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, "\x1B"},
      {"Tab", SDLK_TAB, KMOD_NONE, "\t"},
      {"Shift-Tab", SDLK_TAB, KMOD_LSHIFT, extendedKey(15)},
      {"F1", SDLK_F1, KMOD_NONE, extendedKey(scan::F1)},
      {"F10", SDLK_F10, KMOD_NONE, extendedKey(scan::F10)},
      {"Shift-F1", SDLK_F1, KMOD_RSHIFT, extendedKey(84)},
      {"Ctrl-F2", SDLK_F2, KMOD_LCTRL, extendedKey(95)},
      {"Alt-F10", SDLK_F10, KMOD_LALT, extendedKey(113)},
      {"F11, which the PC has not", SDLK_F11, KMOD_NONE, std::nullopt},
      {"up", SDLK_UP, KMOD_NONE, extendedKey(scan::UP)},
      {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, extendedKey(scan::PAGE_DOWN)},
      {"Ctrl-Home", SDLK_HOME, KMOD_RCTRL, extendedKey(119)},
      {"Ctrl-left", SDLK_LEFT, KMOD_LCTRL, extendedKey(115)},
      {"Delete", SDLK_DELETE, KMOD_NONE, extendedKey(scan::DELETE)},
      {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, extendedKey(scan::UP)},
      {"keypad . without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, extendedKey(scan::DELETE)},
      {"keypad 8 with Num Lock: typed text", SDLK_KP_8, KMOD_NUM, std::nullopt},
      {"Alt-Q", SDLK_q, KMOD_LALT, extendedKey(16)},
      {"Alt-M", SDLK_m, KMOD_LALT, extendedKey(50)},
      {"Alt-1", SDLK_1, KMOD_LALT, extendedKey(120)},
      {"Alt-0", SDLK_0, KMOD_LALT, extendedKey(129)},
      {"Ctrl-C", SDLK_c, KMOD_LCTRL, "\x03"},
      {"Ctrl-Z", SDLK_z, KMOD_RCTRL, "\x1A"},
      {"Ctrl-2 (Ctrl-@)", SDLK_2, KMOD_LCTRL, extendedKey(3)},
      {"a letter: typed text", SDLK_a, KMOD_NONE, std::nullopt},
      {"a shifted digit: typed text", SDLK_3, KMOD_LSHIFT, std::nullopt},
  };
  for (const auto& c : cases) {
    // All rows share one expectation, so the name tells which of them failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pcKeyOf(c.key, c.modifiers), c.pc);
  }
}

TEST(MonitorKeys, TypedTextBecomesCodePageCharacters) {
  EXPECT_EQ(pcTextOf("Ab1 ?"), "Ab1 ?");
  // The input is UTF-8: each two-byte é becomes the single byte 0x82, five bytes in and three out.
  EXPECT_EQ(pcTextOf("\xC3\xA9t\xC3\xA9"), "\x82t\x82");  // été
  EXPECT_EQ(pcTextOf("\xC2\xA3"), "\x9C");                // the pound sign
  // The DEL byte after the euro is dropped as well, and nothing stands in for either.
  EXPECT_EQ(pcTextOf("\xE2\x82\xAC\x7F"), "");            // the euro is not in the code page
  EXPECT_TRUE(takesText(KMOD_LSHIFT | KMOD_NUM));
  EXPECT_TRUE(takesText(KMOD_RALT));  // AltGr types the characters of many layouts
  // With left Alt or Ctrl held, the key press already gives the key, as for Alt-Q and Ctrl-C
  // above.
  EXPECT_FALSE(takesText(KMOD_LALT));
  EXPECT_FALSE(takesText(KMOD_LCTRL));
}

}  // namespace
}  // namespace ks::monitor
