// Damaged lessons: records that are well formed but lead the presenter round in circles, each of
// which must still come to a screen that asks the student for a key; and lesson files cut short,
// which must stop before they judge or record anything.
#include <gtest/gtest.h>

#include "platform/dos/mbf.h"
#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {
namespace {

const std::string PROMPT = "Press " + std::string(ENTER_PICTURE);

constexpr const char* TWO_FRAME_CIRCLE = R"(label a
frame text
1|Frame A
25|!b
gen
label b
frame text
1|Frame B
25|!a
eof
)";

// Text frames whose targets skip their continue prompts ("!") and lead back to a frame already
// passed: without a prompt somewhere in the circle the frames would be shown for ever.
TEST(DamagedLesson, CircleOfSkippedPromptsStopsAtAPrompt) {
  struct Case {
    const char* name;
    const char* source;
    const char* keys;
    const char* frameShown;
  } cases[] = {
      {"frame leads to itself", R"(frame text
1|Welcome
gen
label again
frame text
1|Round again
25|!again
eof
)",
       "{Enter}", "Round again"},
      {"two frames lead to each other", TWO_FRAME_CIRCLE,
       "", "Frame A"},
      {"the student goes on round the circle", TWO_FRAME_CIRCLE, "{Enter}{Enter}", "Frame A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PresenterMachine m;
    m.prepare(c.source);
    ASSERT_TRUE(m.run(c.keys).waitingForKey);
    EXPECT_EQ(m.from(1, 2), c.frameShown);
    EXPECT_EQ(m.from(25, 68), PROMPT);
  }
}

// On the colour display a lesson wider than 41 is shown at 80 columns; one wider than the screen
// has its lines cut at the edge, and its prompt and the rows it blanks stay on the screen too.
TEST(DamagedLesson, LessonWiderThanTheScreenKeepsItsPromptOnTheColourDisplay) {
  constexpr const char* TEXT_FRAME = "frame text\n1|Hello\neof\n";
  constexpr const char* QUESTION_FRAME = "frame question\n1|Hello\n16|Paris\n29|Right.\neof\n";
  struct Case {
    int width;
    const char* frame;
    const char* keys;
    int column;
  } cases[] = {{80, TEXT_FRAME, "", 68},  {82, TEXT_FRAME, "", 70},  {114, TEXT_FRAME, "", 70},
               {128, TEXT_FRAME, "", 70}, {80, QUESTION_FRAME, "Paris{Enter}", 68}, {114, QUESTION_FRAME, "Paris{Enter}", 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    PresenterMachine m("", colourHandover());
    m.prepare("width " + std::to_string(c.width) + "\n" + c.frame);
    ASSERT_TRUE(m.run(c.keys).waitingForKey);
    EXPECT_EQ(m.from(1, 2), "Hello") << m.screenText();
    EXPECT_EQ(m.from(25, c.column), PROMPT) << m.screenText();
  }
}

std::string mbf(double value) {
  const auto bytes = toMbfDouble(value);
  return std::string(bytes.begin(), bytes.end());
}

// Two questions answered "yes", 80-byte records: 1-5 the first frame and its "gen", 6-10 the
// second, 11 the end marker.
constexpr const char* TWO_QUESTIONS = R"(frame question
1|First question
16|yes
29|Right.
gen
frame question
1|Second question
16|yes
29|Right.
gen
eof
)";

// A lesson file that ends inside a frame, an option block or a record has lost part of the
// lesson: the unusable-lesson stop when the loader meets the cut, and the registered student's
// record as it was. A file that ends after a whole frame, or in the end marker's record once the
// marker is whole, is a lesson that ends there.
TEST(DamagedLesson, ALessonFileCutShortStopsWithNothingRecorded) {
  struct Case {
    const char* name;
    std::string source;
    bool damaged;
  } cases[] = {
      {"cut after a line of the second frame", std::string(TWO_QUESTIONS) + "lesson-size 720\n", true},
      {"cut inside a record of the second frame", std::string(TWO_QUESTIONS) + "lesson-size 570\n", true},
      {"cut inside the first frame's header", std::string(TWO_QUESTIONS) + "lesson-size 1\n", true},
      {"cut inside an option block", "frame question\n1|First question\n16|yes\n29|Right.\ngen\noptions\n3||x\n", true},
      {"cut inside the end marker", std::string(TWO_QUESTIONS) + "lesson-size 803\n", true},
      {"cut after the end marker's five bytes", std::string(TWO_QUESTIONS) + "lesson-size 805\n", false},
      {"ends after a gen without the end marker", std::string(TWO_QUESTIONS) + "lesson-size 800\n", false},
      {"whole", TWO_QUESTIONS, false},
  };
  // One student, 1003, in record 2.
  const std::string classFile = mbf(1) + std::string(64, ' ') + mbf(1003) + "01-01-1986" + std::string(62, ' ');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandoverRecord record = monoHandover();
    record.recordFileName = "A:CLASS1";
    record.registrationRequired = 1;
    record.studentRecordNumber = 2;
    record.studentNumber = 1003;
    PresenterMachine m("", record);
    m.prepare(c.source);
    writeFile(m.drive('B') / "CLASS1", classFile);
    m.pc().bios.setRunState(2);
    const Ending ending = m.run("yes{Enter}{Enter}yes{Enter}{Enter}{Enter}");
    if (!c.damaged) {
      EXPECT_TRUE(ending.started) << m.screenText();
      EXPECT_NE(readFile(m.drive('B') / "CLASS1"), classFile);
      continue;
    }
    EXPECT_EQ(m.from(5, 22), "contains unusable information.") << m.screenText();
    EXPECT_EQ(ending.status, 1);
    EXPECT_FALSE(ending.started);
    EXPECT_EQ(m.runState(), 0);
    EXPECT_EQ(readFile(m.drive('B') / "CLASS1"), classFile);
  }
}

}  // namespace
}  // namespace ks::test
