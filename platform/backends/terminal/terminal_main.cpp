#include "platform/backends/terminal/terminal_main.h"

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio_out.h"
#include "platform/backends/serial/termios_serial_port.h"
#include "platform/backends/terminal/terminal_capabilities.h"
#include "platform/backends/terminal/terminal_display.h"
#include "platform/backends/terminal/terminal_keyboard.h"
#include "platform/backends/terminal/terminal_session.h"
#include "platform/dos/exec_starter.h"
#include "platform/escape_controls.h"
#include "platform/machine/bios.h"
#include "platform/machine/machine_config.h"
#include "platform/program_end.h"
#include "platform/real_clock.h"
#include "platform/speaker.h"

namespace ks {
namespace {

constexpr int STATUS_BAD_CONFIG = 2;
constexpr int STATUS_FAILED = 1;
constexpr std::uint8_t DISPLAY_BITS = 0x30;
constexpr std::uint8_t COLOUR_40_BITS = 0x10;
constexpr std::uint8_t MONO_BITS = 0x30;

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The adapter the equipment byte names, in the width it names, as the BIOS sets it up.
void selectStartingAdapter(Console& console, const Bios& bios) {
  console.setCrtRegisters(bios.crtRegisters());
  const std::uint8_t bits = bios.equipment() & DISPLAY_BITS;
  if (bits == MONO_BITS) {
    console.selectAdapter(Adapter::Mono);
    return;
  }
  console.selectAdapter(Adapter::Colour);
  console.setWidth(bits == COLOUR_40_BITS ? 40 : 80);
}

// The second terminal if machine.conf names one; a device that cannot be opened is reported and
// the program goes on with one terminal, as a PC goes on with its second monitor switched off.
int secondTerminalOf(const MachineConfig& config) {
  if (config.secondTerminal.empty()) return -1;
  try {
    return openSecondTerminal(config.secondTerminal);
  } catch (const std::runtime_error& e) {
    std::cerr << escapeControls(e.what()) << '\n';
    return -1;
  }
}

// Sixel images where the terminal draws them (or machine.conf says so), else block cells.
GraphicsLook graphicsLookOf(const MachineConfig& config, TerminalSession& session) {
  GraphicsLook look;
  if (config.graphics == TerminalGraphics::Blocks) return look;
  const TerminalCapabilities capabilities = askTerminal(session);
  look.sixel = config.graphics == TerminalGraphics::Sixel || capabilities.sixel;
  const TerminalSize cells = session.size();
  if (capabilities.cellPixels) {
    look.cell = capabilities.cellPixels;
    look.cellExact = true;
  } else if (capabilities.windowPixels && cells.columns > 0 && cells.rows > 0) {
    look.cell = PixelSize{capabilities.windowPixels->width / cells.columns, capabilities.windowPixels->height / cells.rows};
  }
  return look;
}

struct RunResult {
  int status = 0;
  std::optional<std::string> failure;
};

RunResult runOnTerminal(int (*program)(Pc&), const MachineConfig& config, Bios& bios) {
  Console console;
  selectStartingAdapter(console, bios);
  Dos dos(config.drives, config.currentDrive);

  const std::string_view term = environment("TERM");
  TerminalSession session(secondTerminalOf(config), term == "linux");
  TerminalDisplay display(console, session, colourDepthFor(environment("COLORTERM"), term),
                          term == "linux" ? CursorShapes::LinuxConsole : CursorShapes::Decscusr,
                          graphicsLookOf(config, session));
  TerminalKeyboard keyboard(session, display);
  RealClock clock([&session, &display] {
    if (session.signals().interruptSignal() != 0) throw ProgramInterrupted{};
    display.present();
  });
  // A pause sleeps on the signals' wake-up pipe: an interrupt ends it at once, a resize redraws.
  clock.setSleeper([&session, &display](std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      pollfd wake{session.signals().wakeFd(), POLLIN, 0};
      if (::poll(&wake, 1, static_cast<int>(left.count())) <= 0) continue;
      session.signals().drainWake();
      if (session.signals().interruptSignal() != 0) throw ProgramInterrupted{};
      display.present();
    }
  });
  // Without an audio device the beep is the terminal's bell.
  const std::unique_ptr<AudioOut> audio =
      makeAudioOut(config, [&display] { display.ring(); }, wavStartFor(bios.runState()));
  Speaker speaker(clock, *audio);
  ExecStarter starter([&session] { session.giveBack(); });
  // The key pace of a demo comes from here: seeded from the clock, as RANDOMIZE TIMER did.
  SeededRandom random(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // COM1 when machine.conf names a device; the port opens when a program first uses it.
  std::unique_ptr<SerialPort> serial;
  if (!config.com1.empty()) serial = std::make_unique<TermiosSerialPort>(config.com1);
  Pc pc{config, console, keyboard, clock, speaker, dos, bios, starter, serial.get(), &random};
  try {
    return {program(pc), std::nullopt};
  } catch (const ProgramEnd& end) {
    return {end.status, std::nullopt};
  } catch (const ProgramInterrupted&) {
    const int signal = session.signals().interruptSignal();
    try {
      bios.setRunState(0);
    } catch (const std::exception& e) {
      return {STATUS_FAILED, std::string("cannot keep the run state: ") + e.what()};
    }
    return {128 + (signal != 0 ? signal : SIGINT), std::nullopt};
  }
}

}  // namespace

int runInTerminal(int (*program)(Pc&)) {
  // The machine folder's files are read before the terminal is taken, so that what is wrong with
  // them is said on the shell's own screen.
  MachineConfig config;
  std::unique_ptr<Bios> bios;
  try {
    config = loadMachineConfig(defaultMachineHome());
    bios = std::make_unique<Bios>(config.home / "bios", config);
  } catch (const ConfigError& e) {
    std::cerr << escapeControls(e.what()) << '\n';
    return STATUS_BAD_CONFIG;
  }
  // The session is over (the terminal given back) by the time anything is printed here.
  RunResult result;
  try {
    result = runOnTerminal(program, config, *bios);
  } catch (const std::exception& e) {
    result = {STATUS_FAILED, e.what()};
  } catch (const ProgramStarted& started) {
    result = {STATUS_FAILED, "a program start that did not replace this one: " + started.program.string()};
  } catch (...) {
    result = {STATUS_FAILED, "an unexpected error"};
  }
  if (result.failure) std::cerr << escapeControls(*result.failure) << '\n';
  return result.status;
}

}  // namespace ks
