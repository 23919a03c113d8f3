// What the terminal backend sends and how long it takes to work it out: typing one character
// into an answer field, and drawing a whole 80 x 25 lesson screen. The bytes are the figures
// that matter on a slow line; they are reported as counters.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/backends/terminal/picture_writer.h"
#include "platform/backends/terminal/screen_picture.h"
#include "platform/console/console.h"

namespace {

constexpr ks::TerminalSize TERMINAL{80, 25};

// A question frame as the presenter shows one: frame text, a highlighted word, the answer field
// in reverse, feedback, an alert and the status row.
ks::Console questionFrame() {
  ks::Console console;
  console.selectAdapter(ks::Adapter::Colour);
  console.setTextMode(true);
  console.setWidth(80);
  console.setColours(7, 1, 1);
  console.clearScreen();
  console.setKeyLine(false);
  for (int row = 2; row <= 14; ++row) {
    console.locate(row, 4);
    console.print("Question text, line " + std::to_string(row) + ": which of these answers fits the picture best?");
  }
  console.setColours(15, 1);
  console.locate(8, 30);
  console.print("highlighted", ks::LineEnd::Stay);
  console.setColours(1, 7);
  console.locate(16, 22);
  console.print(std::string(30, ' '), ks::LineEnd::Stay);
  console.setColours(14, 1);
  for (int row = 17; row <= 21; ++row) {
    console.locate(row, 22);
    console.print("Feedback: \xDA\xC4\xC4\xC4\xC4\xBF not quite; think of the colour of the sky.");
  }
  console.setColours(1, 7);
  console.locate(24, 1);
  console.print(" Please answer in one word. " + std::string(52, ' '), ks::LineEnd::Stay);
  console.setColours(7, 1);
  console.locate(25, 1);
  console.print("Frame 12 of 40        F1 Help   PgUp Back   PgDn Forward        Score 80%", ks::LineEnd::Stay);
  console.setColours(1, 7);
  console.locate(16, 22);
  console.showCursor(true);
  return console;
}

ks::ColourDepth depthOf(const benchmark::State& state) { return static_cast<ks::ColourDepth>(state.range(0)); }

void BM_TypeOneCharacterIntoAField(benchmark::State& state) {
  ks::Console console = questionFrame();
  ks::PictureWriter writer(depthOf(state));
  writer.update(ks::composeScreen(console, ks::Adapter::Colour, TERMINAL));
  std::size_t bytes = 0;
  int column = 22;
  for (auto _ : state) {
    if (column == 51) {
      console.locate(16, 22);
      console.print(std::string(30, ' '), ks::LineEnd::Stay);
      writer.update(ks::composeScreen(console, ks::Adapter::Colour, TERMINAL));
      column = 22;
    }
    console.locate(16, column++);
    console.print("e", ks::LineEnd::Stay);
    const std::string sent = writer.update(ks::composeScreen(console, ks::Adapter::Colour, TERMINAL));
    bytes = std::max(bytes, sent.size());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
// depth: 0 sixteen colours, 1 the 256-colour palette, 2 true colour
BENCHMARK(BM_TypeOneCharacterIntoAField)->Arg(0)->Arg(1)->Arg(2)->ArgName("depth");

// Draws the whole screen as after a resize, again and again.
void redrawWhole(benchmark::State& state, const ks::Console& console) {
  const ks::Picture picture = ks::composeScreen(console, ks::Adapter::Colour, TERMINAL);
  ks::PictureWriter writer(depthOf(state));
  std::size_t bytes = 0;
  for (auto _ : state) {
    writer.invalidate();
    bytes = writer.update(picture).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_RedrawFullScreen(benchmark::State& state) { redrawWhole(state, questionFrame()); }
BENCHMARK(BM_RedrawFullScreen)->Arg(0)->Arg(1)->Arg(2)->ArgName("depth");

// The worst a screen can be: every cell a different glyph and colour from its neighbour.
void BM_RedrawEveryCellDifferent(benchmark::State& state) {
  ks::Console console;
  console.selectAdapter(ks::Adapter::Colour);
  console.setTextMode(true);
  console.setWidth(80);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const int n = row * 80 + column;
      console.poke(row, column, ks::Cell{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n * 7)});
    }
  }
  redrawWhole(state, console);
}
BENCHMARK(BM_RedrawEveryCellDifferent)->Arg(0)->Arg(1)->Arg(2)->ArgName("depth");

// Presenting when nothing changed: what every key wait costs before it sleeps.
void BM_PresentUnchanged(benchmark::State& state) {
  const ks::Console console = questionFrame();
  ks::PictureWriter writer(ks::ColourDepth::TrueColour);
  writer.update(ks::composeScreen(console, ks::Adapter::Colour, TERMINAL));
  for (auto _ : state) benchmark::DoNotOptimize(writer.update(ks::composeScreen(console, ks::Adapter::Colour, TERMINAL)));
}
BENCHMARK(BM_PresentUnchanged);

}  // namespace

BENCHMARK_MAIN();
