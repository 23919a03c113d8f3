#include "platform/backends/terminal/graphic_symbols.h"

#include <chafa.h>

#include <vector>

#include "platform/backends/terminal/graphic_blocks.h"
#include "platform/pc_palette.h"

namespace ks {
namespace {

struct ChafaRelease {
  void operator()(ChafaSymbolMap* map) const { chafa_symbol_map_unref(map); }
  void operator()(ChafaCanvasConfig* config) const { chafa_canvas_config_unref(config); }
  void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
};
template <typename T>
using ChafaPtr = std::unique_ptr<T, ChafaRelease>;

// Blocks (halves, quadrants, eighths) are in every font that has the half block; braille is in
// the common monospaced fonts. Sextants and wedges only where the terminal draws them.
constexpr auto COMMON_SYMBOLS = static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                             CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BRAILLE);
constexpr auto LEGACY_SYMBOLS = static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SEXTANT | CHAFA_SYMBOL_TAG_WEDGE);

// A cell's colour as chafa gives it (packed RGB), in the terminal's colours: the nearest of its
// sixteen or of the 256-colour palette's cube and greys. The picture's own colours are the PC's,
// which every depth has (the sixteen ANSI colours are the PC's, the cube comes within 10 of each
// level), and the median of a cell's pixels is one of them: only the few cells whose colours are
// blends are changed. Chafa's own sixteen-colour mode matches against other sixteen colours and
// turned white lettering on blue magenta; and no dithering, which would only speckle the flat
// areas (and spread a change beyond its own cells).
Rgb colourOf(gint raw, ColourDepth depth, Rgb otherwise) {
  if (raw < 0) return otherwise;
  const auto packed = static_cast<guint32>(raw);
  const Rgb colour{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
                   static_cast<std::uint8_t>(packed)};
  switch (depth) {
    case ColourDepth::Sixteen: return PC_COLOURS[static_cast<std::size_t>(nearestPcColour(colour))];
    case ColourDepth::Palette256: return paletteColour(nearestPaletteEntry(colour));
    case ColourDepth::TrueColour: break;
  }
  return colour;
}

}  // namespace

struct GraphicSymbols::Canvas {
  ChafaPtr<ChafaCanvas> canvas;
  int columns = 0;
  int rows = 0;
};

GraphicSymbols::GraphicSymbols(SymbolLook look) : look_(look) {}
GraphicSymbols::~GraphicSymbols() = default;

Picture GraphicSymbols::compose(const Console& console, const GraphicFrame& frame, TerminalSize size) {
  Picture picture = graphicBackdrop(console, size);
  const BlockArea area = blockAreaOf(size);
  if (frame.width == 0 || area.rows <= 0 || area.columns <= 0) return picture;
  if (!canvas_ || canvas_->columns != area.columns || canvas_->rows != area.rows) {
    const ChafaPtr<ChafaSymbolMap> symbols(chafa_symbol_map_new());
    chafa_symbol_map_add_by_tags(symbols.get(),
                                 look_.legacySymbols ? static_cast<ChafaSymbolTags>(COMMON_SYMBOLS | LEGACY_SYMBOLS) : COMMON_SYMBOLS);
    const ChafaPtr<ChafaCanvasConfig> config(chafa_canvas_config_new());
    chafa_canvas_config_set_geometry(config.get(), area.columns, area.rows);
    chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
    chafa_canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_TRUECOLOR);
    // A cell's two colours are the medians of its pixels on either side of the symbol's shape:
    // colours of the picture itself, where averages would blur stars and thin lines into the sky.
    chafa_canvas_config_set_color_extractor(config.get(), CHAFA_COLOR_EXTRACTOR_MEDIAN);
    chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
    // Its contrast stretch looks at the whole picture: a prompt written would change every cell.
    chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
    // Half of chafa's search: a picture of 80 x 25 cells in about 6 ms on one core, where the
    // whole search takes twenty times that for little a student would see.
    chafa_canvas_config_set_work_factor(config.get(), 0.5f);
    canvas_ = std::make_unique<Canvas>(Canvas{ChafaPtr<ChafaCanvas>(chafa_canvas_new(config.get())), area.columns, area.rows});
  }
  // Chafa scales the picture to the cells itself, better than a nearest pixel would: thin lines
  // and single stars stay.
  std::vector<std::uint8_t> rgba(frame.pixels.size() * 4);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    const Rgb colour = PC_COLOURS[frame.pixels[i] & 15];
    rgba[4 * i] = colour.r;
    rgba[4 * i + 1] = colour.g;
    rgba[4 * i + 2] = colour.b;
    rgba[4 * i + 3] = 0xFF;
  }
  ChafaCanvas* canvas = canvas_->canvas.get();
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), frame.width, frame.height, frame.width * 4);
  for (int row = 0; row < area.rows; ++row)
    for (int column = 0; column < area.columns; ++column) {
      gint foreground = -1, background = -1;
      chafa_canvas_get_raw_colors_at(canvas, column, row, &foreground, &background);
      const Rgb paper = colourOf(background, look_.depth, colourOf(foreground, look_.depth, Rgb{}));
      picture.at(area.top + row, area.left + column) =
          PictureCell{static_cast<char32_t>(chafa_canvas_get_char_at(canvas, column, row)),
                      CellLook{colourOf(foreground, look_.depth, paper), paper}};
    }
  layGraphicText(picture, console, area);
  return picture;
}

}  // namespace ks
