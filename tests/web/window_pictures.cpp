// Test tool: the desktop monitor's windows (under SDL's offscreen driver) shown a set of screens
// of both adapters, and what each window then shows, for the page's test to hold the browser's
// canvas against. For each case it writes the monitor messages it sent (NAME.msgs, one after
// another as the protocol frames them) and, for each blink time and scale, the window's pixels
// as a binary PPM; manifest.json lists them.
// Usage: web-window-pictures OUTDIR
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/backends/window/monitor_protocol.h"
#include "platform/backends/window/display_picture.h"
#include "platform/backends/window/sdl/monitor_windows.h"

namespace {

using namespace ks;
using namespace ks::monitor;

struct Case {
  std::string name;
  Phosphor phosphor = Phosphor::Green;
  ScreenState mono;
  ScreenState colour;
  GraphicsState graphics;
  ActiveState active;
};

void put(ScreenState& s, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  s.cells[static_cast<std::size_t>((row - 1) * MAX_COLUMNS + (column - 1))] = Cell{ch, attr};
}

void write(ScreenState& s, int row, int column, std::string_view text, std::uint8_t attr) {
  for (const char c : text) put(s, row, column++, static_cast<std::uint8_t>(c), attr);
}

// Every character once, in rows of 32, and every attribute once, on a screen of the width.
ScreenState sampleScreen(Adapter adapter, int width) {
  ScreenState s;
  s.adapter = adapter;
  s.width = width;
  for (Cell& cell : s.cells) cell = Cell{' ', 0x07};
  for (int c = 0; c < 256; ++c) put(s, 1 + c / 32, 1 + c % 32, static_cast<std::uint8_t>(c), 0x07);
  for (int a = 0; a < 256; ++a) put(s, 10 + a / 32, 1 + a % 32, static_cast<std::uint8_t>('A' + a % 26), static_cast<std::uint8_t>(a));
  write(s, 19, 2, "Lines join: \xC9\xCD\xCD\xCB\xCD\xCD\xBB \xDB\xDB\xB0\xB1\xB2", 0x0F);
  write(s, 20, 2, "Underlined", 0x01);
  write(s, 21, 2, "Blinking", 0x87);
  write(s, 22, 2, "Reverse and blinking", 0xF0);
  write(s, 23, 2, "Answer: polaris", 0x70);
  write(s, 25, 1, "Press \x11\xC4\xC4\xD9 to continue", 0x0E);
  s.cursorVisible = true;
  s.cursorRow = 23;
  s.cursorColumn = 17;
  return s;
}

// A pattern in every byte of the adapter's memory, so that every pixel of both fields shows.
GraphicsState pattern(int mode, int palette, int background) {
  GraphicsState g;
  g.mode = mode;
  g.palette = palette;
  g.background = background;
  std::uint32_t x = 12345;
  for (std::uint8_t& b : g.memory) {
    x = x * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(x >> 16);
  }
  return g;
}

std::vector<Case> cases() {
  std::vector<Case> out;
  Case text{"text", Phosphor::Green, sampleScreen(Adapter::Mono, 80), sampleScreen(Adapter::Colour, 80), {}, {}};
  text.colour.colourBurst = true;
  text.colour.border = 4;
  text.colour.cursorStart = 6;
  text.colour.cursorStop = 7;
  out.push_back(text);

  Case forty{"forty", Phosphor::Amber, sampleScreen(Adapter::Mono, 80), sampleScreen(Adapter::Colour, 40), {}, {}};
  forty.mono.cursorStart = 12;  // a cursor that wraps round the cell: lines 12, 13 and 0 to 2
  forty.mono.cursorStop = 2;
  forty.colour.colourBurst = true;
  forty.colour.border = 1;
  forty.colour.cursorRow = 5;
  forty.colour.cursorColumn = 40;
  forty.colour.cursorStart = 0;
  forty.colour.cursorStop = 7;
  forty.active.adapter = Adapter::Colour;
  forty.active.crt[2] = 42;  // moved by the centring: two cells right, one row up
  forty.active.crt[7] = 29;
  out.push_back(forty);

  Case greys{"greys", Phosphor::White, sampleScreen(Adapter::Mono, 80), sampleScreen(Adapter::Colour, 40), {}, {}};
  greys.colour.border = 14;
  greys.mono.cursorVisible = false;
  out.push_back(greys);

  Case medium{"medium", Phosphor::Green, sampleScreen(Adapter::Mono, 80), sampleScreen(Adapter::Colour, 40),
              pattern(MEDIUM_RESOLUTION, 1, 1), {}};
  medium.colour.colourBurst = true;
  medium.active.adapter = Adapter::Colour;
  out.push_back(medium);

  Case mediumZero{"medium0", Phosphor::Green, sampleScreen(Adapter::Mono, 80), sampleScreen(Adapter::Colour, 40),
                  pattern(MEDIUM_RESOLUTION, 0, 12), {}};
  mediumZero.colour.colourBurst = true;
  mediumZero.active.crt[2] = 46;
  mediumZero.active.crt[7] = 26;
  out.push_back(mediumZero);

  Case high{"high", Phosphor::Amber, sampleScreen(Adapter::Mono, 80), sampleScreen(Adapter::Colour, 80),
            pattern(HIGH_RESOLUTION, 0, 0), {}};
  out.push_back(high);
  return out;
}

void writePpm(const std::filesystem::path& path, const RgbImage& image) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
  for (const Rgb& p : image.pixels) out << static_cast<char>(p.r) << static_cast<char>(p.g) << static_cast<char>(p.b);
}

