/*
 * Keeps up to two SDL windows, one for each adapter, and shows in them the screens that messages
 * describe. fit opens the windows and has to come first, because update drops the state of an
 * adapter without one. update only stores state and marks the display changed; draw later renders
 * that state into an RGB picture, uploads it as a texture and shows it scaled. handle goes the
 * other way and turns SDL events into PC keys or a request to close.
 */
#include "tools/monitor/monitor_windows.h"

#include <algorithm>
#include <stdexcept>

#include "platform/console/cell_look.h"
#include "tools/monitor/pc_keys.h"

namespace ks::monitor {
namespace {

constexpr int WINDOW_GAP = 16;     // between the two monitors
constexpr int TITLE_ALLOWANCE = 48;  // the window manager's title bar and frame
// Bits of the mask that fit receives and fitted_ keeps.
constexpr std::uint8_t MONO_FITTED = 1, COLOUR_FITTED = 2;

// render hands the pixel array to SDL with a pitch of width * 3, so a padding byte in Rgb would
// skew the rows.
static_assert(sizeof(Rgb) == 3, "the pictures are uploaded as RGB24");

int index(Adapter adapter) { return adapter == Adapter::Mono ? 0 : 1; }

std::string sdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

}  // namespace

// One monitor: the SDL objects it owns, the state last received for it and the picture made from
// that state.
struct MonitorWindows::Display {
  Adapter adapter;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  ScreenState screen;
  GraphicsState graphics;
  std::array<std::uint8_t, CRT_REGISTERS> crt{};
  RgbImage picture;
  // The blink phase in the picture; draw renders a blinking screen again once the clock's phase
  // differs.
  BlinkPhase drawnPhase;
  bool changed = true;
  SDL_Point shownSize{0, 0};  // the window's size when it was last shown

  explicit Display(Adapter a) : adapter(a) { screen.adapter = a; }
  // The texture goes before the renderer and the renderer before its window, since each belongs to
  // the next. The null tests let a display be destroyed when open threw halfway.
  ~Display() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  int shownWidth() const { return adapter == Adapter::Mono ? MONO_WIDTH : COLOUR_SHOWN_WIDTH; }
  int shownHeight() const { return adapter == Adapter::Mono ? MONO_HEIGHT : COLOUR_SHOWN_HEIGHT; }
  bool blinking() const { return blinks(screen, adapter == Adapter::Colour && graphics.mode != TEXT_MODE); }
  // Around the picture the colour monitor shows its border; at the window's edge as well.
  Rgb surround() const {
    // Before the first render there is no corner pixel to take the border's colour from.
    if (adapter == Adapter::Mono || picture.pixels.empty()) return MONO_BLACK;
    return picture.at(0, 0);
  }
};

// Scales by whole numbers only and centres the result. A 640 x 480 picture in a 1500 x 1000 window
// gets scale 2, so 1280 x 960 at (110, 20). In a window smaller than the picture the scale stays 1
// and the offsets turn negative, which crops both sides alike.
Placement placePicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
  Placement p;
  p.scale = std::max(1, std::min(windowWidth / pictureWidth, windowHeight / pictureHeight));
  p.rect.w = pictureWidth * p.scale;
  p.rect.h = pictureHeight * p.scale;
  p.rect.x = (windowWidth - p.rect.w) / 2;
  p.rect.y = (windowHeight - p.rect.h) / 2;
  return p;
}

MonitorWindows::MonitorWindows() {
  // Dots stay sharp when the picture is scaled.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // SDL holds the screen saver off by default while its video runs.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw std::runtime_error(sdlError("no desktop"));
}

