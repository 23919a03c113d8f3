#pragma once
// The headless PC of the tests and tools: scripted keys, a virtual clock, the screen read back
// cell by cell, the tones recorded with their times, program starts recorded.
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/headless/recording_audio_out.h"
#include "platform/backends/headless/headless_screen.h"
#include "platform/backends/headless/headless_serial_port.h"
#include "platform/backends/headless/recording_starter.h"
#include "platform/pc.h"

namespace ks {

// Thrown when a program waits for a key and the script has none left: the scenario is over.
struct ScriptExhausted {};

class VirtualClock : public Clock {
 public:
  std::chrono::milliseconds timeOfDay() override;
  // The date turns over at midnight as the clock runs on.
  CalendarDate today() override;
  std::chrono::milliseconds steady() override { return now_; }
  void sleep(std::chrono::milliseconds duration) override { advance(duration); }
  // Sets the time of day (and keeps the steady count going).
  void setTime(int hour, int minute, int second, int millisecond = 0);
  void setDate(CalendarDate date);
  void advance(std::chrono::milliseconds duration) {
    if (duration.count() > 0) now_ += duration;
  }

 private:
  std::chrono::milliseconds now_{0};
  std::chrono::milliseconds midnightOffset_{12 * 3600 * 1000};  // starts at 12:00:00
  CalendarDate date_{1986, 9, 15};  // the date on the first day of the clock
};

class HeadlessPc {
 public:
  // A machine folder for the test: a new temporary one (removed at the end) unless given.
  // Drives A and B have folders; machine.conf is read when the folder has one.
  HeadlessPc();
  explicit HeadlessPc(const std::filesystem::path& home);
  // A new temporary machine folder whose machine.conf holds this text.
  static std::unique_ptr<HeadlessPc> withMachineConf(std::string_view machineConf);
  ~HeadlessPc();
  HeadlessPc(const HeadlessPc&) = delete;
  HeadlessPc& operator=(const HeadlessPc&) = delete;

  Pc& pc() { return *pc_; }
  const std::filesystem::path& home() const { return config_.home; }
  // The folder of a drive (machine.conf may put it anywhere).
  std::filesystem::path drive(char letter) const {
    const auto mapped = config_.drives.find(letter);
    return mapped != config_.drives.end() ? mapped->second : config_.home / std::string(1, letter);
  }
  MachineConfig& config() { return config_; }

  // Keys: plain text, one key a character, with named keys in braces: {Enter} {Esc} {Bksp}
  // {Tab} {F1}..{F10} {Home} {End} {PgUp} {PgDn} {Up} {Down} {Left} {Right} {Ins} {Del}.
  void keys(std::string_view script);
  // A key that arrives only after the clock has reached this steady time (for timed waits).
  void keyAt(std::chrono::milliseconds when, std::string key);
  std::size_t keysLeft() const;

  // The active adapter's screen; text is code page 437 as the console holds it.
  std::string row(int row) const;                       // the whole row, width() characters
  std::string rowTrimmed(int row) const;                // without trailing blanks
  std::string text(int row, int column, int length) const;
  std::uint8_t attribute(int row, int column) const;
  std::vector<std::string> screenDump() const;          // 25 trimmed rows, for failure messages
  const AdapterScreen& screen(Adapter adapter) const { return console_.screen(adapter); }

  VirtualClock& clock() { return clock_; }
  // RND of this PC: 0.5 unless a test sets another value.
  FixedRandom& random() { return random_; }
  const std::vector<PlayedTone>& tones() const;
  int bells() const;
  const std::vector<std::filesystem::path>& starts() const;
  // COM1, with the player's replies scripted and every byte sent recorded.
  HeadlessSerialPort& serial() { return *serial_; }
  // The speaker's output, to take the audio device away (setHasDevice(false)).
  RecordingAudioOut& audio() { return *recordingAudio_; }

 private:
  void build();
  void removeTemporaryHome() noexcept;

  std::unique_ptr<std::filesystem::path> tempHome_;
  MachineConfig config_;
  Console console_;
  VirtualClock clock_;
  FixedRandom random_;
  std::unique_ptr<HeadlessScreen> screen_;
  std::unique_ptr<AudioOut> audio_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<Bios> bios_;
  std::unique_ptr<ProgramStarter> starter_;
  std::unique_ptr<HeadlessSerialPort> serial_;
  std::unique_ptr<Pc> pc_;
  RecordingAudioOut* recordingAudio_ = nullptr;   // the audio_ and starter_ above
  RecordingStarter* recordingStarter_ = nullptr;
};

}  // namespace ks
