#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/error.h"
#include "platform/dos/file_replacement.h"
#include "platform/machine/bios.h"
#include "platform/pc.h"
#include "platform/speaker.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

// The data area of 256 bytes is followed by 18 CRT registers, so register n is at 256 + n.
constexpr std::size_t FILE_BYTES = 256 + 18;

class BiosFile : public ::testing::Test {
 protected:
  test::TempFolder home;
  std::filesystem::path file() const { return home / "bios"; }
  // Each call overwrites machine.conf, so a test can build several machines one after another in
  // the same folder. The empty default gives a machine with both adapters.
  MachineConfig config(std::string_view conf = "") {
    test::writeFile(home / "machine.conf", conf);
    return loadMachineConfig(home.path());
  }
  std::string kept() const { return test::readFile(file()); }
};

TEST_F(BiosFile, PowerOnIsZeroButWhatMachineConfSays) {
  struct Case {
    const char* conf;
    std::uint8_t equipment;
    int memory;
    std::uint8_t hardDisks;
  };
  // Bit 0 says that there are diskette drives, the top two bits hold their number less one, and
  // 0x30 holds the display. Two drives with monochrome give 0x01 + 0x40 + 0x30 = 0x71; four drives
  // with colour give 0x01 + 0xC0 + 0x20 = 0xE1.
  const Case cases[] = {
      {"", 0x71, 640, 0},                                           // two drives, monochrome
      {"diskette_drives = 1\ndisplays = colour\nhard_disks = 1\n", 0x21, 640, 1},
      {"diskette_drives = 4\ninitial_display = colour\nmemory_kb = 256\n", 0xE1, 256, 0},
  };
  for (const auto& c : cases) {
    MachineConfig machine = config(c.conf);
    Bios bios(file(), machine);
    EXPECT_EQ(bios.equipment(), c.equipment) << c.conf;
    EXPECT_EQ(bios.memoryKb(), c.memory) << c.conf;
    EXPECT_EQ(bios.hardDisks(), c.hardDisks) << c.conf;
    EXPECT_EQ(bios.runState(), 0) << c.conf;
    EXPECT_EQ(bios.crtRegisters(), (std::array<std::uint8_t, CRT_REGISTERS>{})) << c.conf;
    for (int offset = 0; offset < BIOS_AREA_BYTES; ++offset) {
      // The memory size is a 16-bit number and so takes two of the offsets that may differ from
      // zero.
      bool fixed = offset == BIOS_EQUIPMENT || offset == BIOS_MEMORY_SIZE || offset == BIOS_MEMORY_SIZE + 1 || offset == BIOS_HARD_DISKS;
      if (!fixed) {
        ASSERT_EQ(bios.byte(offset), 0) << offset;
      }
    }
  }
  EXPECT_FALSE(std::filesystem::exists(file()));  // nothing changed, nothing written
}

TEST_F(BiosFile, ModelAndVideoProbesFollowTheAdaptersFitted) {
  Bios both(file(), config());
  EXPECT_TRUE(both.colourMemoryAnswers());
  EXPECT_TRUE(both.monoMemoryAnswers());
  Bios colourOnly(file(), config("displays = colour\nmodel = FD\n"));
  EXPECT_TRUE(colourOnly.colourMemoryAnswers());
  EXPECT_FALSE(colourOnly.monoMemoryAnswers());
  EXPECT_EQ(colourOnly.model(), 0xFD);
  Bios monoOnly(file(), config("displays = mono\n"));
  EXPECT_FALSE(monoOnly.colourMemoryAnswers());
}