MonitorWindows::~MonitorWindows() {
  // The windows must go while the video subsystem still runs; left to the member destructors, they
  // would go after it had quit.
  for (auto& display : displays_) display.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

MonitorWindows::Display* MonitorWindows::displayOf(Adapter adapter) const { return displays_[index(adapter)].get(); }

MonitorWindows::Display* MonitorWindows::displayOfWindow(std::uint32_t windowId) const {
  for (const auto& display : displays_)
    if (display && SDL_GetWindowID(display->window) == windowId) return display.get();
  return nullptr;
}

SDL_Window* MonitorWindows::window(Adapter adapter) const {
  const Display* display = displayOf(adapter);
  return display ? display->window : nullptr;
}

// Opens the windows that displays asks for and that are not open yet. A bit that is cleared later
// closes nothing. A new phosphor only marks the monochrome display for drawing.
void MonitorWindows::fit(std::uint8_t displays, Phosphor phosphor) {
  if (phosphor != phosphor_) {
    phosphor_ = phosphor;
    if (Display* mono = displayOf(Adapter::Mono)) mono->changed = true;
  }
  const std::uint8_t wanted = displays & (MONO_FITTED | COLOUR_FITTED);
  if ((wanted & ~fitted_) == 0) return;
  // The new windows are placed as the pair would stand: the monochrome monitor on the left.
  SDL_Rect desk{0, 0, 1280, 1024};
  SDL_GetDisplayUsableBounds(0, &desk);
  // The sizes are those of everything wanted, not just of what is new, so a second monitor is
  // placed as if both were opened together.
  const bool both = wanted == (MONO_FITTED | COLOUR_FITTED);
  const int totalWidth = (both ? MONO_WIDTH + WINDOW_GAP : 0) + COLOUR_SHOWN_WIDTH;
  const int height = both || (wanted & COLOUR_FITTED) ? COLOUR_SHOWN_HEIGHT : MONO_HEIGHT;
  const int width = wanted == MONO_FITTED ? MONO_WIDTH : totalWidth;
  const int scale = std::max(1, std::min(desk.w / width, (desk.h - TITLE_ALLOWANCE) / height));
  int x = desk.x + std::max(0, (desk.w - width * scale) / 2);
  // At least 24 pixels stay free above the window for its title bar, even when the desk is too low
  // for the picture.
  const int y = desk.y + std::max(TITLE_ALLOWANCE / 2, (desk.h - height * scale) / 2);
  for (const Adapter adapter : {Adapter::Mono, Adapter::Colour}) {
    const std::uint8_t bit = adapter == Adapter::Mono ? MONO_FITTED : COLOUR_FITTED;
    if (!(wanted & bit)) continue;
    auto& slot = displays_[index(adapter)];
    if (!slot) {
      slot = std::make_unique<Display>(adapter);
      open(*slot, x, y, scale);
    }
    // Moves on past a monitor that was already open too, so that the colour window keeps its place
    // on the right.
    x += (slot->shownWidth() + WINDOW_GAP) * scale;
  }
  fitted_ |= wanted;
}

// Each handle is stored in the display as soon as it is made, so its destructor can free those
// made before a throw.
void MonitorWindows::open(Display& display, int x, int y, int scale) {
  const bool mono = display.adapter == Adapter::Mono;
  display.window = SDL_CreateWindow(mono ? "Monochrome display" : "Colour display", x, y, display.shownWidth() * scale,
                                    display.shownHeight() * scale, SDL_WINDOW_RESIZABLE);
  if (!display.window) throw std::runtime_error(sdlError("cannot open a window"));
  // The smallest size is the picture at scale 1, below which placePicture would crop it.
  SDL_SetWindowMinimumSize(display.window, display.shownWidth(), display.shownHeight());
  display.renderer = SDL_CreateRenderer(display.window, -1, 0);
  // Without a renderer of SDL's own choice, the software one is tried before giving up.
  if (!display.renderer) display.renderer = SDL_CreateRenderer(display.window, -1, SDL_RENDERER_SOFTWARE);
  if (!display.renderer) throw std::runtime_error(sdlError("cannot draw in a window"));
  // The colour texture has the size of the drawn picture, not the shown size that the window is
  // measured by; show stretches one to the other.
  const int w = mono ? MONO_WIDTH : COLOUR_WIDTH, h = mono ? MONO_HEIGHT : COLOUR_HEIGHT;
  display.texture = SDL_CreateTexture(display.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!display.texture) throw std::runtime_error(sdlError("cannot draw in a window"));
  display.changed = true;
}

void MonitorWindows::update(const Message& message) {
  if (const auto* screen = std::get_if<ScreenState>(&message)) {
    if (Display* display = displayOf(screen->adapter)) {
      display->screen = *screen;
      display->changed = true;
    }
  } else if (const auto* graphics = std::get_if<GraphicsState>(&message)) {
    if (Display* display = displayOf(Adapter::Colour)) {
      display->graphics = *graphics;
      display->changed = true;
    }
  } else if (const auto* active = std::get_if<ActiveState>(&message)) {
    // Only the CRT registers matter here, and comparing them first spares a redraw when the same
    // ones arrive again.
    if (Display* display = displayOf(Adapter::Colour); display && display->crt != active->crt) {
      display->crt = active->crt;
      display->changed = true;
    }
  }
}

void MonitorWindows::render(Display& display, BlinkPhase phase) {
  // With no new state only the blink phase has moved on, and the drawing functions are told so
  // along with the previous picture.
  const bool blinkingOnly = !display.changed;
  if (display.adapter == Adapter::Mono)
    drawMonochrome(display.screen, phosphor_, phase, display.picture, blinkingOnly);
  else
    drawColour(display.screen, display.graphics, display.crt, phase, display.picture, blinkingOnly);
  SDL_UpdateTexture(display.texture, nullptr, display.picture.pixels.data(), display.picture.width * 3);
  display.drawnPhase = phase;
  display.changed = false;
}

void MonitorWindows::show(Display& display) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(display.renderer, &w, &h);
  // Remembered so that draw can tell when the window has been resized since.
  display.shownSize = {w, h};
  const Placement at = placePicture(w, h, display.shownWidth(), display.shownHeight());
  const Rgb surround = display.surround();
  SDL_SetRenderDrawColor(display.renderer, surround.r, surround.g, surround.b, 255);
  SDL_RenderClear(display.renderer);
  SDL_RenderCopy(display.renderer, display.texture, nullptr, &at.rect);
  SDL_RenderPresent(display.renderer);
}

