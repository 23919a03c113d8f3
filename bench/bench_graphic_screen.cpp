// A graphic screen of the colour adapter in a terminal: the time to turn its memory into a
// frame, and the bytes one whole picture costs as a sixel image (ours, and libchafa's beside it
// on the same frame at the same size), with kitty's graphics protocol, as iTerm2's inline image,
// and as cells of symbols and of half blocks (counters "bytes"). Pictures: the sample course's
// Plough in medium resolution (320 x 200) and in high resolution (640 x 200), and noise in every
// pixel, the worst a picture file can be. With KS_PICTURE_OUT set to a folder, the two Plough
// frames are written there first as PNG files (plough-320x200.png, plough-640x200.png), for the
// command-line tools to encode the same pictures (bench/picture_protocol_figures.sh).
#include <benchmark/benchmark.h>
#include <chafa.h>

#include <cstdlib>
#include <vector>
#include <random>
#include <string>

#include "platform/backends/png/display_image.h"
#include "platform/backends/png/png_image.h"
#include "platform/backends/terminal/image_protocols.h"
#include "platform/backends/terminal/graphic_blocks.h"
#include "platform/backends/terminal/graphic_symbols.h"
#include "platform/backends/terminal/picture_writer.h"
#include "platform/backends/terminal/sixel_image.h"
#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"
#include "platform/pc_palette.h"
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
    console.loadDisplayMemory(ks::memoryOfImage(plough, {mode, 1, 1}, mode == ks::HIGH_RESOLUTION));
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

// range(0): 0 the Plough, 1 noise; range(1): the mode (320 or 640 x 200). The PNG made and
// wrapped for the protocol, as the display does at each change.
void scaledPicture(benchmark::State& state, bool kitty) {
  const ks::Console console = pictureConsole(state.range(0) != 0, static_cast<int>(state.range(1)));
  const ks::GraphicFrame frame = ks::graphicFrame(console.graphics());
  const ks::CellArea area{0, 8, 24, 64};
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string png = ks::encodePng(ks::frameImage(frame));
    bytes = (kitty ? ks::kittyImage(png, area) : ks::itermImage(png, area)).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
void BM_KittyPicture(benchmark::State& state) { scaledPicture(state, true); }
void BM_ItermPicture(benchmark::State& state) { scaledPicture(state, false); }
BENCHMARK(BM_KittyPicture)->ArgsProduct({{0, 1}, {ks::MEDIUM_RESOLUTION, ks::HIGH_RESOLUTION}})->ArgNames({"noise", "mode"});
BENCHMARK(BM_ItermPicture)->ArgsProduct({{0, 1}, {ks::MEDIUM_RESOLUTION, ks::HIGH_RESOLUTION}})->ArgNames({"noise", "mode"});

// The Plough at 640 x 200 as a sixel image of 640 x 480.
void BM_SixelHighResolution(benchmark::State& state) {
  const ks::Console console = pictureConsole(false, ks::HIGH_RESOLUTION);
  const ks::GraphicFrame frame = ks::graphicFrame(console.graphics());
  std::size_t bytes = 0;
  for (auto _ : state) bytes = ks::sixelImage(frame, {640, 480}).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SixelHighResolution);

// range(0): 0 the Plough, 1 noise; range(1): the terminal's columns; range(2): the mode.
void BM_BlockPicture(benchmark::State& state) {
  const ks::Console console = pictureConsole(state.range(0) != 0, static_cast<int>(state.range(2)));
  const ks::GraphicFrame frame = ks::graphicFrame(console.graphics());
  const ks::TerminalSize size{static_cast<int>(state.range(1)), static_cast<int>(state.range(1)) * 5 / 16};
  std::size_t bytes = 0;
  for (auto _ : state) {
    ks::PictureWriter writer(ks::ColourDepth::TrueColour);
    bytes = writer.update(ks::composeGraphicBlocks(console, frame, size)).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BlockPicture)
    ->ArgsProduct({{0, 1}, {80, 160}, {ks::MEDIUM_RESOLUTION, ks::HIGH_RESOLUTION}})
    ->ArgNames({"noise", "columns", "mode"});

// The same for symbols: chafa's choice for every cell, then the bytes of the whole picture, as a
// first drawing costs.
void BM_SymbolPicture(benchmark::State& state) {
  const ks::Console console = pictureConsole(state.range(0) != 0, static_cast<int>(state.range(2)));
  const ks::GraphicFrame frame = ks::graphicFrame(console.graphics());
  const ks::TerminalSize size{static_cast<int>(state.range(1)), static_cast<int>(state.range(1)) * 5 / 16};
  ks::GraphicSymbols symbols({ks::ColourDepth::TrueColour, false});
  std::size_t bytes = 0;
  for (auto _ : state) {
    ks::PictureWriter writer(ks::ColourDepth::TrueColour);
    bytes = writer.update(symbols.compose(console, frame, size)).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SymbolPicture)
    ->ArgsProduct({{0, 1}, {80, 160}, {ks::MEDIUM_RESOLUTION, ks::HIGH_RESOLUTION}})
    ->ArgNames({"noise", "columns", "mode"});

// libchafa's sixel encoder on the same frame at the size of ours (640 x 480: 64 x 24 cells of
// 10 x 20 pixels), without dithering as ours; range(0): the mode. Its canvas is made once, as a
// display would keep it; each picture is scaled and encoded.
void BM_ChafaSixel(benchmark::State& state) {
  const ks::Console console = pictureConsole(false, static_cast<int>(state.range(0)));
  const ks::GraphicFrame frame = ks::graphicFrame(console.graphics());
  std::vector<std::uint8_t> rgba;
  for (const std::uint8_t pixel : frame.pixels) {
    const ks::Rgb colour = ks::PC_COLOURS[pixel & 15];
    rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, 0xFF});
  }
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, 64, 24);
  chafa_canvas_config_set_cell_geometry(config, 10, 20);
  chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  ChafaTermInfo* sixel = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  std::size_t bytes = 0;
  for (auto _ : state) {
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), frame.width, frame.height,
                                 frame.width * 4);
    GString* image = chafa_canvas_print(canvas, sixel);
    bytes = image->len;
    g_string_free(image, TRUE);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  chafa_term_info_unref(sixel);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
}
BENCHMARK(BM_ChafaSixel)->Arg(ks::MEDIUM_RESOLUTION)->Arg(ks::HIGH_RESOLUTION)->ArgNames({"mode"});

// The frames the benchmarks encode, for the command-line tools.
void writeFrames(const char* folder) {
  for (const int mode : {ks::MEDIUM_RESOLUTION, ks::HIGH_RESOLUTION}) {
    const ks::GraphicFrame frame = ks::graphicFrame(pictureConsole(false, mode).graphics());
    ks::writePng(std::string(folder) + "/plough-" + std::to_string(frame.width) + "x200.png", ks::frameImage(frame));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* folder = std::getenv("KS_PICTURE_OUT")) writeFrames(folder);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