TEST_F(BiosFile, ChangesAreKeptInTheFileLayout) {
  Bios bios(file(), config());
  bios.setRunState(3);
  auto registers = bios.crtRegisters();
  registers[2] = 44;
  registers[7] = 28;
  bios.setCrtRegisters(registers);
  std::string bytes = kept();
  ASSERT_EQ(bytes.size(), FILE_BYTES);
  EXPECT_EQ(bytes[0xF0], 3);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[0x10]), 0x71);
  // 640 is 0x280, stored low byte first as 0x80 and 0x02. The cast is needed because a signed char
  // would make 0x80 negative.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[0x13]), 640 & 0xFF);
  EXPECT_EQ(bytes[0x14], 640 >> 8);
  EXPECT_EQ(bytes[256 + 2], 44);
  EXPECT_EQ(bytes[256 + 7], 28);
  // The file is kept by way of a new file put in its place, and no such new file may be left in
  // the folder afterwards.
  for (const auto& entry : std::filesystem::directory_iterator(home.path()))
    EXPECT_FALSE(FileReplacement::isNewFileOf(file(), entry.path().filename().string())) << entry.path();
  Bios next(file(), config());
  EXPECT_EQ(next.runState(), 3);
  EXPECT_EQ(next.crtRegisters(), registers);
}

TEST_F(BiosFile, FixedFactsComeFromMachineConfAtEveryStart) {
  // The kept bytes contradict machine.conf on purpose: 0x1234 KB of memory against 512 and nine
  // hard disks against one. Run state, display bits and registers have no such rival and must
  // survive.
  std::string bytes(FILE_BYTES, '\0');
  bytes[0xF0] = 2;
  bytes[0x10] = 0x10;                       // colour 40x25 in use, no diskette bits
  bytes[0x13] = 0x34;
  bytes[0x14] = 0x12;
  bytes[0x75] = 9;
  bytes[0x50] = 0x5A;                       // any other byte stays as kept
  bytes[256 + 2] = 45;
  test::writeFile(file(), bytes);
  Bios bios(file(), config("diskette_drives = 1\nhard_disks = 1\nmemory_kb = 512\n"));
  EXPECT_EQ(bios.runState(), 2);
  // The kept display bits 0x10 join 0x01 for one drive, whose number less one is 0.
  EXPECT_EQ(bios.equipment(), 0x11);        // display bits kept, one drive
  EXPECT_EQ(bios.memoryKb(), 512);
  EXPECT_EQ(bios.hardDisks(), 1);
  EXPECT_EQ(bios.byte(0x50), 0x5A);
  EXPECT_EQ(bios.crtRegisters()[2], 45);
}

TEST_F(BiosFile, KeptDisplayThatIsNoLongerFittedFallsBackToTheInitialOne) {
  std::string bytes(FILE_BYTES, '\0');
  // Monochrome was in use, but only the colour adapter is fitted now, so the bits become 0x20.
  bytes[0x10] = 0x30;
  test::writeFile(file(), bytes);
  EXPECT_EQ(Bios(file(), config("displays = colour\n")).equipment() & 0x30, 0x20);
}

TEST_F(BiosFile, DamagedFileIsAMachineJustSwitchedOn) {
  // The size alone decides: one byte too few or too many is enough to discard the content. The
  // filling of 3s would show up as run state 3 if it were taken.
  for (std::size_t size : {std::size_t{0}, std::size_t{10}, FILE_BYTES - 1, FILE_BYTES + 1, std::size_t{5000}}) {
    test::writeFile(file(), std::string(size, '\x03'));
    Bios bios(file(), config());
    EXPECT_EQ(bios.runState(), 0) << size;
    EXPECT_EQ(bios.equipment(), 0x71) << size;
  }
}

TEST_F(BiosFile, AFileThatCannotBeReadIsReportedNotTakenForPowerOn) {
  // A folder under that name exists but cannot be read as a file. Taking it for a missing file
  // would silently lose the kept state.
  std::filesystem::create_directory(file());
  try {
    Bios bios(file(), config());
    ADD_FAILURE() << "a folder in the place of bios was read";
  } catch (const ConfigError& error) {
    EXPECT_EQ(std::string(error.what()), file().string() + ": cannot be read: Is a directory");
  }
}

