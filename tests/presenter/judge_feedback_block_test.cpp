// A feedback block's lines: highlights, the music line, the Advanced line, the branch and the
// finish line, and where the answer goes afterwards.
#include <gtest/gtest.h>

#include "presenter/questions/feedback_block.h"
#include "tests/presenter/support/question_lesson.h"
#include "tests/presenter/support/shown_frame.h"

namespace ks::test {
namespace {

constexpr std::string_view FIVE_LINES = "1|Line one\n2|Line two\n3|Line three\n4|Line four\n5|Line five\n"
                                        "12|Line twelve\n16|paris\n29|Right.\n";

struct Highlighted {
  const char* list;
  std::vector<std::pair<int, std::uint8_t>> rows;  // a frame row and the colours it shows in
  std::uint8_t answer;                             // the colours of the answer on row 23
};

TEST(FeedbackBlock, HighlightListsShowLinesAndTheAnswerAgain) {
  const std::uint8_t BLINKING = 0x87, INVISIBLE = 0x00;
  const Highlighted cases[] = {
      {"q3 a2", {{3, BRIGHT}, {1, NORMAL}}, REVERSE},
      {"q52", {{5, REVERSE}, {2, NORMAL}}, NORMAL},
      {"q123", {{12, BLINKING}, {1, NORMAL}}, NORMAL},
      {"q120", {{12, INVISIBLE}}, NORMAL},
      {"q12", {{1, REVERSE}, {12, NORMAL}}, NORMAL},
      {"Q3 a2", {{3, NORMAL}}, NORMAL},
      {"q0 q5", {{5, NORMAL}}, NORMAL},
      {"ans", {{1, NORMAL}}, BRIGHT},
      {"q1,q2a", {{1, BRIGHT}, {2, BRIGHT}}, BRIGHT},
  };
  for (const Highlighted& c : cases) {
    SCOPED_TRACE(c.list);
    QuestionLesson lesson(frameThenText("question", std::string(FIVE_LINES) + "24|" + c.list + "\n"));
    ASSERT_TRUE(lesson.run("paris{Enter}").waitingForKey);
    for (const auto& [row, colours] : c.rows) {
      EXPECT_EQ(lesson.m.attribute(row, 2), colours) << "row " << row;
      // Column 2 is text and column 79 is blank, so the pair shows that the colours cover the
      // row's width and not just its letters.
      EXPECT_EQ(lesson.m.attribute(row, 79), colours) << "row " << row << ", padding";
    }
    EXPECT_EQ(lesson.m.from(3, 2), "Line three");
    EXPECT_EQ(lesson.m.attribute(23, 2), c.answer);
  }
}

TEST(FeedbackBlock, TheAnswerFieldGoesWhereItsMoveAttributeSays) {
  struct Case {
    const char* name;
    const char* lines;
    int fieldRow;
    std::string fieldShows;  // from column 2
    std::uint8_t fieldColours;
    std::string row23;
  };
  const Case cases[] = {
      {"moved from row 16", "", 16, "", NORMAL, "paris"},
      {"left in place on row 16: shown nowhere", "111|mov=0\n", 16, "", NORMAL, ""},
      {"moved from inside the text", "111|row=5\n", 5, "", NORMAL, "paris"},
      {"left inside the text, highlighted", "111|row=5,mov=0\n24|a2\n", 5, "paris", REVERSE, ""},
      {"its row shown again, the field with it", "111|row=5,mov=0\n24|q5\n", 5, "paris", NORMAL, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionLesson lesson(frameThenText("question", std::string(FIVE_LINES) + c.lines));
    ASSERT_TRUE(lesson.run("paris{Enter}").waitingForKey);
    EXPECT_EQ(lesson.m.from(c.fieldRow, 2), c.fieldShows);
    EXPECT_EQ(lesson.m.attribute(c.fieldRow, 2), c.fieldColours);
    EXPECT_EQ(lesson.m.from(23, 2), c.row23);
  }
}

// Beeps are among the machine's recorded tones, so they are subtracted before what remains can
// count as a tune.
int tonesOtherThanBeeps(PresenterMachine& m) {
  return static_cast<int>(m.machine().tones().size()) - m.beeps();
}

// The music setting silences tunes but not the alert: x still beeps with music off, whereas CDE
// then gives neither beep nor tune. Counting beeps apart from other tones separates silence, an
// alert and a tune.
TEST(FeedbackBlock, TheMusicLineBeepsPlaysOrKeepsQuiet) {
  struct Case {
    const char* line;
    int musicOn;
    int beeps;
    bool tune;
  };
  const Case cases[] = {
      {"x", 0, 1, false}, {"X", 1, 1, false}, {"-", 0, 1, false},
      {"CDE", 1, 0, true}, {"CDE", 0, 0, false},
      {"3CDE", 1, 0, false},  // a digit first: nothing
      {"]", 1, 1, false},     // "]" is in the range of tunes but no note: the music alert beeps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.musicOn ? ", music on" : ", music off"));
    HandoverRecord record = monoHandover();
    record.musicEnabled = c.musicOn;
    QuestionLesson lesson(frameThenText("question", std::string(FIVE_LINES) + "25|" + c.line + "\n"), record);
    ASSERT_TRUE(lesson.run("paris{Enter}").waitingForKey);
    EXPECT_EQ(lesson.m.beeps(), c.beeps);
    EXPECT_EQ(tonesOtherThanBeeps(lesson.m) > 0, c.tune);
    EXPECT_EQ(lesson.m.from(17, 2), "Right.");  // the block goes on
  }
}

// One block run on the frame as the judge leaves it, so that the status rows can be read before
// the continue prompt takes them over.
std::string statusRowAfterBlock(std::string_view lines, int row = 25) {
  PresenterMachine m;
  m.prepare(frameThenText("question", std::string(FIVE_LINES) + std::string(lines)));
  Presenter& p = showFirstFrame(m);
  p.question.blockBase = 23;
  p.question.answerShown = "paris";
  EXPECT_FALSE(m.call("", [&] { runFeedbackBlock(p); }).waitingForKey);
  EXPECT_EQ(m.from(17, 2), "Right.");
  return m.from(row, 2);
}

// The music message goes to row 25 and the Advanced one to row 24, hence the row argument. The
// helper also expects the text on row 17, so neither error may stop the block.
TEST(FeedbackBlock, BadMusicAndUnknownAdvancedCommandsAreSaidOnTheStatusRows) {
  EXPECT_EQ(statusRowAfterBlock("25|L99Q\n"), "Oops!  Error in the music!");
  EXPECT_EQ(statusRowAfterBlock("26|PIC FLOWER\n", 24), " Oops!  Error in the `Advanced' line");
}

constexpr std::string_view BRANCHING = R"(frame question
1|What is the capital of France?
16|paris
29|Right.
41|london
51|No.
%s
gen
frame text
1|The next frame
gen
label Part Two
frame text
1|Part two
eof
)";

// The 15 is the length of the label line with its newline and must change with it. Erasing that
// line keeps the Part two frame in the lesson but leaves it no name to jump to.
std::string branching(std::string_view blockLines, bool labels = true) {
  std::string lesson(BRANCHING);
  lesson.replace(lesson.find("%s"), 2, blockLines);
  if (!labels) lesson.erase(lesson.find("label Part Two\n"), 15);
  return lesson;
}

struct Branch {
  const char* name;
  std::string lesson;
  std::string keys;
  std::string row1;  // the frame on the screen when the keys run out
  bool prompt;       // waiting at the continue prompt
};

TEST(FeedbackBlock, BranchLinesJumpAfterTheContinuePrompt) {
  const Branch cases[] = {
      {"a wrong answer's branch waits for Enter", branching("49|Part Two"), "london{Enter}",
       "What is the capital of France?", true},
      {"then jumps", branching("49|Part Two"), "london{Enter}{Enter}", "Part two", true},
      {"! skips the prompt", branching("49|!Part Two"), "london{Enter}", "Part two", true},
      {"blanks and case do not matter", branching("49|PART two"), "london{Enter}{Enter}", "Part two", true},
      {"a finish line passes over the branch", branching("27|Part Two\n28|x"), "paris{Enter}{Enter}",
       "The next frame", true},
      {"a finish line on a wrong answer too", branching("49|Part Two\n50|x"), "london{Enter}{Enter}",
       "The next frame", true},
      {"an unknown label asks again", branching("49|Nowhere"), "london{Enter}", "What is the capital of France?",
       false},
      {"a lesson without labels ends the question", branching("49|Part Two", false), "london{Enter}{Enter}",
       "The next frame", true},
  };
  for (const Branch& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionLesson lesson(c.lesson);
    ASSERT_TRUE(lesson.run(c.keys).waitingForKey);
    EXPECT_EQ(lesson.m.from(1, 2), c.row1);
    EXPECT_EQ(lesson.atContinuePrompt(), c.prompt);
  }
}

// Without its blanks and capitals the line reads gotopart2, the label of the last frame. If it
// matched no label, the lesson would go on to In order.
TEST(FeedbackBlock, ABranchLineIsALabelNotACommand) {
  QuestionLesson lesson(R"(frame question
1|Where next?
16|on
29|Going on.
27|Go To Part 2
gen
frame text
1|In order
gen
label gotopart2
frame text
1|Part two
eof
)");
  ASSERT_TRUE(lesson.run("on{Enter}{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.from(1, 2), "Part two");
}

// A right answer stays finished when its branch fails, unlike a wrong answer with the same unknown
// label, where the question is asked again.
TEST(FeedbackBlock, AnUnknownLabelIsSaidAndTheFrameEndsAsJudged) {
  QuestionLesson lesson(branching("27|Nowhere"));
  ASSERT_TRUE(lesson.run("paris{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.beeps(), 1);
  EXPECT_EQ(lesson.m.from(17, 2), "Right.");
  EXPECT_TRUE(lesson.atContinuePrompt());
  // The first run stops at the prompt, so a new lesson repeats the entry with one more {Enter} to
  // show where the failed branch leads.
  QuestionLesson goneOn(branching("27|Nowhere"));
  ASSERT_TRUE(goneOn.run("paris{Enter}{Enter}").waitingForKey);
  EXPECT_EQ(goneOn.m.from(1, 2), "The next frame");
}

// No label in this lesson is called end, so the word works without one. It also needs no leading !
// to skip the prompt: the {Enter} that ends the entry already brings up the summary.
TEST(FeedbackBlock, EndLeavesTheLessonAtOnce) {
  QuestionLesson lesson(branching("49|end"));
  ASSERT_TRUE(lesson.run("london{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.from(3, 25), "You are now leaving the lesson");
}

}  // namespace
}  // namespace ks::test
