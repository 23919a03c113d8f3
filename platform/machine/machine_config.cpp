/*
 * Turns the text of machine.conf into a MachineConfig and reports its mistakes as a ConfigError.
 * loadMachineConfig reads the file through readMachineFile, hands the text to parseMachineConfig,
 * then lets one environment variable override the screen. The parser starts from defaults under
 * the machine folder and passes each line to applyLine, which handles the drive folders itself and
 * looks other keys up in a table of small setter functions. A setter either stores its value or
 * returns the wording of what it accepts, and applyLine turns that wording into an error with file
 * and line. The parser gathers these errors and throws them together at the end.
 */
#include "platform/machine/machine_config.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/escape_controls.h"

namespace ks {
namespace {

constexpr std::string_view CONFIG_FILE = "machine.conf";

// Strips the carriage return too, so a file with CR LF line ends reads the same as one with LF
// alone. The result is a view into the caller's text, valid while that text lives.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The displays `screen` (and KESTRUNE_SCREEN) can name, in either case.
using ScreenWord = std::pair<std::string_view, ScreenKind>;
constexpr ScreenWord SCREEN_WORDS[] = {{"terminal", ScreenKind::Terminal}, {"window", ScreenKind::Window}};

std::optional<ScreenKind> screenNamed(std::string_view word) {
  const std::string folded = asciiLowered(word);
  for (const auto& [name, screen] : SCREEN_WORDS)
    if (folded == name) return screen;
  return std::nullopt;
}

// An empty HOME counts as unset; then the password database is asked, and the root folder is the
// last resort.
std::filesystem::path userHome() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
  return "/";
}

// A folder as the owner writes it: ~/ is their home, a relative one lies in the machine folder.
std::filesystem::path folderPath(std::string_view value, const std::filesystem::path& home) {
  if (value == "~") return userHome();
  // Only the owner's own home is expanded: "~bob/x" falls through and becomes a folder named
  // "~bob" inside the machine folder.
  if (value.substr(0, 2) == "~/") return userHome() / value.substr(2);
  std::filesystem::path path(value);
  return path.is_absolute() ? path : home / path;
}

// Takes "c", "C" or "c:" and gives 'C'. An empty text, a lone colon or anything longer gives
// nothing.
std::optional<char> driveLetter(std::string_view text) {
  if (text.size() == 2 && text[1] == ':') text.remove_suffix(1);
  if (text.size() != 1) return std::nullopt;
  const char letter = asciiUpper(text[0]);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return letter;
}

// The whole text must be the number: "12x" stops before the end and is refused, as are an empty
// text, a value too big for int and one outside low to high.
std::optional<int> number(std::string_view text, int low, int high, int base = 10) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// "FD", "0xFD" and "FDh" all give 253. One marker at most is taken off, so "0xFDh" leaves three
// characters and is refused, and a bare "0x" or "h" leaves none.
std::optional<int> hexByte(std::string_view text) {
  std::string value = asciiLowered(text);
  std::string_view digits(value);
  if (digits.substr(0, 2) == "0x") digits.remove_prefix(2);
  else if (!digits.empty() && digits.back() == 'h') digits.remove_suffix(1);
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  return number(digits, 0, 255, 16);
}

// What a setter works on. The value is a view into the text being parsed, so a setter that keeps
// it must copy it; config and initialDisplayLine refer to the parser's own variables and are
// written through.
struct Setting {
  MachineConfig& config;
  std::string_view value;
  int line;
  int& initialDisplayLine;
};

// Each returns the values it takes when the value is not one of them, nothing when all is well.
using Apply = std::optional<std::string> (*)(Setting&);

struct Key {
  std::string_view name;
  Apply apply;
};

// A key whose value is a drive letter, with or without its colon.
template <char MachineConfig::*drive>
std::optional<std::string> driveKey(Setting& s) {
  // The member to fill is a template argument, not a captured one, so each instance is a plain
  // function that fits the table's function pointer.
  auto letter = driveLetter(s.value);
  if (!letter) return "a drive letter A to Z";
  s.config.*drive = *letter;
  return std::nullopt;
}

// A new key needs just an entry here. The lambdas must stay without captures to convert to Apply;
// whatever they need comes in through Setting.
constexpr Key KEYS[] = {
    {"current_drive", driveKey<&MachineConfig::currentDrive>},
    {"displays",
     [](Setting& s) -> std::optional<std::string> {
       std::string v = asciiLowered(s.value);
       if (v == "mono") s.config.displays = Displays::Mono;
       else if (v == "colour") s.config.displays = Displays::Colour;
       else if (v == "both") s.config.displays = Displays::Both;
       else return "mono, colour or both";
       return std::nullopt;
     }},
    {"initial_display",
     [](Setting& s) -> std::optional<std::string> {
       std::string v = asciiLowered(s.value);
       if (v == "mono") s.config.initialDisplay = Adapter::Mono;
       else if (v == "colour") s.config.initialDisplay = Adapter::Colour;
       else return "mono or colour";
       // Kept for the check after the last line, which needs to know that the key was given and
       // where to point its message.
       s.initialDisplayLine = s.line;
       return std::nullopt;
     }},
    {"diskette_drives",
     [](Setting& s) -> std::optional<std::string> {
       // The equipment byte holds the drives less one in two bits, so four is the most it can
       // carry: 4 is stored as 3 in bits 6-7.
       auto n = number(s.value, 1, 4);
       if (!n) return "a number from 1 to 4";
       s.config.disketteDrives = *n;
       return std::nullopt;
     }},
    {"hard_disks",
     [](Setting& s) -> std::optional<std::string> {
       // The BIOS area keeps this count in a single byte, hence the top of 255.
       auto n = number(s.value, 0, 255);
       if (!n) return "a number from 0 to 255";
       s.config.hardDisks = *n;
       return std::nullopt;
     }},
    {"memory_kb",
     [](Setting& s) -> std::optional<std::string> {
       auto n = number(s.value, 16, 640);
       if (!n) return "a number from 16 to 640";
       s.config.memoryKb = *n;
       return std::nullopt;
     }},
    {"model",
     [](Setting& s) -> std::optional<std::string> {
       auto n = hexByte(s.value);
       if (!n) return "a hexadecimal byte such as FF or FD";
       s.config.model = static_cast<std::uint8_t>(*n);
       return std::nullopt;
     }},
    {"com1",
     [](Setting& s) -> std::optional<std::string> {
       // A path without a folder is in the machine folder, where the player simulator links it.
       s.config.com1 = s.value.empty() ? std::string() : folderPath(s.value, s.config.home).string();
       return std::nullopt;
     }},
    {"second_terminal",
     [](Setting& s) -> std::optional<std::string> {
       s.config.secondTerminal = std::string(s.value);
       return std::nullopt;
     }},
    {"graphics",
     [](Setting& s) -> std::optional<std::string> {
       const std::string v = asciiLowered(s.value);
       if (v == "auto") s.config.graphics = TerminalGraphics::Auto;
       else if (v == "sixel") s.config.graphics = TerminalGraphics::Sixel;
       else if (v == "kitty") s.config.graphics = TerminalGraphics::Kitty;
       else if (v == "iterm") s.config.graphics = TerminalGraphics::Iterm;
       else if (v == "symbols") s.config.graphics = TerminalGraphics::Symbols;
       else if (v == "blocks") s.config.graphics = TerminalGraphics::Blocks;
       else return "auto, sixel, kitty, iterm, symbols or blocks";
       return std::nullopt;
     }},
    {"audio",
     [](Setting& s) -> std::optional<std::string> {
       std::string v = asciiLowered(s.value);
       if (v == "sdl") s.config.audio = AudioKind::Sdl;
       else if (v == "none") s.config.audio = AudioKind::None;
       else if (v.substr(0, 4) == "wav:" && s.value.size() > 4) {
         // The prefix is matched in lower case, but the path is cut from the value as written, so
         // "WAV:Out.wav" keeps its capital O. The size test above refuses "wav:" with no path.
         s.config.audio = AudioKind::Wav;
         s.config.wavPath = folderPath(s.value.substr(4), s.config.home);
       } else {
         return "sdl, wav:PATH or none";
       }
       return std::nullopt;
     }},
    {"screen",
     [](Setting& s) -> std::optional<std::string> {
       const std::optional<ScreenKind> screen = screenNamed(s.value);
       if (!screen) return "terminal or window";
       s.config.screen = *screen;
       return std::nullopt;
     }},
    {"mono_phosphor",
     [](Setting& s) -> std::optional<std::string> {
       std::string v = asciiLowered(s.value);
       if (v == "green") s.config.monoPhosphor = MonoPhosphor::Green;
       else if (v == "amber") s.config.monoPhosphor = MonoPhosphor::Amber;
       else if (v == "white") s.config.monoPhosphor = MonoPhosphor::White;
       else return "green, amber or white";
       return std::nullopt;
     }},
    {"chain_drive", driveKey<&MachineConfig::chainDrive>},
};

// File text quoted in the message is escaped here, before messages are joined, so the line breaks
// put between them later survive.
[[noreturn]] void fail(const std::filesystem::path& file, int line, const std::string& message) {
  throw ConfigError(escapeControls(file.string() + ":" + std::to_string(line) + ": " + message));
}

[[noreturn]] void unreadable(const std::filesystem::path& file, const std::string& reason) {
  throw ConfigError(escapeControls(file.string() + ": cannot be read: " + reason));
}

// Owns an open descriptor and closes it on every way out, including the throws of unreadable.
// Copying is forbidden because two owners would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { ::close(fd_); }
  int get() const { return fd_; }