void MonitorWindows::draw(std::uint64_t milliseconds) {
  const BlinkPhase phase = blinkPhaseAt(milliseconds);
  for (const auto& display : displays_) {
    if (!display) continue;
    // A phase change alone redraws only a display that has something blinking.
    if (display->changed || (display->blinking() && phase != display->drawnPhase)) {
      render(*display, phase);
      show(*display);
      continue;
    }
    // A window resized shows the picture again at the scale it now holds.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(display->renderer, &w, &h);
    if (w != display->shownSize.x || h != display->shownSize.y) show(*display);
  }
}

// The time until draw next has a blink to show, or nothing when no display blinks. One blinking
// display settles it, because draw uses the same phase for both.
std::optional<std::uint64_t> MonitorWindows::untilBlink(std::uint64_t milliseconds) const {
  for (const auto& display : displays_)
    if (display && display->blinking()) return untilNextBlink(milliseconds);
  return std::nullopt;
}

WindowInput MonitorWindows::handle(const SDL_Event& event) {
  WindowInput input;
  switch (event.type) {
    case SDL_QUIT: input.closed = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        input.closed = true;
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Shows the existing texture again without rendering. Before the first render there is
        // none to show, and draw will see to it.
        if (Display* display = displayOfWindow(event.window.windowID); display && !display->picture.pixels.empty())
          show(*display);
      }
      break;
    case SDL_KEYDOWN:
      if (auto key = pcKeyOf(event.key.keysym.sym, event.key.keysym.mod)) input.keys.push_back(std::move(*key));
      break;
    case SDL_TEXTINPUT:
      // A text event carries no modifiers, so the current ones are asked for. Each character
      // becomes a key string of its own.
      if (takesText(static_cast<Uint16>(SDL_GetModState())))
        for (const char c : pcTextOf(event.text.text)) input.keys.emplace_back(1, c);
      break;
    default: break;
  }
  return input;
}

// Reads back the whole output of the window, the surround included; nothing is returned without a
// window or when the read fails.
std::optional<RgbImage> MonitorWindows::windowPixels(Adapter adapter) const {
  const Display* display = displayOf(adapter);
  if (!display) return std::nullopt;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(display->renderer, &w, &h);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w * h * 3));
  if (SDL_RenderReadPixels(display->renderer, nullptr, SDL_PIXELFORMAT_RGB24, bytes.data(), w * 3) != 0)
    return std::nullopt;
  RgbImage out(w, h);
  // The rows are packed without gaps, so pixel 2 takes bytes 6, 7 and 8.
  for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = {bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]};
  return out;
}

}  // namespace ks::monitor