void showAtScale(MonitorWindows& windows, Adapter adapter, int scale) {
  const bool mono = adapter == Adapter::Mono;
  SDL_SetWindowSize(windows.window(adapter), (mono ? MONO_WIDTH : COLOUR_SHOWN_WIDTH) * scale,
                    (mono ? MONO_HEIGHT : COLOUR_SHOWN_HEIGHT) * scale);
  SDL_Event event;
  while (SDL_PollEvent(&event)) windows.handle(event);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: web-window-pictures OUTDIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Times of the four blink phases: all lit, cursor off, characters off, both off.
  constexpr std::uint64_t TIMES[] = {0, 140, 270, 400};
  std::string manifest = "[\n";
  bool firstCase = true;
  for (const Case& c : cases()) {
    std::string bytes;
    for (const Message& m : std::vector<Message>{Hello{PROTOCOL_VERSION, 3, c.phosphor}, c.mono, c.colour, c.graphics, c.active})
      bytes += encode(m);
    std::ofstream(dir / (c.name + ".msgs"), std::ios::binary) << bytes;
    manifest += std::string(firstCase ? "" : ",\n") + "{\"name\":\"" + c.name + "\",\"messages\":\"" + c.name + ".msgs\",\"shots\":[";
    firstCase = false;
    bool firstShot = true;
    for (const int scale : {1, 2}) {
      MonitorWindows windows;
      windows.fit(3, c.phosphor);
      for (const Adapter adapter : {Adapter::Mono, Adapter::Colour}) showAtScale(windows, adapter, scale);
      Decoder decoder;
      decoder.feed(bytes);
      while (auto message = decoder.next())
        if (!std::holds_alternative<Hello>(*message)) windows.update(*message);
      for (const std::uint64_t at : TIMES) {
        windows.draw(at);
        for (const Adapter adapter : {Adapter::Mono, Adapter::Colour}) {
          const auto pixels = windows.windowPixels(adapter);
          if (!pixels) {
            std::cerr << "web-window-pictures: no window\n";
            return 1;
          }
          const std::string file = c.name + (adapter == Adapter::Mono ? "-mono" : "-colour") + "-x" +
                                   std::to_string(scale) + "-" + std::to_string(at) + ".ppm";
          writePpm(dir / file, *pixels);
          manifest += std::string(firstShot ? "" : ",") + "{\"adapter\":" + std::to_string(static_cast<int>(adapter)) +
                      ",\"scale\":" + std::to_string(scale) + ",\"ms\":" + std::to_string(at) + ",\"file\":\"" + file + "\"}";
          firstShot = false;
        }
      }
    }
    manifest += "]}";
  }
  std::ofstream(dir / "manifest.json") << manifest << "\n]\n";
  return 0;
}