 private:
  int fd_;
};

void applyLine(MachineConfig& config, const std::filesystem::path& file, std::string_view text, int line, int& initialDisplayLine) {
  // The comment is cut before anything else, so a value cannot contain '#', even in a path. A line
  // left blank is skipped.
  text = trim(text.substr(0, text.find('#')));
  if (text.empty()) return;
  // The split is at the first '=', so a value may hold further ones.
  auto equals = text.find('=');
  if (equals == std::string_view::npos) fail(file, line, "expected key = value, found \"" + std::string(text) + "\"");
  std::string_view key = trim(text.substr(0, equals));
  std::string_view value = trim(text.substr(equals + 1));
  if (key.substr(0, 6) == "drive.") {
    auto letter = driveLetter(key.substr(6));
    // driveLetter would also take "A:", so the length test holds the key to "drive." and one
    // letter: 6 + 1 = 7. Either case of the letter names the same drive.
    if (!letter || key.size() != 7) fail(file, line, "unknown key \"" + std::string(key) + "\" (drive.A to drive.Z)");
    if (value.empty()) fail(file, line, "drive." + std::string(1, *letter) + " needs a folder");
    config.drives[*letter] = folderPath(value, config.home);
    return;
  }
  // Keys must match exactly, case included, unlike many of their values. A key given twice is
  // applied twice, and the later line wins.
  for (const Key& known : KEYS) {
    if (known.name != key) continue;
    Setting setting{config, value, line, initialDisplayLine};
    if (auto expected = known.apply(setting))
      fail(file, line, "bad value \"" + std::string(value) + "\" for " + std::string(key) + " (" + *expected + ")");
    return;
  }
  fail(file, line, "unknown key \"" + std::string(key) + "\"");
}

}  // namespace

