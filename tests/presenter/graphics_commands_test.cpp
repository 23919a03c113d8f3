// The graphics commands of a control file on the virtual clock: the picture in its mode and
// colours, the waits and the student's keys in them, the messages, and the frame coming back.
#include <gtest/gtest.h>

#include "platform/console/graphic_memory.h"
#include "tests/presenter/support/picture_lesson.h"

namespace ks::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

std::vector<std::uint8_t> scene() {
  std::vector<std::uint8_t> data(COLOUR_MEMORY_BYTES);
  // The step of 7 makes bytes 80 apart differ by 48, since 560 mod 256 is 48, so a picture moved
  // by one line does not pass for the right one.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return data;
}

// The picture in display memory above the message rows (text written there is drawn into it).
bool showsScene(PictureLesson& lesson) {
  const std::vector<std::uint8_t> picture = scene();
  // Only the 22 text rows above the messages are compared, 176 picture lines of 80 bytes.
  // lineOffset gives the place of each line, because display memory does not hold the lines one
  // after another from top to bottom.
  for (int line = 0; line < 22 * 8; ++line) {
    const auto at = static_cast<std::ptrdiff_t>(lineOffset(line));
    if (!std::equal(picture.begin() + at, picture.begin() + at + 80, lesson.graphics().memory.begin() + at)) return false;
  }
  return true;
}

// The frame as it came back: the question on the text screen of the colour display.
void expectFrameBack(PictureLesson& lesson) {
  // The feedback on row 17 is checked along with the question, so a frame drawn afresh without its
  // feedback would fail.
  EXPECT_EQ(lesson.graphics().mode, TEXT_MODE);
  EXPECT_EQ(lesson.console().width(), 80);  // the lesson's width
  EXPECT_EQ(lesson.from(1, 2), "Where is the Plough?");
  EXPECT_EQ(lesson.from(17, 2), "Right.");
}

TEST(GraphicsCommands, APictureIsShownInTheModeAndColoursOfTheSettings) {
  struct Case {
    std::initializer_list<std::string_view> lines;
    int mode, background, palette;
  };
  // Letters count in either case, the background is rounded (14.6 gives 15) and a background that
  // is no number reads as 0. The settings may come in a different order as long as they stand
  // before D, and high resolution needs neither B nor P.
  const Case cases[] = {
      {{"R M", "B 1", "P 0", "D SCENE1", "W E"}, MEDIUM_RESOLUTION, 1, 0},
      {{"r m", "b 14.6", "p 1", "d scene1", "w e"}, MEDIUM_RESOLUTION, 15, 1},
      {{"B x", "P 1", "R M", "D SCENE1", "W E"}, MEDIUM_RESOLUTION, 0, 1},
      {{"R H", "D SCENE1", "W E"}, HIGH_RESOLUTION, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.lines.begin());
    PictureLesson lesson;
    lesson.controlFile("SCENE.KSG", c.lines);
    lesson.picture("SCENE1", scene());
    // W E waits for Enter, so the run stops here with the picture still up and the graphics state
    // can be looked at.
    ASSERT_TRUE(lesson.answer().waitingForKey);
    EXPECT_EQ(lesson.graphics().mode, c.mode);
    EXPECT_EQ(lesson.graphics().background, c.background);
    EXPECT_EQ(lesson.graphics().palette, c.palette);
    EXPECT_TRUE(showsScene(lesson));
    EXPECT_EQ(lesson.lesson.m.columnOf(25, "Press [Enter]"), 12);
  }
}

TEST(GraphicsCommands, ATimedWaitShowsItsPromptsThenTheFrameComesBack) {
  PictureLesson lesson;
  lesson.controlFile("SCENE.KSG", {"R M", "B 1", "P 0", "D SCENE1", "W 5", "E"});
  lesson.picture("SCENE1", scene());
  // The time is taken before the answer is typed and subtracted afterwards, so only what passes
  // during the run is measured. The wait must last its full five seconds, with a second and a half
  // allowed beyond that.
  const milliseconds before = lesson.now();
  ASSERT_TRUE(lesson.answer().waitingForKey);
  const milliseconds waited = lesson.now() - before;
  EXPECT_GE(waited, seconds(5));
  EXPECT_LT(waited, milliseconds(6500));
  expectFrameBack(lesson);
}

