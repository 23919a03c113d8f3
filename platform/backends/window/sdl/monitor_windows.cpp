#include "platform/backends/window/sdl/monitor_windows.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/console/cell_look.h"
#include "platform/backends/window/sdl/pc_keys.h"

namespace ks::monitor {
namespace {

constexpr int WINDOW_GAP = 16;     // between the two monitors
constexpr int TITLE_ALLOWANCE = 48;  // the window manager's title bar and frame
constexpr std::uint8_t MONO_FITTED = 1, COLOUR_FITTED = 2;

int index(Adapter adapter) { return adapter == Adapter::Mono ? 0 : 1; }

std::string sdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

}  // namespace

// A window shows its own pixels: a surface SDL hands to the desktop as it is, which the monitor
// paints itself. A turn of the blink paints the cursor's cell and hands the desktop just that,
// not a whole frame through a renderer (on a desktop without a graphics card a software OpenGL
// that costs milliseconds a frame).
struct MonitorWindows::Display {
  Adapter adapter;
  SDL_Window* window = nullptr;
  ScreenState screen;
  GraphicsState graphics;
  std::array<std::uint8_t, CRT_REGISTERS> crt{};
  RgbImage picture;
  std::vector<PictureArea> drawn;  // what the last drawing of the picture changed
  BlinkPhase drawnPhase;
  bool changed = true;
  SDL_Point shownSize{0, 0};  // the window's size when it was last painted whole
  Placement at;
  std::vector<int> sourceLine;  // for each line of the picture as shown, its scan line

  explicit Display(Adapter a) : adapter(a) { screen.adapter = a; }
  ~Display() {
    if (window) SDL_DestroyWindow(window);
  }
  int shownWidth() const { return adapter == Adapter::Mono ? MONO_WIDTH : COLOUR_SHOWN_WIDTH; }
  int shownHeight() const { return adapter == Adapter::Mono ? MONO_HEIGHT : COLOUR_SHOWN_HEIGHT; }
  bool blinking() const { return blinks(screen, adapter == Adapter::Colour && graphics.mode != TEXT_MODE); }
  // Around the picture the colour monitor shows its border; at the window's edge as well.
  Rgb surround() const {
    if (adapter == Adapter::Mono || picture.pixels.empty()) return MONO_BLACK;
    return picture.at(0, 0);
  }
  bool wholeDrawn() const {
    return drawn.size() == 1 && drawn.front() == PictureArea{0, 0, picture.width, picture.height};
  }
  // The picture's place in a window of this size, and which scan line each line shown
  // repeats: the middle of each line shown samples the picture (4:3 on the colour monitor).
  void place(int width, int height) {
    shownSize = {width, height};
    at = placePicture(width, height, shownWidth(), shownHeight());
    sourceLine.resize(static_cast<std::size_t>(at.rect.h));
    const std::int64_t lines = picture.height, shown = at.rect.h;
    for (std::int64_t line = 0; line < shown; ++line)
      sourceLine[static_cast<std::size_t>(line)] = static_cast<int>((2 * line + 1) * lines / (2 * shown));
  }
};

namespace {

// Writes the picture's colours in a window surface's own pixel format.
class SurfacePainter {
 public:
  explicit SurfacePainter(SDL_Surface* surface) : surface_(surface), bytes_(surface->format->BytesPerPixel) {
    if (SDL_MUSTLOCK(surface_)) locked_ = SDL_LockSurface(surface_) == 0;
  }
  ~SurfacePainter() {
    if (locked_) SDL_UnlockSurface(surface_);
  }
  SurfacePainter(const SurfacePainter&) = delete;
  SurfacePainter& operator=(const SurfacePainter&) = delete;

  Uint32 map(Rgb colour) {
    if (colour != last_ || !mapped_) {
      last_ = colour;
      lastValue_ = SDL_MapRGB(surface_->format, colour.r, colour.g, colour.b);
      mapped_ = true;
    }
    return lastValue_;
  }

