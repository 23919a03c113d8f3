#include "platform/backends/host/real_pc.h"

#include <chrono>
#include <csignal>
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
#include "platform/backends/host/display_choice.h"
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

// A display with a speaker of its own plays the tones there, unless machine.conf sends the sound
// elsewhere; a program whose display is lost goes on with SDL audio of its own.
class DisplayAudioOut : public AudioOut {
 public:
  explicit DisplayAudioOut(Display& display) : display_(display), own_([&display] { display.ring(); }) {}
  void play(std::span<const Tone> tones, std::chrono::milliseconds start) override {
    if (!display_.sound(tones)) own_.play(tones, start);
  }
  void bell() override { display_.ring(); }
  bool hasDevice() const override { return display_.hasSpeaker() || own_.hasDevice(); }

 private:
  Display& display_;
  SdlAudioOut own_;
};

struct RunResult {
  int status = 0;
  std::optional<std::string> failure;
};

RunResult runOnPc(int (*program)(Pc&), const MachineConfig& config, Bios& bios) {
  Console console = startingConsole(bios);
  Dos dos(config.drives, config.currentDrive);

  const std::unique_ptr<Display> display = openDisplay(console, config);
  RealClock clock([&display] { display->present(); });
  clock.setSleeper([&display](std::chrono::milliseconds duration) { display->pause(duration); });
  // Without an audio device the beep is the display's bell.
  const std::unique_ptr<AudioOut> audio =
      display->hasSpeaker() && config.audio == AudioKind::Sdl
          ? std::make_unique<DisplayAudioOut>(*display)
          : makeAudioOut(config, [&display] { display->ring(); }, wavStartFor(bios.runState()));
  Speaker speaker(clock, *audio);
  ExecStarter starter([&display] { display->beforeStart(); });
  // The key pace of a demo comes from here: seeded from the clock, as RANDOMIZE TIMER did.
  SeededRandom random(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // COM1 when machine.conf names a device; the port opens when a program first uses it.
  std::unique_ptr<SerialPort> serial;
  if (!config.com1.empty()) serial = std::make_unique<TermiosSerialPort>(config.com1);
  Pc pc{config, console, *display, clock, speaker, dos, bios, starter, serial.get(), &random};
  try {
    return {program(pc), std::nullopt};
  } catch (const ProgramEnd& end) {
    return {end.status, std::nullopt};
  } catch (const DisplayGone& gone) {
    // The program ends for good: the next start is a fresh one.
    try {
      bios.setRunState(0);
    } catch (const std::exception&) {
    }
    return {STATUS_FAILED, gone.what()};
  } catch (const ProgramInterrupted&) {
    const int signal = display->interruptSignal();
    try {
      bios.setRunState(0);
    } catch (const std::exception& e) {
      return {STATUS_FAILED, std::string("cannot keep the run state: ") + e.what()};
    }
    return {128 + (signal != 0 ? signal : SIGINT), std::nullopt};
  }
}

}  // namespace

int runOnRealPc(int (*program)(Pc&)) {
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
    result = runOnPc(program, config, *bios);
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