std::filesystem::path defaultMachineHome() {
  if (const char* home = std::getenv("KESTRUNE_HOME"); home && *home) return home;
  return userHome() / ".local" / "share" / "kestrune";
}

MachineConfig parseMachineConfig(std::string_view text, const std::filesystem::path& home) {
  MachineConfig config;
  config.home = home;
  // Every drive starts as a folder of its own letter in the machine folder, such as home/C; a
  // drive.C line replaces it.
  for (char letter = 'A'; letter <= 'Z'; ++letter) config.drives[letter] = home / std::string(1, letter);
  const std::filesystem::path file = home / CONFIG_FILE;
  int initialDisplayLine = 0;
  // Every line is read, so that one report gives every mistake of the file.
  std::string mistakes;
  // Runs one step and turns its ConfigError into a line of the report, so that parsing goes on.
  // Other exceptions pass through.
  const auto noting = [&mistakes](auto&& step) {
    try {
      step();
    } catch (const ConfigError& error) {
      mistakes += (mistakes.empty() ? "" : "\n") + std::string(error.what());
    }
  };
  // Blank and comment lines count too, which keeps the numbers in messages true to the file. The
  // last line needs no line feed.
  for (int line = 1; !text.empty(); ++line) {
    const std::size_t end = text.find('\n');
    noting([&] { applyLine(config, file, text.substr(0, end), line, initialDisplayLine); });
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  // Settled after the last line because displays may stand below initial_display. Zero means no
  // valid initial_display was seen: the display is then colour if only colour is fitted, otherwise
  // monochrome, also when both are.
  if (initialDisplayLine == 0) {
    config.initialDisplay = config.displays == Displays::Colour ? Adapter::Colour : Adapter::Mono;
  } else if ((config.initialDisplay == Adapter::Mono && config.displays == Displays::Colour) ||
             (config.initialDisplay == Adapter::Colour && config.displays == Displays::Mono)) {
    noting([&] { fail(file, initialDisplayLine, "initial_display names a display that displays does not fit"); });
  }
  if (!mistakes.empty()) throw ConfigError(mistakes);
  return config;
}

std::optional<std::string> readMachineFile(const std::filesystem::path& file) {
  // Not blocking at the open: a pipe or a device in the file's place is refused, not waited on.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A missing file, or a path running through something that is not a folder, gives nothing, and
    // the caller falls back to its defaults. Other failures throw, so an unreadable file is not
    // mistaken for a missing one.
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    unreadable(file, std::strerror(errno));
  }
  const FileDescriptor opened(fd);
  struct stat status {};
  // The checks ask the open descriptor, not the path, so they describe the very file that is read
  // below.
  if (::fstat(fd, &status) != 0) unreadable(file, std::strerror(errno));
  if (S_ISDIR(status.st_mode)) unreadable(file, std::strerror(EISDIR));
  if (!S_ISREG(status.st_mode)) unreadable(file, "not a regular file");
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return bytes;
    if (got < 0) {
      // A signal interrupted the read before any byte came; it is simply tried again.
      if (errno == EINTR) continue;
      unreadable(file, std::strerror(errno));
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

MachineConfig loadMachineConfig(const std::filesystem::path& home) {
  const std::optional<std::string> text = readMachineFile(home / CONFIG_FILE);
  // A missing file parses as empty text, which gives the defaults. A file with mistakes throws
  // here, before the environment variable is looked at.
  MachineConfig config = parseMachineConfig(text ? *text : std::string_view{}, home);
  // KESTRUNE_SCREEN picks the screen for one sitting (make run SCREEN=window) without editing
  // the machine's file; anything but its two words leaves the file's choice.
  if (const char* word = std::getenv("KESTRUNE_SCREEN"); word) {
    if (const std::optional<ScreenKind> screen = screenNamed(word)) config.screen = *screen;
  }
  return config;
}

}  // namespace ks
