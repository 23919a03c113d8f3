// Lessons whose records are well formed but lead the presenter round in circles: each must still
// come to a screen that asks the student for a key.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ks::test
