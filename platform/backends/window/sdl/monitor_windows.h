#pragma once
// The monitors on the desktop: an SDL window for each display fitted, side by side, each showing
// its display's last picture at the largest whole scale its window holds. The display not in use
// keeps what it last held, as a real monitor does. Keys typed in either window and the closing
// of a window come back from handle().
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/window/monitor_protocol.h"
#include "platform/backends/window/display_picture.h"

namespace ks::monitor {

// Where a picture stands in a window: the largest whole scale that fits (at least 1), centred.
struct Placement {
  int scale = 1;
  SDL_Rect rect{};
};
Placement placePicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// What an event asks of the monitor.
struct WindowInput {
  std::vector<std::string> keys;  // PC keys typed
  bool closed = false;            // a window was closed: the monitor ends
};

class MonitorWindows {
 public:
  // Starts SDL's video; throws std::runtime_error with SDL's reason when there is no desktop.
  MonitorWindows();
  ~MonitorWindows();
  MonitorWindows(const MonitorWindows&) = delete;
  MonitorWindows& operator=(const MonitorWindows&) = delete;

  // The windows of the displays fitted (bit 0 monochrome, bit 1 colour): those open stay as
  // they are; a new one opens beside them.
  void fit(std::uint8_t displays, Phosphor phosphor);
  // A program's screen, graphics or adapter state; a program turning to the other display
  // brings that display's window to the front.
  void update(const Message& message);
  // Draws what changed (or blinked) by the time `milliseconds`, and shows it.
  void draw(std::uint64_t milliseconds);
  // How long until a picture blinks; none when nothing on the screens blinks.
  std::optional<std::uint64_t> untilBlink(std::uint64_t milliseconds) const;
  WindowInput handle(const SDL_Event& event);

  // What a display's window shows now, as the window's pixels (none without that window).
  std::optional<RgbImage> windowPixels(Adapter adapter) const;
  SDL_Window* window(Adapter adapter) const;

 private:
  struct Display;
  Display* displayOf(Adapter adapter) const;
  Display* displayOfWindow(std::uint32_t windowId) const;
  void open(Display& display, int x, int y, int scale);
  void render(Display& display, BlinkPhase phase);
  // Hands the window its picture: whole (with what surrounds it), or the parts just drawn.
  void show(Display& display, bool whole);

  std::array<std::unique_ptr<Display>, 2> displays_;  // monochrome, colour
  Phosphor phosphor_ = Phosphor::Green;
  std::uint8_t fitted_ = 0;
  std::optional<Adapter> inUse_;  // the adapter the program last said it uses
};

}  // namespace ks::monitor
