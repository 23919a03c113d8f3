#include "platform/backends/terminal/terminal_main.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio_out.h"
#include "platform/audio/sdl_audio_out.h"
#include "platform/backends/serial/termios_serial_port.h"
#include "platform/backends/terminal/screen_host.h"
#include "platform/dos/exec_starter.h"
#include "platform/escape_controls.h"
#include "platform/machine/bios.h"
#include "platform/machine/machine_config.h"
#include "platform/program_end.h"
#include "platform/real_clock.h"
#include "platform/speaker.h"
#include "platform/machine/equipment.h"

namespace ks {
namespace {

constexpr int STATUS_BAD_CONFIG = 2;
constexpr int STATUS_FAILED = 1;
// The adapter the equipment byte names, in the width it names, as the BIOS sets it up.
Adapter startingAdapter(const Bios& bios) { return startingDisplay(bios.equipment()).adapter; }

void selectStartingAdapter(Console& console, const Bios& bios) {
  console.setCrtRegisters(bios.crtRegisters());
  const StartingDisplay start = startingDisplay(bios.equipment());
  console.selectAdapter(start.adapter);
  if (start.adapter == Adapter::Colour) console.setWidth(start.width);
}

// In the windows the speaker is the monitor's, unless machine.conf sends the sound elsewhere;
// a program that falls back to the terminal goes on with SDL audio of its own.
class HostAudioOut : public AudioOut {
 public:
  explicit HostAudioOut(ScreenHost& host) : host_(host), own_([&host] { host.ring(); }) {}
  void play(std::span<const Tone> tones, std::chrono::milliseconds start) override {
    if (!host_.soundInWindow(tones)) own_.play(tones, start);
  }
  void bell() override { host_.ring(); }
  bool hasDevice() const override { return host_.inWindow() || own_.hasDevice(); }

 private:
  ScreenHost& host_;
  SdlAudioOut own_;
};

struct RunResult {
  int status = 0;
  std::optional<std::string> failure;
};

RunResult runOnTerminal(int (*program)(Pc&), const MachineConfig& config, Bios& bios) {
  // The key line of a program started on the colour display is not drawn on the monochrome one.
  Console console(startingAdapter(bios));
  selectStartingAdapter(console, bios);
  Dos dos(config.drives, config.currentDrive);

  ScreenHost host(console, config);
  RealClock clock([&host] { host.present(); });
  clock.setSleeper([&host](std::chrono::milliseconds duration) { host.sleep(duration); });
  // Without an audio device the beep is the terminal's bell.
  const std::unique_ptr<AudioOut> audio =
      config.screen == ScreenKind::Window && config.audio == AudioKind::Sdl
          ? std::make_unique<HostAudioOut>(host)
          : makeAudioOut(config, [&host] { host.ring(); }, wavStartFor(bios.runState()));
  Speaker speaker(clock, *audio);
  ExecStarter starter([&host] { host.beforeStart(); });
  // The key pace of a demo comes from here: seeded from the clock, as RANDOMIZE TIMER did.
  SeededRandom random(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // COM1 when machine.conf names a device; the port opens when a program first uses it.
  std::unique_ptr<SerialPort> serial;
  if (!config.com1.empty()) serial = std::make_unique<TermiosSerialPort>(config.com1);
  Pc pc{config, console, host, clock, speaker, dos, bios, starter, serial.get(), &random};
  try {
    return {program(pc), std::nullopt};
  } catch (const ProgramEnd& end) {
    return {end.status, std::nullopt};
  } catch (const MonitorGone& gone) {
    // The program ends for good: the next start is a fresh one.
    try {
      bios.setRunState(0);
    } catch (const std::exception&) {
    }
    return {STATUS_FAILED, gone.what()};
  } catch (const ProgramInterrupted&) {
    const int signal = host.interruptSignal();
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
    // One line for each mistake of the file.
    std::string_view lines = e.what();
    for (std::size_t end; (end = lines.find('\n')) != std::string_view::npos; lines.remove_prefix(end + 1))
      std::fprintf(stderr, "%s\n", escapeControls(lines.substr(0, end)).c_str());
    std::fprintf(stderr, "%s\n", escapeControls(lines).c_str());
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
  if (result.failure) std::fprintf(stderr, "%s\n", escapeControls(*result.failure).c_str());
  return result.status;
}

}  // namespace ks
