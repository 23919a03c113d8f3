/*
 * Drives the headless machine as a program would and checks what it leaves behind: files on its
 * drives, BIOS data, screen cells, tones and program starts. A machine built without a folder
 * makes its own and removes it when destroyed, while one built on another's home takes up the
 * state kept there. Tests that pass state between two machines therefore keep the first alive
 * while the second uses its folder. Keys come from a script, and running out of them is an
 * exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/backends/headless/headless_pc.h"
#include "platform/error.h"
#include "platform/program_end.h"
#include "tests/support/error_of.h"

namespace ks {
namespace {

TEST(HeadlessMachine, ATemporaryMachineFolderWithTwoDrivesGoesAwayAtTheEnd) {
  std::filesystem::path home;
  {
    HeadlessPc machine;
    // The path is copied out because the machine is gone by the time the folder is looked for.
    home = machine.home();
    EXPECT_TRUE(std::filesystem::is_directory(machine.drive('A')));
    EXPECT_TRUE(std::filesystem::is_directory(machine.drive('B')));
    machine.pc().dos.openOutput("B:NOTES.TXT")->close();
    EXPECT_TRUE(std::filesystem::exists(machine.drive('B') / "NOTES.TXT"));
  }
  EXPECT_FALSE(std::filesystem::exists(home));
}

TEST(HeadlessMachine, TheBiosDataIsKeptFromOneProgramToTheNext) {
  HeadlessPc first;
  first.pc().bios.setRunState(3);
  first.pc().console.writeCrtRegister(2, 41);
  // Console registers reach the next machine through the BIOS data, so the value written above is
  // handed over here before the second machine is built.
  first.pc().bios.setCrtRegisters(first.pc().console.crtRegisters());
  HeadlessPc second(first.home());
  EXPECT_EQ(second.pc().bios.runState(), 3);
  EXPECT_EQ(second.pc().console.crtRegister(2), 41);
}

// The next program starts where the last one left the equipment byte, as the real PC does: on
// that adapter, in that width, with BASIC's key line on that adapter only.
TEST(HeadlessMachine, AProgramStartsOnTheAdapterAndWidthTheEquipmentByteNames) {
  struct Case {
    std::uint8_t displayBits;
    Adapter adapter;
    int width;
  };
  for (const Case c : {Case{0x10, Adapter::Colour, 40}, Case{0x20, Adapter::Colour, 80}, Case{0x30, Adapter::Mono, 80}}) {
    HeadlessPc first;
    // Bits 4 and 5 select the display and the other bits keep their value: with equipment 0x41 and
    // displayBits 0x20 the result is 0x61.
    first.pc().setEquipment(static_cast<std::uint8_t>((first.pc().bios.equipment() & ~0x30) | c.displayBits));
    HeadlessPc next(first.home());
    const Console& console = next.pc().console;
    EXPECT_EQ(console.activeAdapter(), c.adapter) << int(c.displayBits);
    EXPECT_EQ(console.width(), c.width) << int(c.displayBits);
    EXPECT_EQ(next.screen(c.adapter).at(25, 1).ch, '1') << "the key line, " << int(c.displayBits);
    const Adapter other = c.adapter == Adapter::Mono ? Adapter::Colour : Adapter::Mono;
    EXPECT_EQ(next.screen(other).at(25, 1).ch, ' ') << "no key line on the other adapter, " << int(c.displayBits);
  }
}

TEST(HeadlessMachine, MachineConfSaysWhichDisplayIsInUseAtPowerOn) {
  const auto colour = HeadlessPc::withMachineConf("initial_display = colour\n");
  EXPECT_EQ(colour->pc().console.activeAdapter(), Adapter::Colour);
  // Either width is accepted here, since what must hold is that the console and the equipment byte
  // agree.
  const bool eighty = (colour->pc().bios.equipment() & 0x30) == 0x20;
  EXPECT_EQ(colour->pc().console.width(), eighty ? 80 : 40) << "the width the equipment byte names";
  const auto mono = HeadlessPc::withMachineConf("# both adapters\ndisplays = both\n");
  EXPECT_EQ(mono->pc().console.activeAdapter(), Adapter::Mono);
  EXPECT_THROW(HeadlessPc::withMachineConf("displays = three\n"), ConfigError);
}

TEST(HeadlessMachine, AProgramStartIsRecordedAndEndsTheRun) {
  HeadlessPc machine;
  // The temporary stream closes at the end of this statement, so the program file is complete
  // before the start is tried.
  std::ofstream(machine.drive('A') / "KSPLAY.EXE") << "program";
  try {
    machine.pc().startProgram("A:KSPLAY.EXE");
    FAIL() << "the run went on";
  } catch (const ProgramStarted& started) {
    EXPECT_EQ(started.program.filename(), "KSPLAY.EXE");
  }
  ASSERT_EQ(machine.starts().size(), 1u);
  EXPECT_EQ(machine.starts()[0].filename(), "KSPLAY.EXE");
  EXPECT_EQ(test::errorOf([&] { machine.pc().startProgram("A:KSREP.EXE"); }), ERR_FILE_NOT_FOUND);
}

TEST(HeadlessMachine, TheScreenReadsBackAsRowsOfText) {
  HeadlessPc machine;
  Console& console = machine.pc().console;
  console.setKeyLine(false);
  console.setColours(15, 1);
  console.locate(3, 5);
  console.print("Hello", LineEnd::Stay);
  EXPECT_EQ(machine.rowTrimmed(3), "    Hello");
  EXPECT_EQ(machine.row(3).size(), 80u);
  EXPECT_EQ(machine.text(3, 5, 3), "Hel");
  // Background 1 in the high four bits and foreground 15 in the low ones: 1 * 16 + 15 = 0x1F.
  EXPECT_EQ(machine.attribute(3, 5), 0x1F);
  EXPECT_EQ(machine.screenDump().size(), 25u);
  EXPECT_EQ(machine.screenDump()[2], "    Hello");
}

TEST(HeadlessMachine, KeysAndTonesOfAScenario) {
  HeadlessPc machine;
  machine.keys("n{Enter}");
  machine.keyAt(std::chrono::milliseconds{4000}, "{Esc}");
  EXPECT_EQ(machine.keysLeft(), 3u);
  Pc& pc = machine.pc();
  EXPECT_EQ(pc.keyboard.waitKey(), "n");
  pc.speaker.beep();
  EXPECT_EQ(pc.keyboard.waitKey(), "\r");
  EXPECT_EQ(pc.keyboard.wait(std::chrono::milliseconds{1000}), std::nullopt);
  EXPECT_EQ(pc.keyboard.waitKey(), "\x1b");
  // The Esc time counts from the start of the script; counted from the end of the one-second wait
  // it would give 5000 ms.
  EXPECT_EQ(machine.clock().steady(), std::chrono::milliseconds{4000});
  ASSERT_EQ(machine.tones().size(), 1u);
  EXPECT_EQ(machine.tones()[0].tone.frequency, 800);
  EXPECT_EQ(machine.tones()[0].start, std::chrono::milliseconds{0});
  EXPECT_THROW(pc.keyboard.waitKey(), ScriptExhausted);
}

}  // namespace
}  // namespace ks