  // The picture's `area` at its place in the window; the window's parts painted go to `painted`.
  // `sourceLine` gives, for each line of the picture as shown, the picture's line it repeats.
  void paint(const RgbImage& picture, const Placement& at, const std::vector<int>& sourceLine, const PictureArea& area,
             std::vector<SDL_Rect>& painted) {
    const int widen = at.rect.w / picture.width;
    const int left = std::max(at.rect.x + area.x * widen, 0);
    const int right = std::min(at.rect.x + (area.x + area.w) * widen, surface_->w);
    const auto firstShown = [&sourceLine](int line) {
      return static_cast<int>(std::lower_bound(sourceLine.begin(), sourceLine.end(), line) - sourceLine.begin());
    };
    const int top = std::max(at.rect.y + firstShown(area.y), 0);
    const int bottom = std::min(at.rect.y + firstShown(area.y + area.h), surface_->h);
    if (right <= left || bottom <= top) return;
    auto* pixels = static_cast<Uint8*>(surface_->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(right - left) * bytes_;
    int lastSource = -1;
    for (int y = top; y < bottom; ++y) {
      Uint8* row = pixels + static_cast<std::ptrdiff_t>(y) * surface_->pitch + static_cast<std::ptrdiff_t>(left) * bytes_;
      const int source = sourceLine[static_cast<std::size_t>(y - at.rect.y)];
      if (source == lastSource) {  // a scan line shown on more lines than one
        std::memcpy(row, row - surface_->pitch, rowBytes);
        continue;
      }
      lastSource = source;
      Uint8* out = row;
      for (int x = left; x < right; ++x, out += bytes_) put(out, map(picture.at((x - at.rect.x) / widen, source)));
    }
    painted.push_back({left, top, right - left, bottom - top});
  }

 private:
  void put(Uint8* out, Uint32 value) const {
    if (bytes_ == 4) {
      std::memcpy(out, &value, 4);
      return;
    }
    const auto* from = reinterpret_cast<const Uint8*>(&value);
    if constexpr (std::endian::native == std::endian::big) from += 4 - bytes_;
    std::memcpy(out, from, bytes_);
  }

  SDL_Surface* surface_;
  int bytes_;
  bool locked_ = false;
  bool mapped_ = false;
  Rgb last_{};
  Uint32 lastValue_ = 0;
};

}  // namespace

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
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL would otherwise go on without a desktop in its offscreen driver, with windows nobody
  // sees; those drivers are taken only when SDL_VIDEODRIVER asks for them (the tests do).
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool askedFor = asked && *asked;
  std::string named;  // the desktops the environment names, for the message
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(variable)) named += std::string(named.empty() ? "" : ", ") + variable + "=" + value;
  const bool x11 = std::getenv("DISPLAY") != nullptr, wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
  const std::string noDesktop = std::string(NO_DESKTOP) + " to show the windows on: ";
  if (!askedFor && !x11 && !wayland) throw std::runtime_error(noDesktop + "neither DISPLAY nor WAYLAND_DISPLAY is set");
  // Only the desktop named is tried, so that a missing one says nothing of its own on the terminal.
  if (!askedFor && x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(noDesktop + "the desktop of " + named + " cannot be reached (" + SDL_GetError() + ")");
  const std::string chosen = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!askedFor && (chosen == "offscreen" || chosen == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(noDesktop + "the desktop of " + named + " cannot be reached");
  }
  // Where the desktop takes a window's pixels as they are (X11 through shared memory), they
  // go to it so, not through a renderer SDL would otherwise put between; elsewhere SDL's choice.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "x11" || driver == "offscreen") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

MonitorWindows::~MonitorWindows() {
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
  const bool both = wanted == (MONO_FITTED | COLOUR_FITTED);
  const int totalWidth = (both ? MONO_WIDTH + WINDOW_GAP : 0) + COLOUR_SHOWN_WIDTH;
  const int height = both || (wanted & COLOUR_FITTED) ? COLOUR_SHOWN_HEIGHT : MONO_HEIGHT;
  const int width = wanted == MONO_FITTED ? MONO_WIDTH : totalWidth;
  const int scale = std::max(1, std::min(desk.w / width, (desk.h - TITLE_ALLOWANCE) / height));
  int x = desk.x + std::max(0, (desk.w - width * scale) / 2);
  const int y = desk.y + std::max(TITLE_ALLOWANCE / 2, (desk.h - height * scale) / 2);
  for (const Adapter adapter : {Adapter::Mono, Adapter::Colour}) {
    const std::uint8_t bit = adapter == Adapter::Mono ? MONO_FITTED : COLOUR_FITTED;
    if (!(wanted & bit)) continue;
    auto& slot = displays_[index(adapter)];
    if (!slot) {
      slot = std::make_unique<Display>(adapter);
      open(*slot, x, y, scale);
    }
    x += (slot->shownWidth() + WINDOW_GAP) * scale;
  }
  fitted_ |= wanted;
}

void MonitorWindows::open(Display& display, int x, int y, int scale) {
  const bool mono = display.adapter == Adapter::Mono;
  display.window = SDL_CreateWindow(mono ? "Monochrome display" : "Colour display", x, y, display.shownWidth() * scale,
                                    display.shownHeight() * scale, SDL_WINDOW_RESIZABLE);
  if (!display.window) throw std::runtime_error(sdlError("cannot open a window"));
  SDL_SetWindowMinimumSize(display.window, display.shownWidth(), display.shownHeight());
  if (!SDL_GetWindowSurface(display.window)) throw std::runtime_error(sdlError("cannot draw in a window"));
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
    // The display the program turns to comes to the front, with the keyboard.
    if (active->adapter != inUse_) {
      inUse_ = active->adapter;
      if (Display* display = displayOf(active->adapter)) SDL_RaiseWindow(display->window);
    }
    if (Display* display = displayOf(Adapter::Colour); display && display->crt != active->crt) {
      display->crt = active->crt;
      display->changed = true;
    }
  }
}

void MonitorWindows::render(Display& display, BlinkPhase phase) {
  const bool blinkingOnly = !display.changed;
  display.drawn.clear();
  if (display.adapter == Adapter::Mono)
    drawMonochrome(display.screen, phosphor_, phase, display.picture, blinkingOnly, &display.drawn);
  else
    drawColour(display.screen, display.graphics, display.crt, phase, display.picture, blinkingOnly, &display.drawn);
  display.drawnPhase = phase;
  display.changed = false;
}

void MonitorWindows::show(Display& display, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(display.window);
  if (!surface || display.picture.pixels.empty()) return;
  if (surface->w != display.shownSize.x || surface->h != display.shownSize.y) {
    display.place(surface->w, surface->h);
    whole = true;
  }
  std::vector<SDL_Rect> painted;
  {
    SurfacePainter painter(surface);
    if (whole) {
      SDL_FillRect(surface, nullptr, painter.map(display.surround()));
      painter.paint(display.picture, display.at, display.sourceLine, {0, 0, display.picture.width, display.picture.height},
                    painted);
    } else {
      for (const PictureArea& area : display.drawn) painter.paint(display.picture, display.at, display.sourceLine, area, painted);
    }
  }
  if (whole)
    SDL_UpdateWindowSurface(display.window);
  else if (!painted.empty())
    SDL_UpdateWindowSurfaceRects(display.window, painted.data(), static_cast<int>(painted.size()));
}

void MonitorWindows::draw(std::uint64_t milliseconds) {
  const BlinkPhase phase = blinkPhaseAt(milliseconds);
  for (const auto& display : displays_) {
    if (!display) continue;
    if (display->changed || (display->blinking() && phase != display->drawnPhase)) {
      render(*display, phase);
      show(*display, display->wholeDrawn());
      continue;
    }
    // A window resized shows the picture again at the scale it now holds.
    int w = 0, h = 0;
    SDL_GetWindowSize(display->window, &w, &h);
    if (w != display->shownSize.x || h != display->shownSize.y) show(*display, true);
  }
}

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
        if (Display* display = displayOfWindow(event.window.windowID)) show(*display, true);
      }
      break;
    case SDL_KEYDOWN:
      if (auto key = pcKeyOf(event.key.keysym.sym, event.key.keysym.mod)) input.keys.push_back(std::move(*key));
      break;
    case SDL_TEXTINPUT:
      if (takesText(static_cast<Uint16>(SDL_GetModState())))
        for (const char c : pcTextOf(event.text.text)) input.keys.emplace_back(1, c);
      break;
    default: break;
  }
  return input;
}

std::optional<RgbImage> MonitorWindows::windowPixels(Adapter adapter) const {
  const Display* display = displayOf(adapter);
  if (!display) return std::nullopt;
  SDL_Surface* surface = SDL_GetWindowSurface(display->window);
  if (!surface) return std::nullopt;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return std::nullopt;
  RgbImage out(surface->w, surface->h);
  const int bytes = surface->format->BytesPerPixel;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Uint32 value = 0;
      auto* to = reinterpret_cast<Uint8*>(&value);
      if constexpr (std::endian::native == std::endian::big) to += 4 - bytes;
      std::memcpy(to, row + static_cast<std::ptrdiff_t>(x) * bytes, static_cast<std::size_t>(bytes));
      Rgb& pixel = out.at(x, y);
      SDL_GetRGB(value, surface->format, &pixel.r, &pixel.g, &pixel.b);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return out;
}

}  // namespace ks::monitor