// Keys a student presses during the waits of a control file, on the clock; how long graphics
// lasted, and the beeps.
TEST(GraphicsCommands, TheStudentStopsRepeatsAndSkipsATimedWait) {
  struct Key {
    int at;  // ms
    const char* key;
  };
  // The limits fromMs and toMs are readings of the lesson's clock when the frame is back, not
  // lengths of the wait; the times of the keys are on the same clock.
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> lines;
    std::vector<Key> keys;
    int fromMs, toMs;
    int beeps;
  };
  // R at 2000 starts the list again, so its five-second wait ends from 7000 on. The second Space,
  // at 3000, ends the wait at once; the rest of the 30 seconds is not made up. S also passes over
  // the W E that follows, which would otherwise hold the picture. After x the pause has no end of
  // its own: W 2 would be over at 2000, yet q still beeps at 9000 and Space goes on at 12000.
  const Case cases[] = {
      {"R repeats the whole list", {"R M", "B 1", "P 0", "D SCENE1", "W 5"}, {{2000, "R"}}, 7000, 8500, 0},
      {"Space pauses and Space goes on", {"R M", "B 1", "P 0", "D SCENE1", "W 30"}, {{1000, " "}, {3000, " "}}, 3000, 3100, 0},
      {"S skips the rest", {"R M", "B 1", "P 0", "D SCENE1", "W 30", "W E"}, {{1000, "s"}}, 1000, 1100, 0},
      {"another key beeps and pauses", {"R M", "B 1", "P 0", "D SCENE1", "W 2"}, {{1000, "x"}, {9000, "q"}, {12000, " "}}, 12000, 12100, 2},
      {"S while paused skips", {"R M", "B 1", "P 0", "D SCENE1", "W 9", "W E"}, {{1000, " "}, {4000, "S"}}, 4000, 4100, 0},
      {"R while paused repeats", {"R M", "B 1", "P 0", "D SCENE1", "W 3"}, {{1000, " "}, {2000, "r"}}, 5000, 6100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureLesson lesson;
    lesson.controlFile("SCENE.KSG", c.lines);
    lesson.picture("SCENE1", scene());
    // The keys are laid out on the clock before the run starts, as the run does not return until
    // the presenter waits for a key again.
    for (const Key& key : c.keys) lesson.keyAt(milliseconds(key.at), key.key);
    ASSERT_TRUE(lesson.answer().waitingForKey);
    EXPECT_GE(lesson.now(), milliseconds(c.fromMs));
    EXPECT_LT(lesson.now(), milliseconds(c.toMs));
    EXPECT_EQ(lesson.lesson.m.beeps(), c.beeps);
    expectFrameBack(lesson);
  }
}

TEST(GraphicsCommands, ATimedWaitAcrossMidnightEndsThere) {
  PictureLesson lesson;
  lesson.controlFile("SCENE.KSG", {"R M", "B 1", "P 0", "D SCENE1", "W 30"});
  lesson.picture("SCENE1", scene());
  // Three seconds before midnight a wait of 30 would end on the next day. It is given up when the
  // day changes, so less than four seconds pass.
  lesson.lesson.m.machine().clock().setTime(23, 59, 57);
  // This is read after the clock has been set, so the jump to the evening does not count as
  // waiting.
  const milliseconds before = lesson.now();
  ASSERT_TRUE(lesson.answer().waitingForKey);
  EXPECT_LT(lesson.now() - before, seconds(4));
  expectFrameBack(lesson);
}