TEST_F(BiosFile, FailuresToKeepTheFileAreReported) {
  Bios bios(file(), config());
  // Offsets run from 0 to 255, so 256 is the first one past the data area, although the file goes
  // on with the registers.
  EXPECT_THROW(bios.setByte(256, 1), SystemError);
  EXPECT_THROW(bios.setByte(-1, 1), SystemError);
  test::writeFile(home / "notafolder", "x");
  // The parent is a plain file, so nothing can be created below it and the write must fail.
  Bios lost(home / "notafolder" / "bios", config());
  EXPECT_THROW(lost.setRunState(1), SystemError);
  EXPECT_EQ(lost.runState(), 1);            // the running program still sees the new value
  Bios none({}, config());                  // a machine that keeps nothing
  none.setRunState(2);
  EXPECT_EQ(none.runState(), 2);
}

// Returns at once without a key even from a wait, so nothing here may loop until a key comes.
struct NoKeys : Keyboard {
  std::optional<std::string> poll() override { return std::nullopt; }
  std::optional<std::string> wait(std::optional<std::chrono::milliseconds>) override { return std::nullopt; }
  void flush() override {}
};
struct StillClock : Clock {
  std::chrono::milliseconds timeOfDay() override { return {}; }
  CalendarDate today() override { return {}; }
  std::chrono::milliseconds steady() override { return {}; }
  void sleep(std::chrono::milliseconds) override {}
};
struct Silence : AudioOut {
  void play(std::span<const Tone>, std::chrono::milliseconds) override {}
};
struct NoStarts : ProgramStarter {
  void start(const std::filesystem::path&, const ProgramEnvironment&) override {}
};

// The order of the members matters: each is built from those above it, speaker from clock and
// silence, dos and bios from machine, and pc from all of them.
class PcBios : public BiosFile {
 protected:
  MachineConfig machine = config();
  Console console;
  NoKeys keyboard;
  StillClock clock;
  Silence silence;
  Speaker speaker{clock, silence};
  Dos dos{machine.drives, machine.currentDrive};
  Bios bios{file(), machine};
  NoStarts starter;
  Pc pc{machine, console, keyboard, clock, speaker, dos, bios, starter};
};

TEST_F(PcBios, EquipmentDisplayBitsSelectTheAdapter) {
  struct Case {
    std::uint8_t value;
    Adapter adapter;
  };
  // Only 0x30 in the display bits selects mono. 0x11 has 0x10 and 0x61 has 0x20, both colour, and
  // 0x41 has neither bit, which counts as colour too.
  const Case cases[] = {{0x11, Adapter::Colour}, {0x71, Adapter::Mono}, {0x61, Adapter::Colour}, {0x41, Adapter::Colour}};
  for (const auto& c : cases) {
    pc.setEquipment(c.value);
    EXPECT_EQ(console.activeAdapter(), c.adapter) << int(c.value);
    EXPECT_EQ(static_cast<std::uint8_t>(kept()[0x10]), c.value);
  }
}

TEST_F(PcBios, CrtRegistersReachTheConsoleAndTheFile) {
  pc.writeCrtRegister(2, 44);
  pc.writeCrtRegister(7, 28);
  // Registers are numbered 0 to 17. The write must be ignored, and the file size checked below
  // shows that it did not add a byte.
  pc.writeCrtRegister(18, 99);  // no such register
  EXPECT_EQ(console.crtRegister(2), 44);
  EXPECT_EQ(console.crtRegister(7), 28);
  std::string bytes = kept();
  ASSERT_EQ(bytes.size(), FILE_BYTES);
  EXPECT_EQ(bytes[256 + 2], 44);
  EXPECT_EQ(bytes[256 + 7], 28);
  // A second Bios reads the file while the first is still alive, so the value was stored at the
  // write and not at the end.
  EXPECT_EQ(Bios(file(), machine).crtRegisters()[7], 28);
}

}  // namespace
}  // namespace ks
