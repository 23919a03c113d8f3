// "return": back to the frame the last jump was made from, once; typed, it makes the frame it is
// typed on the new place to come back to; with no jump before, it is an ordinary label.
#include <gtest/gtest.h>

#include "tests/presenter/support/shown_frame.h"

namespace ks::test {
namespace {

std::string firstLine(const PresenterMachine& m) { return m.from(1, 2); }

constexpr std::string_view TWO_QUESTIONS = R"(label f
frame question
1|Frame F
gen
frame text
1|Between
gen
label x
frame question
1|Frame X
eof
)";

TEST(FlowReturn, TypedReturnGoesBackAndBecomesTheNewReturnPoint) {
  const std::pair<const char*, const char*> steps[] = {
      {"goto x{Enter}", "Frame X"},
      {"goto x{Enter}goto return{Enter}", "Frame F"},
      // Typed on F, the return now leads to X, where the first one was typed.
      {"goto x{Enter}goto return{Enter}goto return{Enter}", "Frame X"},
      {"goto x{Enter}goto return{Enter}goto return{Enter}goto rt{Enter}", "Frame F"},
  };
  for (const auto& [keys, frame] : steps) EXPECT_EQ(frameAfter(TWO_QUESTIONS, keys), frame) << keys;
}

TEST(FlowReturn, WithoutAnEarlierJumpReturnIsALabel) {
  constexpr std::string_view lesson = R"(frame text
1|Start
25|Return
gen
frame text
1|Next in the file
gen
label return
frame text
1|The label named return
eof
)";
  EXPECT_EQ(frameAfter(lesson, "{Enter}"), "The label named return");

  // Typed with no jump before and no such label, it is a target not found.
  PresenterMachine typed;
  typed.prepare(TWO_QUESTIONS);
  ASSERT_TRUE(typed.run("goto return{Enter}").waitingForKey);
  EXPECT_EQ(firstLine(typed), "Frame F");
  EXPECT_EQ(typed.beeps(), 1);
  EXPECT_TRUE(typed.screen().cursorVisible);
  EXPECT_EQ(typed.screen().cursorRow, 16);
}

TEST(FlowReturn, ALessonReturnGoesBackOnce) {
  constexpr std::string_view lesson = R"(frame question
1|Question Q
gen
label c
frame text
1|Frame C
25|return
gen
label return
frame text
1|The label named return
eof
)";
  const std::pair<const char*, const char*> steps[] = {
      {"goto c{Enter}", "Frame C"},
      {"goto c{Enter}{Enter}", "Question Q"},
      // Answered and gone on in file order: C is reached without a jump, so its return is the label.
      {"goto c{Enter}{Enter}x{Enter}{Enter}", "Frame C"},
      {"goto c{Enter}{Enter}x{Enter}{Enter}{Enter}", "The label named return"},
  };
  for (const auto& [keys, frame] : steps) EXPECT_EQ(frameAfter(lesson, keys), frame) << keys;
}

}  // namespace
}  // namespace ks::test
