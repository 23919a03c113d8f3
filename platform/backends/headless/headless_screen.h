#pragma once
// The display of the headless PC: nothing is drawn (a test reads the console back cell by cell),
// the keys are the script's, a pause is the virtual clock's and a beep is heard by the speaker's
// recording.
#include <chrono>

#include "platform/backends/headless/scripted_keyboard.h"
#include "platform/display.h"

namespace ks {

class HeadlessScreen : public Display {
 public:
  explicit HeadlessScreen(VirtualClock& clock);

  ScriptedKeyboard& script() { return keys_; }

  void present() override {}
  void pause(std::chrono::milliseconds duration) override;
  void ring() override {}
  void beforeStart() override {}
  int interruptSignal() const override { return 0; }

 private:
  Keyboard& keys() override { return keys_; }

  VirtualClock& clock_;
  ScriptedKeyboard keys_;
};

}  // namespace ks
