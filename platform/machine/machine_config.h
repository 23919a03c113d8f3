#pragma once
// The fixed facts of the PC, read from <KESTRUNE_HOME>/machine.conf.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace ks {

enum class Displays { Mono, Colour, Both };
enum class AudioKind { Sdl, Wav, None };
// How a terminal shows the colour adapter's graphic modes: the best image protocol the terminal
// says it has, else cells of symbols (auto), or always sixel, kitty's graphics protocol, iTerm2's
// inline images, cells of symbols, or half blocks.
enum class TerminalGraphics { Auto, Sixel, Kitty, Iterm, Symbols, Blocks };
enum class ScreenKind { Terminal, Window };
enum class MonoPhosphor { Green, Amber, White };

struct MachineConfig {
  std::filesystem::path home;                  // the machine folder
  char currentDrive = 'A';
  std::map<char, std::filesystem::path> drives; // A-Z: the folder of each (a missing folder is a drive not ready)
  Displays displays = Displays::Both;
  int disketteDrives = 2;
  int hardDisks = 0;
  int memoryKb = 640;
  std::uint8_t model = 0xFF;
  std::string com1;                             // empty: no serial port
  std::string secondTerminal;                   // empty: none
  AudioKind audio = AudioKind::Sdl;
  std::filesystem::path wavPath;                // audio = wav:PATH
  TerminalGraphics graphics = TerminalGraphics::Auto;
  Adapter initialDisplay = Adapter::Mono;       // mono when fitted, else colour
  ScreenKind screen = ScreenKind::Terminal;     // window: the monitor process's desktop windows
  MonoPhosphor monoPhosphor = MonoPhosphor::Green;
  char chainDrive = 0;                          // the drive of the course-chain file; 0: the lesson drive
};

// A machine.conf or bios that cannot be used: malformed (the message names the file and the line,
// one line of the message for each mistake of the file)
// or unreadable (it names the file and the reason). The programs report it before they take the
// screen. Bytes of the file quoted in the message have their control characters escaped.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// KESTRUNE_HOME, or ~/.local/share/kestrune.
std::filesystem::path defaultMachineHome();
// The bytes of a file of the machine folder, nothing when it does not exist; a file that exists
// but cannot be read (a folder, a device, no permission, a read error) raises ConfigError.
std::optional<std::string> readMachineFile(const std::filesystem::path& file);
// Reads machine.conf (a missing file gives the defaults) and finds the drive folders.
MachineConfig loadMachineConfig(const std::filesystem::path& home);
// The machine a machine.conf of this text describes; errors name <home>/machine.conf and the line.
MachineConfig parseMachineConfig(std::string_view text, const std::filesystem::path& home);

}  // namespace ks
