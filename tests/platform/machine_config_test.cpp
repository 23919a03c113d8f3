/*
 * Checks how machine.conf becomes a MachineConfig, and what is said when it cannot. The fixture
 * writes a text into a temporary home and loads it from there, so relative paths in the results
 * are compared against that home. Mistakes arrive as one ConfigError whose message is matched by
 * file, line and reason. The last test works without the fixture: it changes the process
 * environment to see where the home folder is looked for, then puts back the value it found.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/machine/machine_config.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

class MachineConf : public ::testing::Test {
 protected:
  test::TempFolder home;
  // Replaces the whole file on each call, so settings of an earlier load in the same test do not
  // carry over.
  MachineConfig load(std::string_view text) {
    test::writeFile(home / "machine.conf", text);
    return loadMachineConfig(home.path());
  }
  // An accepted text gives an empty string, so a comparison with an expected message fails instead
  // of passing unnoticed; exceptions of other types go through and fail the test.
  std::string errorOf(std::string_view text) {
    try {
      load(text);
    } catch (const ConfigError& error) {
      return error.what();
    }
    return "";
  }
  // Loads without writing machine.conf first, for the test that puts something other than a
  // regular file under that name.
  std::string errorOfLoading() {
    try {
      loadMachineConfig(home.path());
    } catch (const ConfigError& error) {
      return error.what();
    }
    return "";
  }
};

TEST_F(MachineConf, MissingFileGivesTheDefaults) {
  MachineConfig config = loadMachineConfig(home.path());
  EXPECT_EQ(config.home, home.path());
  EXPECT_EQ(config.currentDrive, 'A');
  EXPECT_EQ(config.drives.size(), 26u);
  EXPECT_EQ(config.drives.at('A'), home / "A");
  EXPECT_EQ(config.drives.at('Z'), home / "Z");
  EXPECT_EQ(config.displays, Displays::Both);
  EXPECT_EQ(config.initialDisplay, Adapter::Mono);
  EXPECT_EQ(config.disketteDrives, 2);
  EXPECT_EQ(config.hardDisks, 0);
  EXPECT_EQ(config.memoryKb, 640);
  EXPECT_EQ(config.model, 0xFF);
  EXPECT_EQ(config.com1, "");
  EXPECT_EQ(config.secondTerminal, "");
  EXPECT_EQ(config.audio, AudioKind::Sdl);
  EXPECT_EQ(config.chainDrive, 0);
}

TEST_F(MachineConf, EveryKeyIsRead) {
  MachineConfig config = load(
      "# a machine with one diskette drive and a hard disk\n"
      "current_drive = c\n"
      "drive.B = /srv/course   # the course folder\n"
      "drive.c = disk\n"
      "displays = colour\r\n"
      "diskette_drives = 1\n"
      "\n"
      "hard_disks=1\n"
      "   memory_kb   =   256\n"
      "model = FD\n"
      "com1 = /dev/ttyUSB0\n"
      "second_terminal = /dev/pts/7\n"
      "audio = wav:sound/out.wav\n"
      "chain_drive = a:\n");
  EXPECT_EQ(config.currentDrive, 'C');
  // An absolute path stands as written, while the relative one for drive C is placed under the
  // home; drive A is not mentioned in the text and keeps its default folder.
  EXPECT_EQ(config.drives.at('B'), "/srv/course");
  EXPECT_EQ(config.drives.at('C'), home / "disk");
  EXPECT_EQ(config.drives.at('A'), home / "A");
  EXPECT_EQ(config.displays, Displays::Colour);
  EXPECT_EQ(config.initialDisplay, Adapter::Colour);  // mono is not fitted
  EXPECT_EQ(config.disketteDrives, 1);
  EXPECT_EQ(config.hardDisks, 1);
  EXPECT_EQ(config.memoryKb, 256);
  EXPECT_EQ(config.model, 0xFD);
  EXPECT_EQ(config.com1, "/dev/ttyUSB0");
  EXPECT_EQ(config.secondTerminal, "/dev/pts/7");
  EXPECT_EQ(config.audio, AudioKind::Wav);
  EXPECT_EQ(config.wavPath, home / "sound/out.wav");
  EXPECT_EQ(config.chainDrive, 'A');
}

TEST_F(MachineConf, InitialDisplayAndAudioChoices) {
  EXPECT_EQ(load("initial_display = colour\n").initialDisplay, Adapter::Colour);
  EXPECT_EQ(load("displays = both\ninitial_display = MONO\n").initialDisplay, Adapter::Mono);
  EXPECT_EQ(load("audio = none\n").audio, AudioKind::None);
  EXPECT_EQ(load("model = 0xfc\n").model, 0xFC);
  // Empty stays empty: joined to the home, as the relative name below is, it would come out as the
  // home folder itself.
  EXPECT_EQ(load("com1 =\n").com1, "");
  EXPECT_EQ(load("com1 = COM1\n").com1, (home / "COM1").string());
  EXPECT_EQ(load("").graphics, TerminalGraphics::Auto);
  EXPECT_EQ(load("graphics = SIXEL\n").graphics, TerminalGraphics::Sixel);
  EXPECT_EQ(load("graphics = blocks\n").graphics, TerminalGraphics::Blocks);
  EXPECT_EQ(load("graphics = kitty\n").graphics, TerminalGraphics::Kitty);
  EXPECT_EQ(load("graphics = iTerm\n").graphics, TerminalGraphics::Iterm);
  EXPECT_EQ(load("graphics = Symbols\n").graphics, TerminalGraphics::Symbols);
}

TEST_F(MachineConf, MistakesNameTheFileAndTheLine) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"colour = 1\n", 1, "unknown key \"colour\""},
      {"# fine\n\nhard_disks = 256\n", 3, "hard_disks"},
      {"memory_kb = 15\n", 1, "memory_kb"},
      {"memory_kb = 64k\n", 1, "memory_kb"},
      {"diskette_drives = 0\n", 1, "diskette_drives"},
      {"model = XYZ\n", 1, "model"},
      {"displays = color\n", 1, "displays"},
      {"current_drive = AB\n", 1, "current_drive"},
      {"drive.1 = x\n", 1, "drive.1"},
      {"drive.BB = x\n", 1, "drive.BB"},
      {"drive.B =\n", 1, "drive.B"},
      {"audio = wav:\n", 1, "audio"},
      {"audio = loud\n", 1, "audio"},
      {"graphics = ascii\n", 1, "auto, sixel, kitty, iterm, symbols or blocks"},
      {"chain_drive = lesson\n", 1, "chain_drive"},
      {"displays = mono\njust some words\n", 2, "key = value"},
      {"displays = mono\ninitial_display = colour\n", 2, "initial_display"},
  };
  for (const auto& c : cases) {
    std::string message = errorOf(c.text);
    std::string where = (home / "machine.conf").string() + ":" + std::to_string(c.line) + ":";
    EXPECT_EQ(message.substr(0, where.size()), where) << c.text;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

TEST_F(MachineConf, EveryMistakeOfTheFileIsToldAtOnce) {
  const std::string file = (home / "machine.conf").string();
  EXPECT_EQ(errorOf("colour = 1\ndisplays = mono\nhard_disks = 256\n# fine\nmemory_kb = 640\ninitial_display = colour\n"),
            file + ":1: unknown key \"colour\"\n" + file +
                ":3: bad value \"256\" for hard_disks (a number from 0 to 255)\n" + file +
                ":6: initial_display names a display that displays does not fit");
}

// A machine.conf that is there but cannot be read is said with the reason, not taken for a
// missing one and not left to end the program in an uncaught stream error.
TEST_F(MachineConf, AFileThatCannotBeReadNamesTheFileAndTheReason) {
  const std::string file = (home / "machine.conf").string();
  std::filesystem::create_directory(home / "machine.conf");
  EXPECT_EQ(errorOfLoading(), file + ": cannot be read: Is a directory");
  std::filesystem::remove(home / "machine.conf");
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so a loader
  // that opened it before looking at its type could hang. The directory is removed first because
  // mkfifo fails on an existing name.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(errorOfLoading(), file + ": cannot be read: not a regular file");
}

TEST_F(MachineConf, BytesOfTheFileAreQuotedWithTheirControlCharactersEscaped) {
  const std::string message = errorOf("displays = \x1b[?1049h\x1b[?25l\x07\n");
  EXPECT_NE(message.find("bad value \"\\x1b[?1049h\\x1b[?25l\\x07\" for displays"), std::string::npos) << message;
  EXPECT_EQ(message.find('\x1b'), std::string::npos);
  // The literal is split because a hex escape takes in all hex digits that follow, and the 3 and 1
  // would be read as part of it.
  EXPECT_NE(errorOf("\x9b" "31m = 1\n").find("unknown key \"\\x9b31m\""), std::string::npos);
}

TEST(MachineHome, FromTheEnvironmentOrUnderTheUsersHome) {
  const char* saved = std::getenv("KESTRUNE_HOME");
  // Copied into a string because the pointer from getenv may no longer give the old value once
  // setenv changes the variable.
  std::optional<std::string> kept = saved ? std::optional<std::string>(saved) : std::nullopt;
  ::setenv("KESTRUNE_HOME", "/tmp/some-machine", 1);
  EXPECT_EQ(defaultMachineHome(), "/tmp/some-machine");
  ::unsetenv("KESTRUNE_HOME");
  const char* user = std::getenv("HOME");
  if (user) {
    EXPECT_EQ(defaultMachineHome(), std::filesystem::path(user) / ".local/share/kestrune");
  }
  if (kept) ::setenv("KESTRUNE_HOME", kept->c_str(), 1);
}

}  // namespace
}  // namespace ks
