#include "platform/console/cell_look.h"

namespace ks {
namespace {

constexpr std::uint8_t BLINK_BIT = 0x80;

// The monochrome adapter knows only a few looks: black on the phosphor's grey when the
// background is white and the foreground black, nothing at all when both are black, and
// otherwise grey (bright with bit 3) on black, underlined when the foreground is blue.
CellLook monochromeLook(std::uint8_t attribute) {
  CellLook look{MONO_NORMAL, MONO_BLACK, (attribute & BLINK_BIT) != 0, false};
  const int shape = attribute & 0x77;
  if (shape == 0x70) {
    look.foreground = MONO_BLACK;
    look.background = MONO_NORMAL;
    return look;
  }
  if (shape == 0x00) {
    look.foreground = MONO_BLACK;
    return look;
  }
  if (attribute & 0x08) look.foreground = MONO_BRIGHT;
  look.underline = (attribute & 0x07) == 0x01;
  return look;
}

}  // namespace

CellLook lookOf(std::uint8_t attribute, ScreenLook look) {
  if (look == ScreenLook::Monochrome) return monochromeLook(attribute);
  Rgb foreground = PC_COLOURS[attribute & 0x0F];
  Rgb background = PC_COLOURS[(attribute >> 4) & 0x07];
  if (look == ScreenLook::Greys) {
    foreground = greyOf(foreground);
    background = greyOf(background);
  }
  return {foreground, background, (attribute & BLINK_BIT) != 0, false};
}

Rgb borderColour(int border, ScreenLook look) {
  if (look == ScreenLook::Monochrome) return MONO_BLACK;
  const Rgb colour = PC_COLOURS[border & 0x0F];
  return look == ScreenLook::Greys ? greyOf(colour) : colour;
}

ScreenLook screenLookOf(Adapter adapter, const AdapterScreen& screen) {
  if (adapter == Adapter::Mono) return ScreenLook::Monochrome;
  return screen.colourBurst ? ScreenLook::Colour : ScreenLook::Greys;
}

}  // namespace ks
