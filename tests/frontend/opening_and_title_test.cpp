// The opening screen and the presenter title screen at both widths, with their keys and the
// music switch.
#include <gtest/gtest.h>

#include "frontend/banner.h"
#include "frontend/screens.h"
#include "platform/speaker.h"
#include "tests/frontend/support/front_end_machine.h"

namespace ks::test {
namespace {

constexpr std::string_view COLOUR_VARS = "2,2,44,28,7,1,1,3,0\r\n\x1a";

// A machine showing the front end at 80 columns (monochrome) or 40 (colour, colour in use).
FrontEndMachine machineAt(int columns, std::string_view machineConf = "") {
  // The monochrome case needs neither vars nor a display set, as the machine's defaults already
  // give it.
  if (columns == 80) return FrontEndMachine(machineConf);
  FrontEndMachine m(machineConf, COLOUR_VARS);
  m.setEquipmentDisplay(COLOUR_IN_USE);
  return m;
}

// The text passed in has to be 35 characters long to line up with BOX_TOP and BOX_BOTTOM. With
// both borders the box is 37 wide, so from column 3 it ends at 39 and still fits a 40-column row.
std::string boxLine(std::string_view inside) { return "\xBA" + std::string(inside) + "\xBA"; }
const std::string BOX_TOP = "\xC9" + std::string(35, '\xCD') + "\xBB";
const std::string BOX_BOTTOM = "\xC8" + std::string(35, '\xCD') + "\xBC";
const std::string EMPTY_BOX_LINE = boxLine(std::string(35, ' '));

TEST(OpeningScreen, BannerBoxEnterLineAndLabelsAtBothWidths) {
  struct Case {
    int columns;
    int column;  // messageColumn
    int f3;
    int f9;
    std::uint8_t bright;
  } cases[] = {{80, 22, 7, 69, makeAttribute(15, 0)}, {40, 3, 5, 27, makeAttribute(15, 1)}};
  for (const Case& c : cases) {
    FrontEndMachine m = machineAt(c.columns);
    EXPECT_TRUE(m.run("").waitingForKey);
    // Stops the test at once, because the columns checked below mean nothing at another width.
    ASSERT_EQ(m.pc().console.width(), c.columns);
    const auto banner = bannerRows();
    for (int r = 1; r <= 8; ++r) {
      EXPECT_EQ(m.machine().text(r, c.column, BANNER_WIDTH), banner[r - 1]) << "banner row " << r;
      // The banner is made of blanks and the lower half block (0xDC) alone, so a stray character
      // in its data shows up here.
      EXPECT_EQ(banner[r - 1].find_first_not_of(std::string(" \xDC")), std::string::npos);
    }
    EXPECT_EQ(m.from(11, c.column), BOX_TOP);
    EXPECT_EQ(m.from(12, c.column), boxLine("             KESTRUNE              "));
    EXPECT_EQ(m.from(13, c.column), boxLine("           Version 2.00            "));
    EXPECT_EQ(m.from(14, c.column), BOX_BOTTOM);
    // The left border and 13 blanks come before the name, so column + 14 is its first letter.
    EXPECT_EQ(m.attribute(12, c.column + 14), c.bright);
    EXPECT_EQ(m.from(22, c.column + 6), "Press " + std::string(ENTER) + " to continue");
    EXPECT_EQ(m.machine().text(25, c.f3, 7), "F3Color");
    EXPECT_EQ(m.machine().text(25, c.f9, 6), "F9Quit");
    EXPECT_EQ(m.runState(), 1);
  }
}

// Without a colour display there is nothing to choose. The F3 label is dropped and the key beeps,
// and Quit, as the only label left, moves to column 71 from the 69 it has beside F3.
TEST(OpeningScreen, MonochromeOnlyMachineShowsOnlyQuitAndRefusesF3) {
  FrontEndMachine m("displays = mono\n");
  EXPECT_TRUE(m.run("{F3}").waitingForKey);
  EXPECT_EQ(m.beeps(), 1);
  EXPECT_EQ(m.row(25), std::string(70, ' ') + "F9Quit");
}

TEST(OpeningScreen, OtherKeysBeepAndEnterLeadsToTheMenu) {
  FrontEndMachine m;
  // F1 is refused here although the title screen and the menu both offer help on it: x, 5 and F1
  // make the three beeps.
  EXPECT_TRUE(m.run("x5{F1}{Enter}").waitingForKey);
  EXPECT_EQ(m.beeps(), 3);
  EXPECT_EQ(m.from(2, 27), "Kestrune Main Menu");
}

// Run state 3 comes up on the title screen directly, without passing the opening screen or the
// menu.
TEST(TitleScreen, BoxLabelsAndEnterLineAtBothWidths) {
  struct Case {
    int columns;
    int column;
    std::array<int, 3> labels;
  } cases[] = {{80, 22, {6, 38, 69}}, {40, 3, {4, 17, 29}}};
  for (const Case& c : cases) {
    FrontEndMachine m = machineAt(c.columns);
    m.setRunState(3);
    EXPECT_TRUE(m.run("").waitingForKey);
    EXPECT_EQ(m.from(2, c.column), BOX_TOP);
    // The rows left out are 7, 8, 10 and 12, which carry text and are checked one by one below.
    for (int r : {3, 4, 5, 6, 9, 11, 13, 14, 15, 16}) EXPECT_EQ(m.from(r, c.column), EMPTY_BOX_LINE) << "row " << r;
    EXPECT_EQ(m.from(7, c.column), boxLine("             KESTRUNE              "));
    EXPECT_EQ(m.from(8, c.column), boxLine("             " + std::string(8, '\xC4') + "              "));
    EXPECT_EQ(m.from(10, c.column), boxLine("         Presenter Program         "));
    EXPECT_EQ(m.from(12, c.column), boxLine("           Version 2.00            "));
    EXPECT_EQ(m.from(17, c.column), BOX_BOTTOM);
    EXPECT_EQ(m.from(22, c.column + 6), "Press " + std::string(ENTER) + " to continue");
    EXPECT_EQ(m.machine().text(25, c.labels[0], 6), "F1Help");
    // The label is two note characters (0x0E) with a blank between them, so with the key name it
    // takes five cells.
    EXPECT_EQ(m.machine().text(25, c.labels[1], 5), "F4\x0E \x0E");
    EXPECT_EQ(m.machine().text(25, c.labels[2], 6), "F9Quit");
  }
}

TEST(TitleScreen, F1ShowsTheHelpThenTheTitleAgainAndF9TheMenu) {
  for (int columns : {80, 40}) {
    FrontEndMachine m = machineAt(columns);
    const int c = columns == 80 ? 22 : 3;
    m.setRunState(3);
    EXPECT_TRUE(m.run("{F1}").waitingForKey);
    const std::vector<std::pair<int, std::string>> help = {
        {2, std::string(6, ' ') + "Help - Presenter Program"},
        {5, "How to Get a Hint"},
        {6, " * Find a screen that asks a question"},
        {7, " * Type HINT"},
        {9, "How to Review"},
        {10, " * Use PgUp and PgDn keys to go"},
        {11, "   backward and forward through"},
        {12, "   screens you've already seen"},
        {13, " * Use the Home key to go to the"},
        {14, "   first screen"},
        {15, " * Use the End key to go to the last"},
        {16, "   screen that you've seen"},
        {18, "How to Stop a Lesson"},
        {19, " * Find a screen that asks a question"},
        {20, " * Type QUIT"},
        {22, std::string(10, ' ') + "Press " + std::string(ENTER) + " to continue"},
    };
    for (const auto& [r, text] : help) EXPECT_EQ(m.from(r, c), text) << columns << " columns, row " << r;
    const int background = columns == 80 ? 0 : 1;
    EXPECT_EQ(m.attribute(5, c), makeAttribute(15, background));
    // Column c holds the blank in front of the asterisk, so the plain colour is read one cell
    // further on. The headings are bright from column c itself.
    EXPECT_EQ(m.attribute(6, c + 1), makeAttribute(7, background));
  }

  FrontEndMachine back;
  back.setRunState(3);
  // The help refuses x with a beep and returns to the title on Enter.
  EXPECT_TRUE(back.run("{F1}x{Enter}").waitingForKey);
  EXPECT_EQ(back.beeps(), 1);
  EXPECT_EQ(back.from(10, 22), boxLine("         Presenter Program         "));

  FrontEndMachine menu;
  menu.setRunState(3);
  EXPECT_TRUE(menu.run("{F9}").waitingForKey);
  EXPECT_EQ(menu.from(2, 27), "Kestrune Main Menu");
}

// One MusicState goes through all the strings, because octave and length settings carry over from
// one tune to the next. The off tune ends in octave 3 and the on tune plays its b8 before its own
// o4, so that note belongs to octave 3. Parsing each string with a fresh state could give another
// pitch.
std::vector<Tone> tunes(std::initializer_list<std::string_view> strings) {
  MusicState state;
  std::vector<Tone> all;
  for (std::string_view music : strings) {
    const std::vector<Tone> tones = parseMusic(music, state);
    all.insert(all.end(), tones.begin(), tones.end());
  }
  return all;
}

// Keeps only the tone of each entry, so that the record can be compared with what parseMusic
// returns.
std::vector<Tone> played(const HeadlessPc& machine) {
  std::vector<Tone> tones;
  for (const PlayedTone& p : machine.tones()) tones.push_back(p.tone);
  return tones;
}

TEST(MusicSwitch, PressedTwiceTurnsMusicOnWithBothTunesThenOffWithOne) {
  FrontEndMachine m("", "1,1,44,28,7,0,0,22,0\r\n\x1a");
  m.setRunState(3);
  FrontEnd frontEnd(m.pc());
  // Set by hand, because the front end is built directly and start-up does not run. The 0 in the
  // machine's vars is not relied on.
  frontEnd.settings.musicEnabled = 0;
  constexpr std::string_view OFF_TUNE = "mbo4c8p64o3g16p64g16p64a8p64g16";
  constexpr std::string_view ON_TUNE = "mbp8b8p64o4c16";
  musicSwitch(frontEnd);
  EXPECT_EQ(frontEnd.settings.musicEnabled, 1);
  // Turning the music on plays the off tune first and then the on tune; turning it off plays the
  // off tune alone.
  EXPECT_EQ(played(m.machine()), tunes({OFF_TUNE, ON_TUNE}));
  musicSwitch(frontEnd);
  EXPECT_EQ(frontEnd.settings.musicEnabled, 0);
  // The machine's record of tones is never emptied between the calls, so the list expected here
  // repeats the first two tunes and adds the third.
  EXPECT_EQ(played(m.machine()), tunes({OFF_TUNE, ON_TUNE, OFF_TUNE}));
}

// F4 is handled without leaving the title screen: it makes no error beep, the tunes do sound, and
// the vars line reads as before.
TEST(MusicSwitch, F4KeepsTheTitleScreenAndVarsUntouched) {
  FrontEndMachine m;
  m.setRunState(3);
  EXPECT_TRUE(m.run("{F4}{F4}").waitingForKey);
  EXPECT_EQ(m.beeps(), 0);
  EXPECT_FALSE(played(m.machine()).empty());
  EXPECT_EQ(m.from(10, 22), boxLine("         Presenter Program         "));
  EXPECT_EQ(m.vars(), MONO_VARS);
}

}  // namespace
}  // namespace ks::test
