// The monitor question, the centring screen and the colour selection with its preview.
#include <gtest/gtest.h>

#include "frontend/adapter_switching.h"
#include "frontend/colour_selection.h"
#include "tests/frontend/support/front_end_machine.h"

namespace ks::test {
namespace {

// A front end on the colour adapter, as the colour selection is entered.
struct OnColour {
  // Brings the machine to the state in which colourSelection is entered; the tests' keys begin
  // with the answer to the monitor question.
  OnColour() : machine("displays = colour\n"), frontEnd(machine.pc()) {
    followForeground(frontEnd);
    machine.pc().console.setKeyLine(false);
    selectColour(frontEnd);
  }
  // waitingForKey is true when the keys ran out while the code still asked for one, which leaves
  // the screen standing for the checks. It is false when colourSelection returned by itself.
  Ending select(std::string_view keys) { return machine.call(frontEnd, keys, colourSelection); }
  const DisplaySettings& settings() const { return frontEnd.settings; }

  // Must stay declared before frontEnd: members are initialised in this order, and frontEnd is
  // built from machine.pc().
  FrontEndMachine machine;
  FrontEnd frontEnd;
};

// Starting in column 7, its capitals L and R fall in columns 7 and 15; the tests check the bright
// letters there.
const std::string KEY_LINE = "L=left, R=right, U=up, D=down";

// The question must still be on the screen after the beep, and the code must be waiting for
// another answer.
TEST(MonitorQuestion, RefusesOtherKeysAndAsksAgain) {
  OnColour c;
  EXPECT_TRUE(c.select("x").waitingForKey);
  EXPECT_EQ(c.machine.beeps(), 1);
  EXPECT_EQ(c.machine.from(6, 3), "Are you using a color display? (Y/N)");
  EXPECT_FALSE(c.machine.pc().console.screen().cursorVisible);
}

TEST(MonitorQuestion, NoColourShowsOnlyTheKeyLinesAndKeepsWhiteOnBlackWithABlueBorder) {
  OnColour c;
  EXPECT_TRUE(c.select("n").waitingForKey);
  // Blank rows here mean both that the question in row 6 is gone and that no colour bars were
  // drawn.
  for (int r = 1; r <= 14; ++r) EXPECT_EQ(c.machine.row(r), "") << "row " << r;
  EXPECT_EQ(c.machine.from(15, 5), "Use the following keys to center");
  EXPECT_EQ(c.machine.from(16, 7), "the picture on your screen:");
  EXPECT_EQ(c.machine.from(19, 7), KEY_LINE);
  EXPECT_EQ(c.machine.attribute(19, 7), makeAttribute(15, 0));
  EXPECT_EQ(c.machine.attribute(19, 8), makeAttribute(7, 0));
  EXPECT_EQ(c.machine.attribute(19, 15), makeAttribute(15, 0));
  EXPECT_EQ(c.machine.from(24, 3), "Press " + std::string(ENTER) + " to continue");
  // The border is red while the picture is being centred, and is not yet the blue one that the
  // settings hold.
  EXPECT_EQ(c.machine.pc().console.border(), 4);

  OnColour done;
  // After N, Enter on the centring screen ends the whole selection; after Y the same key leads on
  // to the colour screen.
  EXPECT_FALSE(done.select("n{Enter}").waitingForKey);
  // The third to seventh values are the sync positions 44 and 28, then foreground 7, background 0
  // and border 1.
  EXPECT_EQ(done.settings(), (DisplaySettings{2, 1, 44, 28, 7, 0, 1, 3, 1}));
  EXPECT_EQ(done.frontEnd.brightForeground, 15);
}

TEST(MonitorQuestion, ColourMonitorShowsTheThreeBarsWithColourBurstOn) {
  OnColour c;
  EXPECT_TRUE(c.select("y").waitingForKey);
  EXPECT_TRUE(c.machine.pc().console.screen().colourBurst);
  struct Bar {
    int column;
    int colour;
    int labelColumn;
    std::string label;
  } bars[] = {{5, 4, 8, "RED"}, {17, 1, 19, "BLUE"}, {29, 2, 31, "GREEN"}};
  // Each label is centred in its bar of nine columns: RED leaves six free, so it starts at 5 + 3 =
  // 8, and GREEN leaves four, so it starts at 29 + 2 = 31.
  for (const Bar& bar : bars) {
    for (int r : {2, 10}) {
      // DBh is the full block, which fills the cell with the foreground colour; the label in row 6
      // is ordinary text and so needs the bar's colour as its background.
      EXPECT_EQ(c.machine.machine().text(r, bar.column, 9), std::string(9, '\xDB'));
      EXPECT_EQ(c.machine.attribute(r, bar.column), makeAttribute(bar.colour, 0));
    }
    EXPECT_EQ(c.machine.machine().text(6, bar.labelColumn, static_cast<int>(bar.label.size())), bar.label);
    EXPECT_EQ(c.machine.attribute(6, bar.labelColumn), makeAttribute(7, bar.colour));
  }
  EXPECT_EQ(c.machine.from(12, 4), "1. Use the controls on your TV or");
  EXPECT_EQ(c.machine.from(13, 7), "monitor to adjust the picture.");
  EXPECT_EQ(c.machine.from(15, 4), "2. Use the following keys to center");
  EXPECT_EQ(c.machine.from(16, 7), "the picture on your screen:");
  EXPECT_EQ(c.machine.from(19, 7), KEY_LINE);
}

// Left and up raise their value by one, right and down lower it. The ranges are 41 to 46 across
// and 25 to 31 down, and a step past either end gives the default, 44 or 28. So lll goes 44, 45,
// 46 and back to 44.
TEST(Centring, StepsMoveThePictureAndALeftRangeGoesBackToTheDefault) {
  struct Case {
    int hsync;
    int vsync;
    std::string_view keys;
    int hsyncAfter;
    int vsyncAfter;
  } cases[] = {
      {46, 28, "l", 44, 28}, {45, 28, "L", 46, 28}, {41, 28, "r", 44, 28}, {42, 28, "r", 41, 28},
      {44, 25, "d", 44, 28}, {44, 26, "d", 44, 25}, {44, 31, "u", 44, 28}, {44, 30, "u", 44, 31},
      {44, 28, "lll", 44, 28}, {44, 28, "x", 44, 28},
  };
  for (const Case& k : cases) {
    OnColour c;
    // Set before the question is asked, so that one key is enough to reach or pass the end of a
    // range.
    c.frontEnd.settings.horizontalSync = k.hsync;
    c.frontEnd.settings.verticalSync = k.vsync;
    EXPECT_TRUE(c.machine.call(c.frontEnd, "n" + std::string(k.keys), monitorQuestion).waitingForKey);
    EXPECT_EQ(c.settings().horizontalSync, k.hsyncAfter) << k.hsync << " " << k.keys;
    EXPECT_EQ(c.settings().verticalSync, k.vsyncAfter) << k.vsync << " " << k.keys;
    // The registers the picture position comes from, on the adapter and in the kept BIOS data.
    EXPECT_EQ(c.machine.pc().console.crtRegister(2), k.hsyncAfter);
    // On the 6845 display controller register 2 is the horizontal sync position and register 7 the
    // vertical one.
    EXPECT_EQ(c.machine.pc().console.crtRegister(7), k.vsyncAfter);
    EXPECT_EQ(c.machine.pc().bios.crtRegisters()[2], k.hsyncAfter);
    EXPECT_EQ(c.machine.pc().bios.crtRegisters()[7], k.vsyncAfter);
    // Falling back to the default is a normal step and makes no sound; only the unknown key beeps.
    EXPECT_EQ(c.machine.beeps(), k.keys == "x" ? 1 : 0);
  }
}

// Marks on the selection screen: the character in each of the three columns of a colour row.
std::string marks(const FrontEndMachine& m, int colour) {
  // Colour 0 stands in row 11 and colour 7 in row 18. The result reads foreground, background,
  // border, so "X__" is a colour chosen for the foreground alone.
  const int r = 11 + colour;
  return {static_cast<char>(m.machine().text(r, 4, 1)[0]), static_cast<char>(m.machine().text(r, 12, 1)[0]),
          static_cast<char>(m.machine().text(r, 20, 1)[0])};
}

TEST(ColourSelectionScreen, ShowsTheColoursTheMarksAndTheSelector) {
  OnColour c;
  EXPECT_TRUE(c.select("y{Enter}").waitingForKey);
  EXPECT_EQ(c.machine.from(2, 12), "Color Selection");
  EXPECT_EQ(c.machine.from(4, 7), "Use the \x18 \x19 \x1A \x1B keys to");
  EXPECT_EQ(c.machine.attribute(4, 15), makeAttribute(15, 0));
  EXPECT_EQ(c.machine.from(5, 3), "move the yellow color selector. X");
  EXPECT_EQ(c.machine.attribute(5, 35), makeAttribute(14, 0));
  EXPECT_EQ(c.machine.from(8, 2), " Fore-   Back-  Border      Color");
  EXPECT_EQ(c.machine.from(9, 2), "ground  ground");
  const std::string_view names[] = {"Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Brown", "White"};
  for (int colour = 0; colour < 8; ++colour) {
    EXPECT_EQ(c.machine.from(11 + colour, 30), names[colour]);
    // Black is written in colour 7, since in its own colour it could not be seen on the black
    // background.
    EXPECT_EQ(c.machine.attribute(11 + colour, 30), makeAttribute(colour == 0 ? 7 : colour, 0));
  }
  EXPECT_EQ(c.machine.from(23, 3), "Press " + std::string(ENTER) + " to test your colors");
  // This line already appears in the chosen colours, 7 on 1, while the rest of the screen is on
  // black.
  EXPECT_EQ(c.machine.attribute(23, 3), makeAttribute(7, 1));
  EXPECT_EQ(c.machine.attribute(23, 9), makeAttribute(15, 1));
  // Foreground 7, background 1, border 1: the selector (yellow) on 7, an X on 1 twice.
  EXPECT_EQ(marks(c.machine, 7), "X__");
  EXPECT_EQ(marks(c.machine, 1), "_XX");
  EXPECT_EQ(marks(c.machine, 0), "___");
  // The selector differs from the other marks by colour only: all are an X, but the one that the
  // keys move is yellow.
  EXPECT_EQ(c.machine.attribute(18, 4), makeAttribute(14, 0));
  EXPECT_EQ(c.machine.attribute(12, 12), makeAttribute(7, 0));
  // The chosen border is 1, but the adapter keeps the red one on this screen; the choice is first
  // seen in the preview.
  EXPECT_EQ(c.machine.pc().console.border(), 4);
}

// Each Up or Down changes the setting at once, without Enter. Moving sideways changes no colour:
// the selector takes up the value of the column it enters, as in {Left}, where it lands on border
// 1.
TEST(ColourSelectionScreen, TheSelectorWrapsAndLettersMoveItLikeArrows) {
  struct Case {
    std::string_view keys;
    int foreground;
    int background;
    int border;
    int selectorCol;
    int selectorValue;
  } cases[] = {
      {"{Down}", 0, 1, 1, 4, 0},              // White down wraps to Black
      {"{Down}{Up}", 7, 1, 1, 4, 7},          // and Black up wraps to White
      {"h", 6, 1, 1, 4, 6},                   // h is Up
      {"p", 0, 1, 1, 4, 0},                   // p is Down
      {"{Right}{Down}", 7, 2, 1, 12, 2},      // the background column
      {"m{Right}{Up}", 7, 1, 0, 20, 0},       // m is Right; then the border column
      {"{Right}{Right}{Right}", 7, 1, 1, 4, 7},  // Right from the border returns to the foreground
      {"{Left}", 7, 1, 1, 20, 1},             // Left from the foreground goes to the border
      {"k{Up}{Up}", 7, 1, 7, 20, 7},          // k is Left
  };
  // In m{Right}{Up} the selector goes from foreground to background to border, then Up takes 1 to
  // 0. In k{Up}{Up} the border goes from 1 to 0 and wraps to 7.
  for (const Case& k : cases) {
    OnColour c;
    EXPECT_TRUE(c.select("y{Enter}" + std::string(k.keys)).waitingForKey);
    EXPECT_EQ(c.settings().foregroundColour, k.foreground) << k.keys;
    EXPECT_EQ(c.settings().backgroundColour, k.background) << k.keys;
    EXPECT_EQ(c.settings().borderColour, k.border) << k.keys;
    // selectorCol is a screen column, 4, 12 or 20, and not a number from 1 to 3.
    EXPECT_EQ(c.frontEnd.selector.selectorCol, k.selectorCol) << k.keys;
    EXPECT_EQ(c.frontEnd.selector.selectorValue, k.selectorValue) << k.keys;
    // The yellow selector is where the state says.
    EXPECT_EQ(c.machine.attribute(11 + k.selectorValue, k.selectorCol), makeAttribute(14, 0)) << k.keys;
    EXPECT_EQ(c.machine.machine().text(11 + k.selectorValue, k.selectorCol, 1), "X") << k.keys;
    EXPECT_EQ(c.machine.beeps(), 0) << k.keys;
  }
}

// Down wraps the foreground from 7 to 0, leaving an underscore at 7. Right then turns the X at 0
// from yellow to plain and makes the background's X at 1 yellow.
TEST(ColourSelectionScreen, LeavingAColumnMarksItsValueAndUpDownLeaveAnUnderscore) {
  OnColour c;
  EXPECT_TRUE(c.select("y{Enter}{Down}{Right}").waitingForKey);
  EXPECT_EQ(marks(c.machine, 7), "___");
  EXPECT_EQ(marks(c.machine, 0), "X__");
  EXPECT_EQ(marks(c.machine, 1), "_XX");
  EXPECT_EQ(c.machine.attribute(11, 4), makeAttribute(7, 0));
  EXPECT_EQ(c.machine.attribute(12, 12), makeAttribute(14, 0));
}

TEST(ColourSelectionScreen, EqualForegroundAndBackgroundAreRefused) {
  OnColour c;
  // Foreground from 7 down to 1, the background's colour.
  EXPECT_TRUE(c.select("y{Enter}{Down}{Down}{Enter}").waitingForKey);
  EXPECT_EQ(c.machine.beeps(), 1);
  // Both lines are 34 characters wide, the second filled with blanks, so that the reverse video
  // forms an even block.
  EXPECT_EQ(c.machine.machine().text(20, 3, 34), " Foreground and Background colors ");
  EXPECT_EQ(c.machine.machine().text(21, 3, 34), " can't be the same                ");
  // The message is in 1 on 7; in the refused pair, 1 on 1, it could not be read.
  EXPECT_EQ(c.machine.attribute(20, 3), makeAttribute(1, 7));
  EXPECT_EQ(c.machine.from(2, 12), "Color Selection");
  // The selection goes on: another colour and Enter lead to the preview.
  OnColour on;
  // The third Down takes the foreground from 1 to 2, which differs from background 1, so the
  // second Enter is accepted.
  EXPECT_TRUE(on.select("y{Enter}{Down}{Down}{Enter}{Down}{Enter}").waitingForKey);
  EXPECT_EQ(on.machine.from(6, 3), "This is how the screen will look");
}

TEST(ColourPreview, ShowsTheChosenColoursAndEscGoesBackWithTheMarks) {
  OnColour c;
  // Border from 1 to 2, then the preview.
  EXPECT_TRUE(c.select("y{Enter}{Left}{Down}{Enter}").waitingForKey);
  EXPECT_EQ(c.machine.from(6, 3), "This is how the screen will look");
  EXPECT_EQ(c.machine.from(7, 3), "using the colors you have chosen.");
  EXPECT_EQ(c.machine.from(9, 2), " The reverse video looks like this.");
  // Reverse video swaps the chosen pair, 7 on 1 becoming 1 on 7; the highlighting below adds 8 to
  // the foreground, 7 + 8 = 15.
  EXPECT_EQ(c.machine.attribute(9, 2), makeAttribute(1, 7));
  EXPECT_EQ(c.machine.from(11, 3), "The highlighting looks like this.");
  EXPECT_EQ(c.machine.attribute(11, 3), makeAttribute(15, 1));
  EXPECT_EQ(c.machine.from(20, 3), "Press " + std::string(ENTER) + " to use these colors.");
  EXPECT_EQ(c.machine.attribute(20, 3), makeAttribute(7, 1));
  EXPECT_EQ(c.machine.attribute(20, 9), makeAttribute(15, 1));
  EXPECT_EQ(c.machine.from(22, 2), " If you don't like the colors shown");
  EXPECT_EQ(c.machine.from(23, 2), " above, press `Esc' to choose others.");
  // The way back is written in white on black and not in the chosen 7 on 1.
  EXPECT_EQ(c.machine.attribute(22, 2), makeAttribute(7, 0));
  EXPECT_EQ(c.machine.attribute(23, 16), makeAttribute(15, 0));
  // Here the chosen border reaches the adapter, in place of the red of the screens before.
  EXPECT_EQ(c.machine.pc().console.border(), 2);

  OnColour back;
  // The x is refused and the preview stays. Esc then draws the marks again from the settings: 1
  // keeps only the background's X, and the border's has moved to 2.
  EXPECT_TRUE(back.select("y{Enter}{Left}{Down}{Enter}x{Esc}").waitingForKey);
  EXPECT_EQ(back.machine.beeps(), 1);
  EXPECT_EQ(back.machine.from(2, 12), "Color Selection");
  EXPECT_EQ(marks(back.machine, 7), "X__");
  EXPECT_EQ(marks(back.machine, 1), "_X_");
  EXPECT_EQ(marks(back.machine, 2), "__X");

  OnColour done;
  // The first Enter opens the preview and the second accepts it, which ends the selection with
  // border 2 in the seventh value.
  EXPECT_FALSE(done.select("y{Enter}{Left}{Down}{Enter}{Enter}").waitingForKey);
  EXPECT_EQ(done.settings(), (DisplaySettings{2, 2, 44, 28, 7, 1, 2, 3, 1}));
}

}  // namespace
}  // namespace ks::test
