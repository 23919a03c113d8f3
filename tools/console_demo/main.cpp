// ks-console-demo: the console as a terminal shows it. Draws every glyph of the code page and every
// colour, echoes each key as the PC gives it ("NUL 72  Up"), and lets the adapter, width, colour
// burst, border, picture position and cursor shape be changed from the keyboard; F1 beeps. F10,
// or Esc twice, quits.
#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <string_view>

#include "platform/backends/host/real_pc.h"
#include "platform/keyboard.h"
#include "platform/pc.h"
#include "programs/command_line.h"

namespace ks {
namespace {

// Upper bound on the typed text. applyCharacter keeps to it, and drawKeys relies on that when it
// works out the padding.
constexpr int FIELD_LENGTH = 20;
constexpr std::size_t HISTORY_LENGTH = 8;
// Attribute bytes: the low four bits are the foreground, the next three the background, and the
// top bit is blink. So 0x70 is black on light grey, the reverse of 0x07.
constexpr std::uint8_t TEXT = 0x07, TITLE = 0x0F, FIELD = 0x70, LABEL = 0x0E;
// Range of the values applyMode writes to CRT register 2. The centre is where stepped returns to,
// not the arithmetic middle of the range.
constexpr int LOWEST_HSYNC = 41, HIGHEST_HSYNC = 46, CENTRE_HSYNC = 44;
// The same for CRT register 7: three steps to either side of 28.
constexpr int LOWEST_VSYNC = 25, HIGHEST_VSYNC = 31, CENTRE_VSYNC = 28;

struct KeyName {
  int code;
  std::string_view name;
};

// Looked up by the byte after the NUL. Kept apart from the character table because the same number
// means different keys: 65 is F7 here but the letter A as a character.
constexpr std::array<KeyName, 22> EXTENDED_NAMES = {{
    {3, "Ctrl-@"}, {15, "Shift-Tab"}, {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"},
    {65, "F7"}, {66, "F8"}, {67, "F9"}, {68, "F10"}, {71, "Home"}, {72, "Up"}, {73, "PgUp"}, {75, "Left"},
    {77, "Right"}, {79, "End"}, {80, "Down"}, {81, "PgDn"}, {82, "Ins"}, {83, "Del"},
}};

// Searched before the general rules in echoOf, so 8 reads "Backspace" and not "Ctrl-H", and 32
// gets a name that can be seen.
constexpr std::array<KeyName, 5> CHARACTER_NAMES = {{
    {8, "Backspace"}, {9, "Tab"}, {13, "Enter"}, {27, "Esc"}, {32, "Space"},
}};

// Gives an empty string for a code that is not in the table; echoOf tests for that and picks a
// fallback.
template <std::size_t N>
std::string nameIn(const std::array<KeyName, N>& table, int code) {
  for (const KeyName& k : table) {
    if (k.code == code) return std::string(k.name);
  }
  return {};
}

// "NUL 72  Up" for an extended key, "97  a" for a character.
struct KeyEcho {
  std::string codes;
  std::string name;
};

// A two-byte key that starts with NUL is an extended key; for anything else the first byte is the
// character. Extended keys without a name show "?" beside their number.
KeyEcho echoOf(const std::string& key) {
  if (key.size() == 2 && key[0] == '\0') {
    // Through unsigned char, so a code above 127 does not turn negative where char is signed.
    const int scanCode = static_cast<unsigned char>(key[1]);
    const std::string name = nameIn(EXTENDED_NAMES, scanCode);
    return {"NUL " + std::to_string(scanCode), name.empty() ? "?" : name};
  }
  const int code = static_cast<unsigned char>(key[0]);
  std::string name = nameIn(CHARACTER_NAMES, code);
  // Control codes are named by the letter 64 places up: 1 gives "Ctrl-A". From 32 up the character
  // is its own name.
  if (name.empty()) name = code < 32 ? std::string("Ctrl-") + static_cast<char>('@' + code) : key;
  return {std::to_string(code), name};
}

// All that the picture is drawn from. Keys change only this state, and the drawing functions read
// it, so settings outlive a change of adapter.
struct DemoState {
  Adapter adapter = Adapter::Colour;
  int width = 80;
  bool colourBurst = true;
  int border = 1;
  bool insertCursor = false;
  int horizontalSync = CENTRE_HSYNC;
  int verticalSync = CENTRE_VSYNC;
  std::string field;
  KeyEcho lastKey{"-", "none yet"};
  std::deque<std::string> history;
  // Counts plain Esc keys only; any other key sets it back to 0.
  int escapesInARow = 0;
};

Adapter otherOf(Adapter adapter) { return adapter == Adapter::Mono ? Adapter::Colour : Adapter::Mono; }

// Rows and columns count from 1. Text past the right edge is dropped, not wrapped, so long lines
// are simply cut on a 40-column screen.
void write(Console& console, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) <= console.width(); ++i) {
    console.poke(row, column + static_cast<int>(i), Cell{static_cast<std::uint8_t>(text[i]), attribute});
  }
}

// Eight rows of 32 glyphs. Spread out, the last one is in column 4 + 31 * 2 = 66; packed, in
// column 35, which fits 40 columns. These pokes are not clipped, so wide must match the real
// width.
void drawGlyphs(Console& console, bool wide) {
  const int step = wide ? 2 : 1;
  constexpr char HEX[] = "0123456789ABCDEF";
  for (int line = 0; line < 8; ++line) {
    const int row = 3 + line;
    const int first = line * 32;
    write(console, row, 1, {HEX + (first >> 4), 1}, LABEL);
    write(console, row, 2, "0", LABEL);
    for (int i = 0; i < 32; ++i) console.poke(row, 4 + i * step, Cell{static_cast<std::uint8_t>(first + i), TEXT});
  }
}

void drawColours(Console& console) {
  write(console, 12, 1, "Fg", LABEL);
  for (int colour = 0; colour < 16; ++colour) {
    const auto attribute = static_cast<std::uint8_t>(colour == 0 ? 0x70 : colour);  // black shows on white
    // Two cells for each colour, a solid block and its hex digit, which end in column 35 and so
    // fit both widths.
    console.poke(12, 4 + colour * 2, Cell{0xDB, attribute});
    console.poke(12, 5 + colour * 2, Cell{static_cast<std::uint8_t>("0123456789ABCDEF"[colour]), attribute});
  }
  write(console, 13, 1, "Bg", LABEL);
  // Only eight backgrounds, since the attribute's top bit makes text blink.
  for (int colour = 0; colour < 8; ++colour) {
    // White text on the background, such as 0x4F for colour 4; on light grey, 7, the text is black
    // instead.
    const auto attribute = static_cast<std::uint8_t>((colour << 4) | (colour == 7 ? 0x00 : 0x0F));
    write(console, 13, 4 + colour * 4, " " + std::to_string(colour) + "  ", attribute);
  }
  write(console, 14, 4, "Blink", 0x8E);
  write(console, 14, 10, "Bright", 0x0F);
  write(console, 14, 17, "Reverse", 0x70);
  // Foreground 1 is underlined on the monochrome adapter and blue on the colour one.
  write(console, 14, 25, "Underline", 0x01);
}

void drawKeys(Console& console, const DemoState& state) {
  write(console, 16, 1, "Key:  " + state.lastKey.codes + "  " + state.lastKey.name, TEXT);
  std::string seen = "Keys:";
  for (const std::string& name : state.history) seen += " " + name;
  write(console, 17, 1, seen, TEXT);
  write(console, 19, 1, "Type:", TEXT);
  // Padded to the full 20 cells so the whole field shows in reverse. A longer text would make the
  // subtraction wrap round to a huge count.
  write(console, 19, 7, state.field + std::string(FIELD_LENGTH - state.field.size(), ' '), FIELD);
}

void drawHelp(Console& console, bool wide) {
  if (wide) {
    write(console, 21, 1, "F2 monochrome/colour  F3 40/80 columns  F4 colour burst  F5 border colour", LABEL);
    write(console, 22, 1, "F6/F7 picture left/right  F8/F9 up/down  Ins insert cursor  F1 beep", LABEL);
    write(console, 23, 1, "F10 or Esc twice: quit", LABEL);
    return;
  }
  // Each of these lines must stay within 40 characters, or write cuts its end off.
  write(console, 21, 1, "F2 mono/colour  F3 40/80  F4 burst", LABEL);
  write(console, 22, 1, "F5 border  F6-F9 move picture", LABEL);
  write(console, 23, 1, "Ins cursor  F1 beep  F10/Esc Esc: quit", LABEL);
}

// Redraws the whole screen from the state before each key. That is why a new border, cursor shape
// or typed letter needs no call to applyMode.
void drawActive(Console& console, const DemoState& state) {
  console.setColours(7, 0, state.adapter == Adapter::Colour ? state.border : 0);
  console.clearScreen();
  // Asks the console and not state.width, which is applied to the colour adapter only and may say
  // 40 while the monochrome one is in use.
  const bool wide = console.width() == 80;
  const std::string title = state.adapter == Adapter::Mono ? "Console demonstration: monochrome display"
                                                           : "Console demonstration: colour display";
  write(console, 1, 1, wide ? title : title.substr(0, 40), TITLE);
  drawGlyphs(console, wide);
  drawColours(console);
  drawKeys(console, state);
  drawHelp(console, wide);
  console.setCursorShape(state.insertCursor ? 2 : (state.adapter == Adapter::Mono ? 11 : 6),
                         state.adapter == Adapter::Mono ? 12 : 7);
  // Column 7 is where drawKeys starts the field, so the cursor sits just after the last letter;
  // with all 20 typed it stands one cell past the field.
  console.locate(19, 7 + static_cast<int>(state.field.size()));
  console.showCursor(true);
}

// The display not in use says so (it is seen on the second terminal, when there is one).
void drawInactive(Console& console, const DemoState& state) {
  // The calls below go to the selected adapter, so the other one is selected first.
  console.selectAdapter(otherOf(state.adapter));
  console.setTextMode(true);
  console.setKeyLine(false);
  console.setColours(7, 0, 0);
  console.clearScreen();
  console.showCursor(false);
  write(console, 6, 3, "This display is not in use now.", TEXT);
  write(console, 8, 3, "Press F2 on the other one to switch.", TEXT);
  // Puts the adapter in use back. After F2 this is also what makes the switch take effect, as
  // applyMode goes on to set up whichever one is selected.
  console.selectAdapter(state.adapter);
}

// Sets up both displays. drawInactive must come first, because it ends with the active adapter
// selected and the rest applies to that one.
void applyMode(Console& console, const DemoState& state) {
  drawInactive(console, state);
  console.setTextMode(state.colourBurst);
  console.setKeyLine(false);
  // F3 pressed on the monochrome display changes only the state; the new width shows after
  // switching to colour.
  if (state.adapter == Adapter::Colour) console.setWidth(state.width);
  console.writeCrtRegister(2, static_cast<std::uint8_t>(state.horizontalSync));
  console.writeCrtRegister(7, static_cast<std::uint8_t>(state.verticalSync));
}

// A step past either end of the range puts the picture back in the middle.
int stepped(int value, int step, int lowest, int highest, int centre) {
  const int next = value + step;
  // With the horizontal range, 46 + 1 = 47 is too high and 41 - 1 = 40 too low; both give 44.
  return next < lowest || next > highest ? centre : next;
}

// Returns true when the key changed the mode of the display (so it is set up again).
bool applyExtendedKey(DemoState& state, int scanCode) {
  switch (scanCode) {
    case scan::F2: state.adapter = otherOf(state.adapter); return true;
    case scan::F3: state.width = state.width == 80 ? 40 : 80; return true;
    case scan::F4: state.colourBurst = !state.colourBurst; return true;
    // Goes round the 16 colours, from 15 back to 0. drawActive sets the border, so the mode stays
    // as it is.
    case scan::F5: state.border = (state.border + 1) % 16; return false;
    // A higher sync position moves the picture left, so F6 adds and F7 subtracts.
    case scan::F6: state.horizontalSync = stepped(state.horizontalSync, 1, LOWEST_HSYNC, HIGHEST_HSYNC, CENTRE_HSYNC); return true;
    case scan::F7: state.horizontalSync = stepped(state.horizontalSync, -1, LOWEST_HSYNC, HIGHEST_HSYNC, CENTRE_HSYNC); return true;
    // Likewise a higher value here moves the picture up.
    case scan::F8: state.verticalSync = stepped(state.verticalSync, 1, LOWEST_VSYNC, HIGHEST_VSYNC, CENTRE_VSYNC); return true;
    case scan::F9: state.verticalSync = stepped(state.verticalSync, -1, LOWEST_VSYNC, HIGHEST_VSYNC, CENTRE_VSYNC); return true;
    case scan::INSERT: state.insertCursor = !state.insertCursor; return false;
    default: return false;
  }
}

// Takes any byte from 32 up, including those above 127. Control codes, Backspace on an empty field
// and letters beyond the twentieth change nothing.
void applyCharacter(DemoState& state, unsigned char c) {
  if (c == key::BACKSPACE) {
    if (!state.field.empty()) state.field.pop_back();
  } else if (c >= 32 && state.field.size() < FIELD_LENGTH) {
    state.field += static_cast<char>(c);
  }
}

// Draws, waits for a key, notes it and acts on it, until a quit key returns 0 as the exit status.
int runConsoleDemo(Pc& pc) {
  Console& console = pc.console;
  DemoState state;
  console.selectAdapter(state.adapter);
  applyMode(console, state);
  for (;;) {
    drawActive(console, state);
    const std::string key = pc.keyboard.waitKey();
    state.lastKey = echoOf(key);
    state.history.push_back(state.lastKey.name);
    // Drops the oldest name, so the line of keys holds the last eight.
    if (state.history.size() > HISTORY_LENGTH) state.history.pop_front();
    const bool extended = key.size() == 2 && key[0] == '\0';
    // Esc, a, Esc leaves the count at 1 and does not quit; the two must come one right after the
    // other.
    state.escapesInARow = !extended && key[0] == key::ESC ? state.escapesInARow + 1 : 0;
    if (state.escapesInARow == 2 || (extended && key[1] == scan::F10)) return 0;
    if (extended && key[1] == scan::F1) pc.speaker.beep();
    if (extended) {
      // The displays are set up again only for keys that need it; the rest show at the next
      // drawActive.
      if (applyExtendedKey(state, static_cast<unsigned char>(key[1]))) applyMode(console, state);
    } else {
      applyCharacter(state, static_cast<unsigned char>(key[0]));
    }
  }
}

}  // namespace
}  // namespace ks

int main(int argc, char** argv) {
  const ks::ProgramInfo KS_CONSOLE_DEMO{"ks-console-demo", "The console as a terminal shows it: every glyph and colour, the keys as the PC gives\n"
                                                               "them, the adapters and modes. F10, or Esc twice, quits.", "", {}};
  // A status here means the command line has been dealt with, so the program ends before touching
  // the console.
  if (const auto status = ks::answerCommandLine(KS_CONSOLE_DEMO, argc, argv)) return *status;
  return ks::runOnRealPc(ks::runConsoleDemo);
}
