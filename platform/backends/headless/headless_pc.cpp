/*
 * Assembles a whole PC in one process: build() makes the devices in order of dependence and hands
 * them to one Pc, then the other methods feed keys in or read back the console and the recorders.
 * The machine folder comes first, since the configuration is loaded from it. tempHome_ is set only
 * for a folder made here, and it alone decides whether the folder is deleted.
 */
#include "platform/backends/headless/headless_pc.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/backends/headless/headless_screen.h"
#include "platform/backends/headless/key_script.h"

namespace ks {
namespace {


std::filesystem::path makeTemporaryHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-headless-XXXXXX").string();
  // mkdtemp writes the unique letters over the six X's in place, so the string must be writable
  // and afterwards holds the path of the new folder.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a machine folder");
  }
  return pattern;
}

}  // namespace

HeadlessPc::HeadlessPc() {
  tempHome_ = std::make_unique<std::filesystem::path>(makeTemporaryHome());
  config_.home = *tempHome_;
  try {
    build();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the folder has to be
    // removed here.
    removeTemporaryHome();
    throw;
  }
}

HeadlessPc::HeadlessPc(const std::filesystem::path& home) {
  config_.home = home;
  build();
}

std::unique_ptr<HeadlessPc> HeadlessPc::withMachineConf(std::string_view machineConf) {
  const std::filesystem::path home = makeTemporaryHome();
  try {
    {
      // The inner block closes the stream, and so flushes the text, before the constructor below
      // loads the configuration.
      std::ofstream conf(home / "machine.conf", std::ios::binary);
      conf.write(machineConf.data(), static_cast<std::streamsize>(machineConf.size()));
      if (!conf) throw std::runtime_error("cannot write machine.conf");
    }
    auto pc = std::make_unique<HeadlessPc>(home);
    // The constructor taking a path leaves tempHome_ empty, so ownership passes here; a failure
    // before that is cleaned up by the catch below.
    pc->tempHome_ = std::make_unique<std::filesystem::path>(home);
    return pc;
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    throw;
  }
}

HeadlessPc::~HeadlessPc() {
  // Everything that may hold a file of the machine folder goes before the folder does.
  pc_.reset();
  serial_.reset();
  starter_.reset();
  bios_.reset();
  dos_.reset();
  speaker_.reset();
  audio_.reset();
  screen_.reset();
  removeTemporaryHome();
}

void HeadlessPc::removeTemporaryHome() noexcept {
  if (!tempHome_) return;
  std::error_code ignored;
  // The error_code form reports a failed removal without throwing, as a noexcept function called
  // during cleanup needs.
  std::filesystem::remove_all(*tempHome_, ignored);
}

void HeadlessPc::build() {
  // A copy, because config_ is replaced below while the path is still needed for the bios folder.
  const std::filesystem::path home = config_.home;
  std::filesystem::create_directories(home / "A");
  std::filesystem::create_directories(home / "B");
  config_ = loadMachineConfig(home);

  screen_ = std::make_unique<HeadlessScreen>(clock_);
  auto audio = std::make_unique<RecordingAudioOut>();
  // audio_ knows the object only as an AudioOut, so the typed pointer is kept before the move to
  // reach the recorded tones and bells; the starter is handled the same way.
  recordingAudio_ = audio.get();
  audio_ = std::move(audio);
  auto starter = std::make_unique<RecordingStarter>();
  recordingStarter_ = starter.get();
  starter_ = std::move(starter);

  speaker_ = std::make_unique<Speaker>(clock_, *audio_);
  dos_ = std::make_unique<Dos>(config_.drives, config_.currentDrive);
  bios_ = std::make_unique<Bios>(home / "bios", config_);

  // The adapter in use is the one the equipment byte names, in the width it names, as the
  // programs left it; a machine just switched on starts on the display machine.conf gives.
  console_ = startingConsole(*bios_);

  serial_ = std::make_unique<HeadlessSerialPort>(clock_);
  pc_ = std::make_unique<Pc>(
      Pc{config_, console_, *screen_, clock_, *speaker_, *dos_, *bios_, *starter_, serial_.get(), &random_});
}

void HeadlessPc::keys(std::string_view script) { screen_->script().type(script); }

void HeadlessPc::keyAt(std::chrono::milliseconds when, std::string key) { screen_->script().typeAt(when, key); }

std::size_t HeadlessPc::keysLeft() const { return screen_->script().keysLeft(); }

std::string HeadlessPc::row(int row) const { return console_.rowText(row); }

std::string HeadlessPc::rowTrimmed(int row) const {
  std::string text = console_.rowText(row);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string HeadlessPc::text(int row, int column, int length) const {
  const std::string whole = console_.rowText(row);
  // Columns count from 1. One outside the row gives an empty string, and a length past the end is
  // cut: column 79, length 5 of an 80-character row gives 2 characters.
  if (column < 1 || column > static_cast<int>(whole.size())) return {};
  return whole.substr(column - 1, length);
}

std::uint8_t HeadlessPc::attribute(int row, int column) const { return console_.attributeAt(row, column); }

std::vector<std::string> HeadlessPc::screenDump() const {
  std::vector<std::string> rows;
  for (int r = 1; r <= SCREEN_ROWS; ++r) rows.push_back(rowTrimmed(r));
  return rows;
}

const std::vector<PlayedTone>& HeadlessPc::tones() const { return recordingAudio_->tones(); }

int HeadlessPc::bells() const { return recordingAudio_->bells(); }

const std::vector<std::filesystem::path>& HeadlessPc::starts() const { return recordingStarter_->starts(); }

}  // namespace ks
