// The Advanced line's dispatch and the control-file reader shared by pictures and video.
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "presenter/graphics/control_file.h"
#include "tests/presenter/support/picture_lesson.h"

namespace ks::test {
namespace {

// The reader is fed from bytes in memory, so the parsing is tested without a drive, a lesson or a
// running presenter.
ControlCommandList commandsOf(std::string_view bytes) {
  FieldReader file(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  return readControlCommands(file);
}

std::string manyLines(int n, std::string_view line) {
  std::string text;
  for (int i = 0; i < n; ++i) text += std::string(line) + "\r\n";
  return text;
}

TEST(ControlFile, LinesBecomeCommandsUpToTheEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    ControlCommandList commands;
  };
  // After the letter up to four blanks are dropped, so of five one stays in the argument, and "W
  // " has an empty argument while "P 1 " keeps its last blank. E ends the reading only as a whole
  // line. The literal is split after \x1A because the D would be taken as another hex digit, and
  // the NUL case gives its length of 5 because the text would otherwise end at its first
  // character.
  const Case cases[] = {
      {"comments and empty lines skipped", "* a picture\r\n\r\nR M\r\n*\r\nD SCENE\r\n", {{'R', "M"}, {'D', "SCENE"}}},
      {"up to four blanks before the argument", "D    SCENE\r\nDSCENE\r\nD     SCENE\r\n",
       {{'D', "SCENE"}, {'D', "SCENE"}, {'D', " SCENE"}}},
      {"blanks at the end stay", "P 1 \r\nD\r\nW  \r\n", {{'P', "1 "}, {'D', ""}, {'W', ""}}},
      {"E alone ends reading", "R M\r\nE\r\nD SCENE\r\n", {{'R', "M"}}},
      {"e alone ends reading", "R M\r\ne\r\nD SCENE\r\n", {{'R', "M"}}},
      {"End and e 1 are commands", "End\r\ne 1\r\n", {{'E', "nd"}, {'e', "1"}}},
      {"a last line without CR LF", "R M\r\nD SCENE", {{'R', "M"}, {'D', "SCENE"}}},
      {"a last line that is a comment", "R M\r\nD SCENE\r\n* the end", {{'R', "M"}, {'D', "SCENE"}}},
      {"lines ended by LF alone", "R H\nD X\n", {{'R', "H"}, {'D', "X"}}},
      {"1Ah ends the file", "R M\r\n\x1A" "D SCENE\r\n", {{'R', "M"}}},
      {"a NUL is a letter like any other", std::string("\0 1\r\n", 5), {{'\0', "1"}}},
      {"an empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(commandsOf(c.bytes), c.commands);
  }
}

TEST(ControlFile, FiftyCommandsAtMostAndNoLimitOnWhatIsSkipped) {
  const ControlCommandList sixty = commandsOf(manyLines(60, "W 1"));
  ASSERT_EQ(sixty.size(), 50u);
  EXPECT_EQ(sixty.back(), (ControlCommand{'W', "1"}));
  // Ten thousand comments come before the one command, which must still be read: the limit of
  // fifty counts commands and not lines.
  EXPECT_EQ(commandsOf(manyLines(10000, "* comment") + "D LAST\r\n"), (ControlCommandList{{'D', "LAST"}}));
  // A line of thousands of characters is read in pieces of 255, each a command of its own.
  const ControlCommandList pieces = commandsOf("D" + std::string(3000, 'x') + "\r\n");
  // D and 3000 letters are 3001 characters: eleven pieces of 255 make 2805 and a twelfth takes the
  // remaining 196. The first piece spends one character on the command letter, which leaves 254
  // for its argument.
  EXPECT_EQ(pieces.size(), 12u);
  EXPECT_EQ(pieces[0].argument, std::string(254, 'x'));
}

// Only the kind letter is raised to upper case; the name keeps the case it was given in.
TEST(ControlFile, NameTakesTheKindLetterInUpperCase) {
  EXPECT_EQ(controlFileName("INTRO", 'G'), "INTRO.KSG");
  EXPECT_EQ(controlFileName("intro", 'g'), "intro.KSG");
  EXPECT_EQ(controlFileName("clip", 'V'), "clip.KSV");
}

// The Advanced line of a right answer, run by the judge; row 24 as the feedback leaves it.
TEST(AdvancedLine, PrefixesAndMissingFilesAreSaidOnRow24) {
  struct Case {
    const char* line;
    const char* row24;
  };
  // The prefix is taken in either case but needs its colon. A name is cut to eight characters
  // before the extension is added, and the message shows it in the case of the Advanced line.
  const Case cases[] = {
      {"G:INTRO", "I can't find control file:INTRO.KSG"},
      {"g:intro", "I can't find control file:intro.KSG"},
      {"G:ABCDEFGHIJ", "I can't find control file:ABCDEFGH.KSG"},
      {"G:../X", "I can't find control file:../X.KSG"},
      {"PIC FLOWER", " Oops!  Error in the `Advanced' line"},
      {"g;intro", " Oops!  Error in the `Advanced' line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PictureLesson lesson(c.line);
    ASSERT_TRUE(lesson.answer().waitingForKey);
    EXPECT_EQ(lesson.from(24, 2), c.row24);
    // Column 3 lies inside both messages, including the one that begins with a blank.
    EXPECT_EQ(lesson.lesson.m.attribute(24, 3), REVERSE);
    EXPECT_EQ(lesson.from(17, 2), "Right.");  // the block goes on
    EXPECT_EQ(lesson.lesson.m.beeps(), 1);
  }
}

// The list holds nothing but its end, so an empty row 24 is the sign that the file was found: a
// missing one would be reported there.
TEST(AdvancedLine, ALowerCaseNameFindsItsFileWhateverItsCase) {
  PictureLesson lesson("g:intro");
  lesson.controlFile("INTRO.KSG", {"E"});
  ASSERT_TRUE(lesson.answer().waitingForKey);
  EXPECT_EQ(lesson.from(24, 2), "");
  EXPECT_EQ(lesson.from(1, 2), "Where is the Plough?");
}

}  // namespace
}  // namespace ks::test
