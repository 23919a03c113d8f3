#pragma once
// The keys typed in the windows as the PC's keyboard gives them: one character of code page
// 437, or NUL and the scan code for the extended keys (the function keys alone and with Shift,
// Ctrl or Alt, the cursor keys and keypad, Alt with a letter or a digit).
#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace ks::monitor {

// A key pressed: what the PC gives for it, or nothing when the key gives nothing on its own
// (a letter or digit, whose character comes as typed text, or a key the PC does not have).
std::optional<std::string> pcKeyOf(SDL_Keycode key, Uint16 modifiers);
// Text typed (UTF-8), as PC characters; those outside the code page are left out.
std::string pcTextOf(std::string_view utf8);
// Whether typed text is to be taken: with Ctrl or the left Alt held, the key press gave the key.
bool takesText(Uint16 modifiers);

}  // namespace ks::monitor
