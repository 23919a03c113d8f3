/*
 * A pause moves the clock the scripted keys also use, so it takes no real time.
 */
#include "platform/backends/headless/headless_screen.h"

#include "platform/backends/headless/headless_pc.h"

namespace ks {

HeadlessScreen::HeadlessScreen(VirtualClock& clock) : clock_(clock), keys_(clock) {}

void HeadlessScreen::pause(std::chrono::milliseconds duration) { clock_.advance(duration); }

}  // namespace ks