// Each stops at the graphics message, which waits for Enter.
TEST(GraphicsCommands, WrongSettingsAndMissingPicturesAreSaidInTheMessageArea) {
  struct Case {
    std::initializer_list<std::string_view> lines;
    const char* message;
  };
  // D needs its settings first: with none at all the resolution is the one complained of.
  // Background 16, -1 and an overflowing number are refused, where a word had read as 0. The
  // palette is compared with its trailing blank, so "1 " is wrong. A picture is named without
  // extension or path, and a file that exists but holds no picture is reported like a missing one.
  // An unknown command is quoted in the case it was typed in.
  const Case cases[] = {
      {{"D SCENE1"}, "Oops!  Error in resolution"},
      {{"R X", "D SCENE1"}, "Oops!  Error in resolution"},
      {{"R M", "B 16", "P 0", "D SCENE1"}, "Oops!  Error in background color"},
      {{"R M", "B -1", "P 0", "D SCENE1"}, "Oops!  Error in background color"},
      {{"R M", "B 1E999", "P 0", "D SCENE1"}, "Oops!  Error in background color"},
      {{"R M", "B 1", "P 1 ", "D SCENE1"}, "Oops!  Error in the palette"},
      {{"R M", "B 1", "D SCENE1"}, "Oops!  Error in the palette"},
      {{"R M", "B 1", "P 0", "D NOPE"}, "Can't find graphic: B:NOPE"},
      {{"R M", "B 1", "P 0", "D SCENE1.PIC"}, "Can't find graphic: B:SCENE1.PIC"},
      {{"R M", "B 1", "P 0", "D ../SCENE1"}, "Can't find graphic: B:../SCENE1"},
      {{"R M", "B 1", "P 0", "D NOTAPIC"}, "Can't find graphic: B:NOTAPIC"},
      {{"Q 1"}, "I don't know the Graphic Command: `Q'"},
      {{"e 1"}, "I don't know the Graphic Command: `e'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    PictureLesson lesson;
    lesson.controlFile("SCENE.KSG", c.lines);
    lesson.picture("SCENE1", scene());
    // This file lies on the lesson drive in every case, so the NOTAPIC case fails on the contents
    // and not on a missing file.
    writeFile(lesson.lesson.m.drive('B') / "NOTAPIC", "not a picture");
    ASSERT_TRUE(lesson.answer().waitingForKey);
    EXPECT_EQ(lesson.from(23, 2), c.message);
    EXPECT_EQ(lesson.lesson.m.columnOf(25, "Press [Enter]"), 12);
  }
}

// The first D fails for want of a resolution. The x only beeps, Enter clears the message, and the
// commands after it still run, so the second D finds its settings and shows the picture.
TEST(GraphicsCommands, AfterTheMessageTheListGoesOnWithItsNextCommand) {
  PictureLesson lesson;
  lesson.controlFile("SCENE.KSG", {"D SCENE1", "R M", "B 2", "P 1", "D SCENE1", "W E"});
  lesson.picture("SCENE1", scene());
  ASSERT_TRUE(lesson.answer("x{Enter}").waitingForKey);
  EXPECT_EQ(lesson.lesson.m.beeps(), 1);  // the x at the message
  EXPECT_EQ(lesson.from(23, 2), "");
  EXPECT_TRUE(showsScene(lesson));
  EXPECT_EQ(lesson.graphics().background, 2);
}

TEST(GraphicsCommands, TheListEndsAtEItsEndOrItsFiftiethCommand) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  // Fifty harmless settings push D and W E to places 51 and 52. If the fifty-first were run, the
  // picture would come up and W E would hold it, and the frame would not be back.
  std::vector<std::string> fiftyFirstShows(50, "R M");
  fiftyFirstShows.insert(fiftyFirstShows.end(), {"D SCENE1", "W E"});
  // The W E after E or End serves the same purpose: were it reached, the run would stop in
  // graphics. End is read as command E with the argument "nd" and still ends the list.
  const Case cases[] = {
      {"E", {"R M", "B 1", "P 0", "D SCENE1", "E", "W E"}},
      {"End", {"R M", "B 1", "P 0", "D SCENE1", "End", "W E"}},
      {"the end of the list", {"R M", "B 1", "P 0", "D SCENE1"}},
      {"50 commands", fiftyFirstShows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureLesson lesson;
    std::string text;
    for (const std::string& line : c.lines) text += line + "\r\n";
    writeFile(lesson.lesson.m.drive('B') / "SCENE.KSG", text);
    lesson.picture("SCENE1", scene());
    ASSERT_TRUE(lesson.answer().waitingForKey);
    expectFrameBack(lesson);
  }
}

// The refusal goes to row 24 while the question stays up, and neither the adapter nor the mode is
// changed.
TEST(GraphicsDisplays, AMonochromeOnlyMachineShowsNoPictures) {
  HandoverRecord record = monoHandover();
  record.displaysInstalled = 1;
  PictureLesson lesson("G:SCENE", record);
  lesson.controlFile("SCENE.KSG", {"R M", "B 1", "P 0", "D SCENE1", "W E"});
  lesson.picture("SCENE1", scene());
  ASSERT_TRUE(lesson.answer().waitingForKey);
  EXPECT_EQ(lesson.from(24, 2), "No graphics on monochrome monitor");
  EXPECT_EQ(lesson.console().activeAdapter(), Adapter::Mono);
  EXPECT_EQ(lesson.from(1, 2), "Where is the Plough?");
  EXPECT_EQ(lesson.graphics().mode, TEXT_MODE);
  // The file slot is free again: a video command file later in the run is opened and read.
  writeFile(lesson.lesson.m.drive('B') / "CLIP.KSV", "M 3\r\n");
  Presenter& p = lesson.lesson.m.presenter();
  lesson.lesson.m.call("", [&] { runControlFile(p, 'V', "CLIP"); });
  // The complaint about the model can only come from the line M 3, so it proves that the file was
  // opened and read. The text is looked for anywhere in the row, whatever column it starts in.
  EXPECT_NE(lesson.row(24).find("Oops!  Wrong video disk model"), std::string::npos) << lesson.row(24);
}

// The first lesson stops at the prompt, before a key is pressed. The second goes on through the
// picture and back, and checks at each stop which adapter is active and what both screens hold.
TEST(GraphicsDisplays, WithTheMonochromeDisplayInUseThePromptsStayThereWhileTheColourOneShows) {
  PictureLesson lesson("G:SCENE", monoHandover());
  lesson.controlFile("SCENE.KSG", {"R M", "B 1", "P 0", "D SCENE1", "W E"});
  lesson.picture("SCENE1", scene());
  ASSERT_TRUE(lesson.answer().waitingForKey);
  EXPECT_EQ(lesson.from(23, 2), "Look at other monitor for graphics");
  EXPECT_EQ(lesson.from(24, 2), "Press " + std::string(ENTER_PICTURE) + " to continue");
  EXPECT_EQ(lesson.from(25, 2), "Or press `S' to skip graphics");
  EXPECT_EQ(lesson.console().activeAdapter(), Adapter::Mono);

  PictureLesson shown("G:SCENE", monoHandover());
  shown.controlFile("SCENE.KSG", {"R M", "B 1", "P 0", "D SCENE1", "W E"});
  shown.picture("SCENE1", scene());
  // At the monitor prompt k is refused with a beep and Enter goes on to the picture.
  ASSERT_TRUE(shown.answer("k{Enter}").waitingForKey);
  EXPECT_EQ(shown.lesson.m.beeps(), 1);
  Pc& pc = shown.lesson.m.machine().pc();
  EXPECT_EQ(pc.console.activeAdapter(), Adapter::Colour);
  // Bits 4 and 5 of the BIOS equipment word tell which display is in use: 10h stands for colour
  // with 40 columns, 30h for monochrome. They have to follow the active adapter both ways, so they
  // are checked again after the return.
  EXPECT_EQ(pc.bios.equipment() & 0x30, 0x10);
  // Registers 2 and 7 of the CRT controller set the horizontal and vertical sync positions, and
  // with them where the picture sits on the monitor.
  EXPECT_EQ(pc.console.crtRegister(2), 44);
  EXPECT_EQ(pc.console.crtRegister(7), 28);
  EXPECT_TRUE(showsScene(shown));
  // The colour adapter is active now, so the monochrome screen is read directly. Columns 2 to 35
  // are the 34 characters of the prompt, which must still be there beside the picture.
  const AdapterScreen& mono = pc.console.screen(Adapter::Mono);
  std::string row23;
  for (int c = 2; c <= 35; ++c) row23 += static_cast<char>(mono.at(23, c).ch);
  EXPECT_EQ(row23, "Look at other monitor for graphics");

  ASSERT_TRUE(shown.answer("{Enter}{Enter}").waitingForKey);
  EXPECT_EQ(pc.console.activeAdapter(), Adapter::Mono);
  EXPECT_EQ(pc.bios.equipment() & 0x30, 0x30);
  EXPECT_EQ(pc.console.width(), 80);
  EXPECT_EQ(shown.from(1, 2), "Where is the Plough?");
  EXPECT_EQ(shown.from(23, 2), "north");
  // Now the roles are changed: the monochrome adapter is active and the colour screen is read
  // directly. The message has 34 characters and the range 37, so the last three columns must be
  // blank.
  const AdapterScreen& colour = pc.console.screen(Adapter::Colour);
  std::string row25;
  for (int c = 2; c <= 38; ++c) row25 += static_cast<char>(colour.at(25, c).ch);
  EXPECT_EQ(row25, "Now look at the monochrome monitor   ");
}

TEST(GraphicsDisplays, SAtTheMonitorPromptShowsNoPictures) {
  PictureLesson lesson("G:SCENE", monoHandover());
  lesson.controlFile("SCENE.KSG", {"R M", "B 1", "P 0", "D SCENE1", "W E"});
  lesson.picture("SCENE1", scene());
  // Keys passed to answer() come after the student's answer, so this S meets the monitor prompt.
  ASSERT_TRUE(lesson.answer("S").waitingForKey);
  EXPECT_EQ(lesson.from(23, 2), "north");  // the answer, moved below the feedback
  EXPECT_EQ(lesson.from(24, 2), "");
  EXPECT_EQ(lesson.console().activeAdapter(), Adapter::Mono);
  EXPECT_EQ(lesson.graphics().mode, TEXT_MODE);
  EXPECT_EQ(lesson.from(1, 2), "Where is the Plough?");
}

TEST(GraphicsDisplays, AnActiveDisplayOtherThanOneOrTwoWaitsWithoutPrompts) {
  HandoverRecord record = colourHandover();
  // The value 3 has no prompt of its own, but the list still waits for Enter before it switches:
  // the mode is text until the key comes and medium resolution after it.
  record.activeDisplay = 3;
  PictureLesson lesson("G:SCENE", record);
  lesson.controlFile("SCENE.KSG", {"R M", "B 1", "P 0", "D SCENE1", "W E"});
  lesson.picture("SCENE1", scene());
  ASSERT_TRUE(lesson.answer().waitingForKey);
  for (int row = 23; row <= 25; ++row) EXPECT_EQ(lesson.from(row, 2).find("Look"), std::string::npos) << row;
  EXPECT_EQ(lesson.graphics().mode, TEXT_MODE);
  ASSERT_TRUE(lesson.answer("{Enter}").waitingForKey);
  EXPECT_EQ(lesson.graphics().mode, MEDIUM_RESOLUTION);
  EXPECT_TRUE(showsScene(lesson));
}

TEST(GraphicsDisplays, SettingsLastFromOneControlFileToTheNext) {
  // The second question's file shows its picture with the first file's settings.
  PictureLesson lesson;
  // This list only makes settings and ends, so nothing is shown. TWO.KSG has no R, and its D would
  // stop with the resolution error if the settings were dropped between the files.
  lesson.controlFile("SCENE.KSG", {"R H", "P 1", "B 3", "E"});
  lesson.controlFile("TWO.KSG", {"D SCENE1", "W E"});
  lesson.picture("SCENE1", scene());
  ASSERT_TRUE(lesson.answer().waitingForKey);
  Presenter& p = lesson.lesson.m.presenter();
  // The second file has to run on the same presenter, since the settings are to be found there.
  ASSERT_TRUE(lesson.lesson.m.call("", [&] { runControlFile(p, 'G', "TWO"); }).waitingForKey);
  EXPECT_EQ(lesson.graphics().mode, HIGH_RESOLUTION);
  EXPECT_TRUE(showsScene(lesson));
}

}  // namespace
}  // namespace ks::test
