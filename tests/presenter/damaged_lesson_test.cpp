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

}  // namespace
}  // namespace ks::test
