// Which display the front end comes up on: the six rules of start-up with the run-state cases,
// the messages left on the display being left, and the F3 display choice.
#include <gtest/gtest.h>

#include "frontend/displays.h"
#include "tests/frontend/support/front_end_machine.h"

namespace ks::test {
namespace {

// Nine comma-separated fields, then CR LF and the 0x1A end mark. They come in the same order as
// the front end's settings, so the tests below can read field 1 as the wanted display (1
// monochrome, 2 colour), fields 3 and 4 as the values for CRT registers 2 and 7, field 5 as the
// foreground, field 6 as the background, field 7 as the border and field 8 as the message column.
constexpr std::string_view COLOUR_VARS = "2,2,44,28,7,1,1,3,0\r\n\x1a";
const std::string OPENING_BOX_LINE = "\xBA             KESTRUNE              \xBA";
const std::string GOING = "Now we're going to the other display.";
const std::string TURNED_ON = "Please make sure that it's turned on!";
const std::string STOP = "Press F3 to stop!";
const std::string QUESTION = "Want to use the Zolmark monochrome? (Y/N)";

struct Start {
  std::string_view machineConf;
  std::string_view vars;
  // Zero never reaches setEquipmentDisplay, so such a case leaves the choice to the machine's own
  // configuration.
  std::uint8_t inUse;  // 0: as the machine starts
  std::uint8_t runState = 0;
};

// The display in use and the run state have to be in place before run, because start-up decides
// from them which display to come up on. With no keys the run stops at the first screen that
// waits, which is enough to inspect the opening screen.
FrontEndMachine started(const Start& s, std::string_view keys = "") {
  FrontEndMachine m(s.machineConf, s.vars);
  if (s.inUse != 0) m.setEquipmentDisplay(s.inUse);
  m.setRunState(s.runState);
  m.run(keys);
  return m;
}

TEST(ReconcileDisplays, MonochromeWantedAndInUseChangesNothing) {
  FrontEndMachine m = started({"", "1,1,44,28,3,0,0,22,1\r\n\x1a", MONO_IN_USE});
  EXPECT_EQ(m.pc().console.activeAdapter(), Adapter::Mono);
  EXPECT_EQ(m.from(12, 22), OPENING_BOX_LINE);
  // The highlight is the foreground plus 8, so a foreground of 3 shows as 11. The mono defaults
  // would give 15 here, so this also proves that the saved colours were kept.
  EXPECT_EQ(m.attribute(12, 22), makeAttribute(11, 0));
  EXPECT_EQ(m.vars(), "1,1,44,28,3,0,0,22,1\r\n\x1a");
}

// Registers 2 and 7 are given 45 and 27, not the 44 and 28 found in the other vars, so a pass
// means the position was taken from the saved line.
TEST(ReconcileDisplays, ColourWantedAndInUseGoesTo40ColumnsInItsColoursAndPosition) {
  FrontEndMachine m = started({"", "2,2,45,27,2,0,5,3,1\r\n\x1a", COLOUR_IN_USE});
  const Console& console = m.pc().console;
  EXPECT_EQ(console.activeAdapter(), Adapter::Colour);
  EXPECT_EQ(console.width(), 40);
  EXPECT_TRUE(console.screen().colourBurst);
  EXPECT_EQ(console.border(), 5);
  EXPECT_EQ(console.crtRegister(2), 45);
  EXPECT_EQ(console.crtRegister(7), 27);
  EXPECT_EQ(m.from(12, 3), OPENING_BOX_LINE);
  EXPECT_EQ(m.attribute(12, 3), makeAttribute(10, 0));
}

TEST(ReconcileDisplays, MonochromeWantedOnAColourOnlyMachineRunsTheColourSelectionAndSavesIt) {
  // This run gets no keys, so it stops with the question still on the screen. The second run
  // answers it and goes on to the opening screen.
  FrontEndMachine asked = started({"displays = colour\n", MONO_VARS, COLOUR_IN_USE});
  EXPECT_EQ(asked.from(6, 3), "Are you using a color display? (Y/N)");

  FrontEndMachine m = started({"displays = colour\n", MONO_VARS, COLOUR_IN_USE}, "n{Enter}");
  // Answering n leaves 1 in the second field and 0 as the background, while the border becomes 1
  // and the message column 3. The display field turns from 1 to 2, and that is what the next start
  // will read.
  EXPECT_EQ(m.vars(), "2,1,44,28,7,0,1,3,1\r\n\x1a");
  EXPECT_EQ(m.pc().console.width(), 40);
  EXPECT_EQ(m.pc().console.border(), 1);
  EXPECT_EQ(m.from(12, 3), OPENING_BOX_LINE);
}

// The vars already name the monochrome display, so there is nothing new to save. The cases show
// that only run state 0 announces the move.
TEST(ReconcileDisplays, MonochromeWantedWhileColourIsInUseSwitchesWithoutSaving) {
  struct Case {
    std::uint8_t runState;
    bool message;
    bool stop;
  } cases[] = {{0, true, true}, {1, false, false}, {2, false, false}, {3, false, false}};
  for (const Case& c : cases) {
    // A machine switched on with the colour display in use, at 80 columns.
    FrontEndMachine m = started({"initial_display = colour\n", "1,1,44,28,3,0,0,22,1\r\n\x1a", 0, c.runState});
    EXPECT_EQ(m.pc().console.activeAdapter(), Adapter::Mono) << int(c.runState);
    // The text starts at column 22, hence the 21 blanks: the message column comes from the
    // settings in force (field 8 is 22), not from the display being written to.
    EXPECT_EQ(m.rowOf(Adapter::Colour, 6), c.message ? std::string(21, ' ') + GOING : "") << int(c.runState);
    EXPECT_EQ(m.rowOf(Adapter::Colour, 7), "") << "only the colour display is announced as needing power";
    EXPECT_EQ(m.rowOf(Adapter::Colour, 9), c.stop ? std::string(21, ' ') + STOP : "") << int(c.runState);
    EXPECT_EQ(m.vars(), "1,1,44,28,3,0,0,22,1\r\n\x1a");
    // The monochrome defaults hold for the run.
    if (c.runState < 2) {
      // The saved foreground is 3, which would highlight as 11. Seeing 15 (7 + 8) shows that the
      // defaults replaced it in memory, although the vars line checked above still says 3. Run
      // states 2 and 3 come up on other screens, without this box.
      EXPECT_EQ(m.attribute(12, 22), makeAttribute(15, 0));
    }
  }
  FrontEndMachine tune = started({"initial_display = colour\n", MONO_VARS, 0, 0});
  // Only asks that something sounded in run state 0, not which tune it was.
  EXPECT_FALSE(tune.machine().tones().empty());
}

// The wanted display does not exist here, so the correction is written back. Otherwise the next
// start would meet the same mismatch.
TEST(ReconcileDisplays, ColourWantedOnAMonochromeOnlyMachineSavesTheMonochromeDefaults) {
  FrontEndMachine m = started({"displays = mono\n", "2,2,45,27,3,1,5,3,1\r\n\x1a", MONO_IN_USE});
  EXPECT_EQ(m.vars(), std::string(MONO_VARS));
  EXPECT_EQ(m.from(12, 22), OPENING_BOX_LINE);
  FrontEndMachine quiet = started({"displays = mono\n", COLOUR_VARS, MONO_IN_USE});
  // The last field is the music setting, and it survives the change: the line goes from
  // 2,2,44,28,7,1,1,3,0 to 1,1,44,28,7,0,0,22,0, still ending in 0.
  EXPECT_EQ(quiet.vars(), "1,1,44,28,7,0,0,22,0\r\n\x1a");
}

// Unlike the move to monochrome, this one is also announced in run state 1, though without the
// line about stopping it.
TEST(ReconcileDisplays, ColourWantedWhileMonochromeIsInUseLeavesTheNewsOnTheMonochromeDisplay) {
  struct Case {
    std::uint8_t runState;
    bool message;
    bool stop;
  } cases[] = {{0, true, true}, {1, true, false}, {2, false, false}, {3, false, false}};
  for (const Case& c : cases) {
    FrontEndMachine m = started({"", COLOUR_VARS, MONO_IN_USE, c.runState});
    const Console& console = m.pc().console;
    EXPECT_EQ(console.activeAdapter(), Adapter::Colour) << int(c.runState);
    // Two blanks, because the colour settings with message column 3 already apply while the news
    // is written on the monochrome display. In the F3 test below the same words start at column
    // 22, since the monochrome settings are still in force there.
    EXPECT_EQ(m.rowOf(Adapter::Mono, 6), c.message ? "  " + GOING : "") << int(c.runState);
    EXPECT_EQ(m.rowOf(Adapter::Mono, 7), c.message ? "  " + TURNED_ON : "") << int(c.runState);
    EXPECT_EQ(m.rowOf(Adapter::Mono, 9), c.stop ? "  " + STOP : "") << int(c.runState);
    EXPECT_EQ(console.width(), 40);
    EXPECT_EQ(console.border(), 1);
    if (c.runState < 2) {
      EXPECT_EQ(m.from(12, 3), OPENING_BOX_LINE);
      // Foreground 7 plus 8 on background 1, straight from COLOUR_VARS.
      EXPECT_EQ(m.attribute(12, 3), makeAttribute(15, 1));
    }
    EXPECT_EQ(m.vars(), std::string(COLOUR_VARS));
  }
}

// Either condition alone is enough to skip the question about the monochrome display, so row 4
// there has to stay empty.
TEST(ChooseDisplay, ColourOnlyOrModelFdGoesStraightToTheColourSelection) {
  for (std::string_view conf : {"displays = colour\n", "model = FD\n"}) {
    FrontEndMachine m = started({conf, COLOUR_VARS, COLOUR_IN_USE}, "{F3}");
    EXPECT_EQ(m.from(6, 3), "Are you using a color display? (Y/N)") << conf;
    EXPECT_EQ(m.rowOf(Adapter::Mono, 4), "") << conf;
  }
}

TEST(ChooseDisplay, AsksOnBothDisplaysStartingWithTheOneNotInUse) {
  FrontEndMachine m = started({"", MONO_VARS, MONO_IN_USE}, "{F3}");
  // The question is put on the colour display first, and the monochrome one has to be active again
  // afterwards, as the answer is awaited there.
  EXPECT_EQ(m.pc().console.activeAdapter(), Adapter::Mono);
  EXPECT_EQ(m.from(4, 22), QUESTION);
  // At 40 columns the question runs on into the next row.
  EXPECT_EQ(m.rowOf(Adapter::Colour, 4), "  " + QUESTION.substr(0, 38));
  // The question has 41 characters. From column 3 of a 40-column row 38 of them fit, so the last
  // three, "/N)", land at column 1 of row 5.
  EXPECT_EQ(m.rowOf(Adapter::Colour, 5), QUESTION.substr(38));

  // A key that is neither answer beeps once and leaves the question standing.
  FrontEndMachine again = started({"", MONO_VARS, MONO_IN_USE}, "{F3}x");
  EXPECT_EQ(again.beeps(), 1);
  EXPECT_EQ(again.from(4, 22), QUESTION);
}

TEST(ChooseDisplay, YesOnTheMonochromeDisplayKeepsItsDefaultsForTheRunUnsaved) {
  FrontEndMachine m = started({"", "1,1,44,28,3,0,0,22,1\r\n\x1a", MONO_IN_USE}, "{F3}y");
  EXPECT_EQ(m.pc().console.activeAdapter(), Adapter::Mono);
  EXPECT_EQ(m.from(12, 22), OPENING_BOX_LINE);
  // The file says foreground 3, yet the box is drawn with 15, so the defaults (7 + 8) are in use
  // for this run while the vars line below keeps its 3.
  EXPECT_EQ(m.attribute(12, 22), makeAttribute(15, 0));
  EXPECT_EQ(m.vars(), "1,1,44,28,3,0,0,22,1\r\n\x1a");
}

TEST(ChooseDisplay, NoOnTheMonochromeDisplayAnnouncesTheColourOneAndSavesTheSelection) {
  FrontEndMachine m = started({"", MONO_VARS, MONO_IN_USE}, "{F3}n");
  EXPECT_EQ(m.pc().console.activeAdapter(), Adapter::Colour);
  EXPECT_EQ(m.from(6, 3), "Are you using a color display? (Y/N)");
  EXPECT_EQ(m.rowOf(Adapter::Mono, 6), std::string(21, ' ') + GOING);
  EXPECT_EQ(m.rowOf(Adapter::Mono, 7), std::string(21, ' ') + TURNED_ON);

  // The first n turns down the monochrome display, the second answers the colour question, and
  // Enter finishes the selection. The vars are checked after that last step.
  FrontEndMachine saved = started({"", MONO_VARS, MONO_IN_USE}, "{F3}nn{Enter}");
  EXPECT_EQ(saved.vars(), "2,1,44,28,7,0,1,3,1\r\n\x1a");
  EXPECT_EQ(saved.from(12, 3), OPENING_BOX_LINE);
}

TEST(ChooseDisplay, YesOnTheColourDisplayGoesToTheMonochromeOneAndSavesItsDefaults) {
  FrontEndMachine m = started({"", COLOUR_VARS, COLOUR_IN_USE}, "{F3}");
  EXPECT_EQ(m.rowOf(Adapter::Mono, 4), std::string(21, ' ') + QUESTION);
  EXPECT_EQ(m.pc().console.activeAdapter(), Adapter::Colour);
  EXPECT_EQ(m.from(4, 3), QUESTION.substr(0, 38));
  EXPECT_TRUE(m.pc().console.screen().colourBurst);

  FrontEndMachine yes = started({"", COLOUR_VARS, COLOUR_IN_USE}, "{F3}y");
  EXPECT_EQ(yes.pc().console.activeAdapter(), Adapter::Mono);
  EXPECT_EQ(yes.rowOf(Adapter::Colour, 6), "  " + GOING);
  // Only a move to the colour display tells the user to check that it is turned on, so row 7 stays
  // empty here.
  EXPECT_EQ(yes.rowOf(Adapter::Colour, 7), "");
  EXPECT_EQ(yes.vars(), "1,1,44,28,7,0,0,22,0\r\n\x1a");
  EXPECT_EQ(yes.from(12, 22), OPENING_BOX_LINE);
}

// F3 is refused on the opening screen of a monochrome-only machine, so the routine is called
// directly. Start-up is skipped that way, and the settings and the display state it would have
// filled in are set by hand. The refusal is a single beep, after which the routine returns without
// waiting.
TEST(ChooseDisplay, NoOnAMonochromeOnlyMachineSaysSoAndSavesTheDefaults) {
  FrontEndMachine m("displays = mono\n", "1,1,44,28,3,0,0,22,1\r\n\x1a");
  FrontEnd frontEnd(m.pc());
  frontEnd.settings = {1, 1, 44, 28, 3, 0, 0, 22, 1};
  frontEnd.displays.displaysInstalled = 1;
  frontEnd.displays.currentAdapter = 1;
  EXPECT_FALSE(m.call(frontEnd, "n", chooseDisplay).waitingForKey);
  EXPECT_EQ(m.beeps(), 1);
  // Here the defaults are saved, whereas Yes on the monochrome display keeps them for the run
  // only.
  EXPECT_EQ(m.vars(), std::string(MONO_VARS));
}

}  // namespace
}  // namespace ks::test
