#pragma once
// Where a program's console is seen and its keys typed: a display. The terminal, the desktop
// windows of the monitor process (which is also how a classroom's browser page shows a student's
// PC: ks-web answers the programs as the monitor does) and the headless PC of the tests and tools
// each implement it. Which one a real program gets is machine.conf's `screen`, decided in one
// place (openDisplay, platform/backends/host); the programs never know which it is.
#include <chrono>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace ks {

// The display asked for cannot be had at the start (its monitor will not start, another program
// has it): the program goes on in the terminal, and says why.
class DisplayUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The display went away while the program ran (its monitor crashed or closed its window): any
// call of a display that can go away raises it, and the program goes on in the terminal.
class DisplayLost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The keys are the display's: a display is the keyboard in front of it too, and passes the
// keyboard's calls to the keys typed at it.
class Display : public Keyboard {
 public:
  // Brings what is seen up to date with the console (cheap when nothing changed).
  virtual void present() = 0;
  // A pause of the program's: the display may wake in it, to redraw after a resize or to end the
  // program for an interrupt.
  virtual void pause(std::chrono::milliseconds duration) = 0;
  // The bell, for a beep on a machine without audio.
  virtual void ring() = 0;
  // A display with a speaker of its own (the monitor's) plays the PC's tones there.
  virtual bool hasSpeaker() const { return false; }
  // The tones for that speaker; false when they were not played there.
  virtual bool sound(std::span<const Tone> tones) {
    (void)tones;
    return false;
  }
  // Just before another program replaces this one: the last picture is shown, the terminal is
  // given back.
  virtual void beforeStart() = 0;
  // The signal that asked the program to end (SIGINT, SIGTERM, SIGHUP), or 0.
  virtual int interruptSignal() const = 0;

  std::optional<std::string> poll() override { return keys().poll(); }
  std::optional<std::string> wait(std::optional<std::chrono::milliseconds> timeout) override {
    return keys().wait(timeout);
  }
  std::optional<std::string> waitWith(InputLine& line, std::optional<std::chrono::milliseconds> timeout) override {
    return keys().waitWith(line, timeout);
  }
  void flush() override { keys().flush(); }
  std::optional<std::string> takeTypedAhead() override { return keys().takeTypedAhead(); }

 protected:
  // The keys typed at this display.
  virtual Keyboard& keys() = 0;
};

}  // namespace ks
