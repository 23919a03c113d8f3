/*
 * Turns SDL key presses and typed text into the PC's key strings by two routes that must not
 * overlap. pcKeyOf looks in the extended table first, then goes by Alt, Ctrl or the key alone;
 * plain letters and digits yield nothing there and arrive through pcTextOf. takesText shuts the
 * text route while Ctrl or the left Alt is held, so a combination such as Alt+A is not entered
 * twice.
 */
#include "platform/backends/window/sdl/pc_keys.h"

#include <array>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace ks::monitor {
namespace {

constexpr int NONE = 0;

// The scan codes of a key alone, with Shift, with Ctrl and with Alt (NONE: the PC gives none).
struct ExtendedKey {
  SDL_Keycode key;
  int alone, shifted, control, alt;
};

constexpr std::array<ExtendedKey, 30> EXTENDED_KEYS = {{
    {SDLK_F1, 59, 84, 94, 104},  {SDLK_F2, 60, 85, 95, 105},  {SDLK_F3, 61, 86, 96, 106},
    {SDLK_F4, 62, 87, 97, 107},  {SDLK_F5, 63, 88, 98, 108},  {SDLK_F6, 64, 89, 99, 109},
    {SDLK_F7, 65, 90, 100, 110}, {SDLK_F8, 66, 91, 101, 111}, {SDLK_F9, 67, 92, 102, 112},
    {SDLK_F10, 68, 93, 103, 113},
    {SDLK_HOME, 71, 71, 119, NONE}, {SDLK_UP, 72, 72, NONE, NONE}, {SDLK_PAGEUP, 73, 73, 132, NONE},
    {SDLK_LEFT, 75, 75, 115, NONE}, {SDLK_RIGHT, 77, 77, 116, NONE}, {SDLK_END, 79, 79, 117, NONE},
    {SDLK_DOWN, 80, 80, NONE, NONE}, {SDLK_PAGEDOWN, 81, 81, 118, NONE}, {SDLK_INSERT, 82, 82, NONE, NONE},
    {SDLK_DELETE, 83, 83, NONE, NONE},
    // The keypad with Num Lock off: its digits are the cursor keys (with it on they are typed text).
    {SDLK_KP_7, 71, 71, 119, NONE}, {SDLK_KP_8, 72, 72, NONE, NONE}, {SDLK_KP_9, 73, 73, 132, NONE},
    {SDLK_KP_4, 75, 75, 115, NONE}, {SDLK_KP_6, 77, 77, 116, NONE}, {SDLK_KP_1, 79, 79, 117, NONE},
    {SDLK_KP_2, 80, 80, NONE, NONE}, {SDLK_KP_3, 81, 81, 118, NONE}, {SDLK_KP_0, 82, 82, NONE, NONE},
    {SDLK_KP_PERIOD, 83, 83, NONE, NONE},
}};

// Alt with a letter gives the letter key's scan code; Alt with a digit of the top row 120-129.
constexpr std::array<int, 26> ALT_LETTERS = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// Counts on along the top row: Alt+3 gives 120 + 2 = 122, and 0, standing after 9, gives 129.
constexpr int ALT_ONE = 120;
constexpr int ALT_MINUS = 130, ALT_EQUALS = 131;
constexpr int SHIFT_TAB = 15;
constexpr int CTRL_AT = 3;

// SDL numbers the keypad digits 1 to 9 and then 0, so the range ends at SDLK_KP_0.
bool isKeypadDigit(SDL_Keycode key) { return (key >= SDLK_KP_1 && key <= SDLK_KP_0) || key == SDLK_KP_PERIOD; }

std::optional<std::string> extended(int scanCode) {
  if (scanCode == NONE) return std::nullopt;
  return extendedKey(scanCode);
}

std::string character(int code) { return std::string(1, static_cast<char>(code)); }

std::optional<std::string> altKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return extendedKey(ALT_LETTERS[static_cast<std::size_t>(key - SDLK_a)]);
  if (key >= SDLK_1 && key <= SDLK_9) return extendedKey(ALT_ONE + (key - SDLK_1));
  if (key == SDLK_0) return extendedKey(ALT_ONE + 9);
  if (key == SDLK_MINUS) return extendedKey(ALT_MINUS);
  if (key == SDLK_EQUALS) return extendedKey(ALT_EQUALS);
  return std::nullopt;
}

std::optional<std::string> controlKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return character(key - SDLK_a + 1);
  switch (key) {
    // An extended key with scan code 3, not the character 3 that Ctrl+C gives.
    case SDLK_2: return extendedKey(CTRL_AT);
    case SDLK_6: return character(30);
    case SDLK_MINUS: return character(31);
    case SDLK_LEFTBRACKET: return character(27);
    case SDLK_BACKSLASH: return character(28);
    case SDLK_RIGHTBRACKET: return character(29);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return character(10);
    case SDLK_BACKSPACE: return character(127);
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> pcKeyOf(SDL_Keycode key, Uint16 modifiers) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0, control = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_LALT) != 0, numLock = (modifiers & KMOD_NUM) != 0;
  // With Ctrl or the left Alt held no text is taken, so the digit goes on to the table even with
  // Num Lock on.
  if (isKeypadDigit(key) && numLock && !alt && !control) return std::nullopt;  // typed text
  for (const ExtendedKey& k : EXTENDED_KEYS) {
    if (k.key != key) continue;
    // A key in the table is settled here: Alt goes before Ctrl and Ctrl before Shift, and a NONE
    // returns nothing rather than trying altKey or controlKey.
    if (alt) return extended(k.alt);
    if (control) return extended(k.control);
    return extended(shift ? k.shifted : k.alone);
  }
  if (alt) return altKey(key);
  if (control) return controlKey(key);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return character(key::ENTER);
    case SDLK_BACKSPACE: return character(key::BACKSPACE);
    case SDLK_ESCAPE: return character(key::ESC);
    case SDLK_TAB: return shift ? extendedKey(SHIFT_TAB) : character('\t');
    default: return std::nullopt;
  }
}

std::string pcTextOf(std::string_view utf8) {
  std::string out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // A stray continuation byte or a sequence cut short ends the conversion; what was converted
    // before it is kept.
    if (length == 0 || at + length > utf8.size()) break;
    // The mask keeps the lead byte's own bits. For the bytes C3 A9, C3 & 1F is 3, and 3 << 6 | 29
    // gives E9 (all hexadecimal).
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    at += length;
    // Control characters are left out here because Enter, Tab and the like come from pcKeyOf.
    if (c < 0x20 || c == 0x7F) continue;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const auto pc = cp437FromUnicode(c)) out += static_cast<char>(*pc);
  }
  return out;
}

// The right Alt does not count, so characters a layout puts on AltGr still come through as text.
bool takesText(Uint16 modifiers) { return (modifiers & (KMOD_CTRL | KMOD_LALT)) == 0; }

}  // namespace ks::monitor
