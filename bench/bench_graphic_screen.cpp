// A graphic screen of the colour adapter in a terminal: the time to turn its memory into a
// frame, and the bytes one whole 320 x 200 picture costs as a sixel image and as block cells
// (counters "bytes"). Two pictures: the sample course's Plough, and noise in every pixel, the
// worst a picture file can be.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/backends/png/png_image.h"
#include "platform/backends/terminal/graphic_blocks.h"
#include "platform/backends/terminal/picture_writer.h"
#include "platform/backends/terminal/sixel_image.h"
#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"
#include "tools/picture/picture_conversion.h"

namespace {

ks::Console pictureConsole(bool noise, int mode = ks::MEDIUM_RESOLUTION) {
  ks::Console console;
  console.selectAdapter(ks::Adapter::Colour);
  console.setGraphicMode(mode);
  console.setGraphicColours(1, 1);
  if (noise) {
    std::mt19937 random(13);
    for (auto& byte : console.graphics().memory) byte = static_cast<std::uint8_t>(random());
  } else {
    const ks::RgbImage plough = ks::readPng(std::string(KS_SOURCE_DIR) + "/courses/plough.png");
    console.loadDisplayMemory(ks::memoryOfImage(plough, {ks::MEDIUM_RESOLUTION, 1, 1}, false));
  }
  console.locate(25, 12);
  console.print("Press [Enter]", ks::LineEnd::Stay);
  return console;
}

void BM_MemoryToFrame(benchmark::State& state) {
  const ks::Console console = pictureConsole(true, static_cast<int>(state.range(0)));
  ks::GraphicFrame frame;
  for (auto _ : state) {
    ks::renderGraphicFrame(console.graphics(), frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_MemoryToFrame)->Arg(ks::MEDIUM_RESOLUTION)->Arg(ks::HIGH_RESOLUTION)->ArgNames({"mode"});

// range(0): 0 the Plough, 1 noise; range(1): the image's width (4:3).
void BM_SixelPicture(benchmark::State& state) {
  const ks::Console console = pictureConsole(state.range(0) != 0);
  const ks::GraphicFrame frame = ks::graphicFrame(console.graphics());
  const int width = static_cast<int>(state.range(1));
  std::size_t bytes = 0;
  for (auto _ : state) bytes = ks::sixelImage(frame, {width, width * 3 / 4}).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SixelPicture)->ArgsProduct({{0, 1}, {320, 640, 960}})->ArgNames({"noise", "width"});

// The prompt of W E written on the Plough, sent as the changed lines (10 x 20 pixel cells).
void BM_SixelPrompt(benchmark::State& state) {
  ks::Console console = pictureConsole(false);
  const ks::GraphicFrame after = ks::graphicFrame(console.graphics());
  console.locate(25, 12);
  console.print(std::string(13, ' '), ks::LineEnd::Stay);
  const ks::GraphicFrame before = ks::graphicFrame(console.graphics());
  const ks::SixelPlacement placement{{640, 480}, 0, 8};
  std::size_t bytes = 0;
  for (auto _ : state) bytes = ks::sixelUpdate(before, after, placement, 20).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SixelPrompt);

void BM_BlockPicture(benchmark::State& state) {
  const ks::Console console = pictureConsole(state.range(0) != 0);
  const ks::GraphicFrame frame = ks::graphicFrame(console.graphics());
  const ks::TerminalSize size{static_cast<int>(state.range(1)), static_cast<int>(state.range(1)) * 5 / 16};
  std::size_t bytes = 0;
  for (auto _ : state) {
    ks::PictureWriter writer(ks::ColourDepth::TrueColour);
    bytes = writer.update(ks::composeGraphicBlocks(console, frame, size)).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BlockPicture)->ArgsProduct({{0, 1}, {80, 160}})->ArgNames({"noise", "columns"});

}  // namespace

BENCHMARK_MAIN();
