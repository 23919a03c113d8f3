// What the terminal backend sends and how long it takes to work it out: typing one character
// into an answer field, and drawing a whole 80 x 25 lesson screen, for a terminal whose erase
// takes the background colour (xterm, tmux) and one whose erase does not. The bytes are the
// figures that matter on a slow line; they are reported as counters.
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
ks::PictureWriter writerFor(const benchmark::State& state) {
  return ks::PictureWriter(depthOf(state), ks::CursorShapes::Decscusr,
                           state.range(1) == 1 ? ks::Erase::BackgroundColour : ks::Erase::DefaultColours);
}
// depth: 0 sixteen colours, 1 the 256-colour palette, 2 true colour; bce: 1 the terminal's erase
// takes the background colour
void depthsAndErases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"depth", "bce"});
  for (int bce : {0, 1})
    for (int depth : {0, 1, 2}) b->Args({depth, bce});
}

// Characters typed into the field one after another, each followed by a backspace now and then:
// the most a character or a backspace took (the first in the field, which sets the pen, apart).
void BM_TypeOneCharacterIntoAField(benchmark::State& state) {
  ks::Console console = questionFrame();
  ks::PictureWriter writer = writerFor(state);
  writer.update(ks::composeScreen(console, ks::Adapter::Colour, TERMINAL));
  std::size_t typed = 0, backspace = 0;
  int column = 22;
  for (auto _ : state) {
    if (column == 51) {
      console.locate(16, 22);
      console.print(std::string(30, ' '), ks::LineEnd::Stay);
      writer.update(ks::composeScreen(console, ks::Adapter::Colour, TERMINAL));
      column = 22;
    }
    const bool first = column == 22;
    console.locate(16, column++);
    console.print("e", ks::LineEnd::Stay);
    const std::string sent = writer.update(ks::composeScreen(console, ks::Adapter::Colour, TERMINAL));
    if (!first) typed = std::max(typed, sent.size());
    if (column % 7 == 0) {
      console.locate(16, --column);
      console.print(" ", ks::LineEnd::Stay);
      console.locate(16, column);
      backspace = std::max(backspace, writer.update(ks::composeScreen(console, ks::Adapter::Colour, TERMINAL)).size());
    }
  }
  state.counters["bytes"] = static_cast<double>(typed);
  state.counters["backspace_bytes"] = static_cast<double>(backspace);
}
BENCHMARK(BM_TypeOneCharacterIntoAField)->Apply(depthsAndErases);

// A short question as the first screen of a lesson: what the terminal gets before the student
// can answer.
void BM_FirstScreenOfAShortFrame(benchmark::State& state) {
  ks::Console console;
  console.selectAdapter(ks::Adapter::Mono);
  console.setColours(7, 0, 0);
  console.clearScreen();
  console.setKeyLine(false);
  const char* lines[] = {"                         Stars and Their Names", "",
                         "",
                         " The brightest star of the night sky is in the constellation of the",
                         " Great Dog. What is it called?", "", "", " Type your answer and press Enter."};
  for (int row = 2; row <= 9; ++row) {
    console.locate(row, 2);
    console.print(lines[row - 2]);
  }
  console.locate(16, 2);
  console.showCursor(true);
  const ks::Picture picture = ks::composeScreen(console, ks::Adapter::Mono, TERMINAL);
  std::size_t bytes = 0;
  for (auto _ : state) {
    ks::PictureWriter writer = writerFor(state);
    bytes = writer.update(picture).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FirstScreenOfAShortFrame)->Apply(depthsAndErases);

// Draws the whole screen as after a resize, again and again.
void redrawWhole(benchmark::State& state, const ks::Console& console) {
  const ks::Picture picture = ks::composeScreen(console, ks::Adapter::Colour, TERMINAL);
  ks::PictureWriter writer = writerFor(state);
  std::size_t bytes = 0;
  for (auto _ : state) {
    writer.invalidate();
    bytes = writer.update(picture).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_RedrawFullScreen(benchmark::State& state) { redrawWhole(state, questionFrame()); }
BENCHMARK(BM_RedrawFullScreen)->Apply(depthsAndErases);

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
BENCHMARK(BM_RedrawEveryCellDifferent)->Apply(depthsAndErases);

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
