// The frame cycle from the first frame to the end of the lesson: text frames and their
// targets, the frame read ahead, empty lessons, the end of the file and frames not counted.
#include <gtest/gtest.h>

#include "tests/presenter/support/shown_frame.h"

namespace ks::test {
namespace {

std::string firstLine(const PresenterMachine& m) { return m.from(1, 2); }
bool leaving(const PresenterMachine& m) { return m.from(3, 25) == "You are now leaving the lesson"; }

constexpr std::string_view TARGET_ON_LINE_25 = R"(frame text
1|Frame A
25|C
gen
frame text
1|Frame B
gen
label c
frame text
1|Frame C
eof
)";

TEST(CycleFrames, ATextFrameWithATargetWaitsThenShowsTheTarget) {
  PresenterMachine m;
  m.prepare(TARGET_ON_LINE_25);
  ASSERT_TRUE(m.run("").waitingForKey);
  EXPECT_EQ(firstLine(m), "Frame A");
  EXPECT_EQ(m.columnOf(25, "Press "), 68);

  EXPECT_EQ(frameAfter(TARGET_ON_LINE_25, "{Enter}"), "Frame C");
  // One page back from C is A, not B, which was read ahead but never shown.
  EXPECT_EQ(frameAfter(TARGET_ON_LINE_25, "{Enter}{PgUp}"), "Frame A");
}

TEST(CycleFrames, AnExclamationMarkPassesOverTheContinuePrompt) {
  const std::pair<const char*, const char*> cases[] = {
      {"!C", "Frame C"},  // the jump at once
      {"!", "Frame B"},   // no jump: the next frame at once
  };
  for (const auto& [target, frame] : cases) {
    SCOPED_TRACE(target);
    std::string lesson(TARGET_ON_LINE_25);
    lesson.replace(lesson.find("25|C"), 4, std::string("25|") + target);
    EXPECT_EQ(frameAfter(lesson, ""), frame);
  }
}

TEST(CycleFrames, AMissingTargetIsSaidAndTheLessonGoesOn) {
  std::string lesson(TARGET_ON_LINE_25);
  lesson.replace(lesson.find("25|C"), 4, "25|Nowhere");
  PresenterMachine m;
  m.prepare(lesson);
  ASSERT_TRUE(m.run("").waitingForKey);
  // The alert came and went (the continue prompt clears its row); the frame waits as usual.
  EXPECT_EQ(m.beeps(), 1);
  EXPECT_GE(m.machine().clock().steady(), std::chrono::seconds(2));
  EXPECT_EQ(firstLine(m), "Frame A");
  EXPECT_EQ(m.columnOf(25, "Press "), 68);
  EXPECT_EQ(frameAfter(lesson, "{Enter}"), "Frame B");
}

TEST(CycleFrames, ALessonWithoutFramesEndsAtOnce) {
  for (const char* lesson : {"eof\n", "register CLASS1\neof\n"}) {
    SCOPED_TRACE(lesson);
    PresenterMachine m;
    m.prepare(lesson);
    ASSERT_TRUE(m.run("").waitingForKey);
    EXPECT_TRUE(leaving(m)) << m.screenText();
    EXPECT_EQ(m.from(16, 27), "         Score =  0  %");
  }
}

TEST(CycleFrames, TheLessonEndsAfterItsLastFrame) {
  EXPECT_EQ(frameAfter(THREE_FRAMES, "{Enter}{Enter}"), "Third frame");
  PresenterMachine left;
  left.prepare(THREE_FRAMES);
  ASSERT_TRUE(left.run("{Enter}{Enter}{Enter}").waitingForKey);
  EXPECT_TRUE(leaving(left));
}

TEST(CycleFrames, AJumpBackFromTheLastFrameGoesOnPastIt) {
  constexpr std::string_view lesson = R"(label top
frame text
1|Top
gen
frame text
1|Last frame
25|top
eof
)";
  // The read-ahead met the end marker on the last frame; the jump forgets it.
  EXPECT_EQ(frameAfter(lesson, "{Enter}{Enter}"), "Top");
  EXPECT_EQ(frameAfter(lesson, "{Enter}{Enter}{Enter}"), "Last frame");
}

TEST(CycleFrames, AJumpToTheEndMarkerEndsTheLesson) {
  PresenterMachine m;
  m.prepare(R"(frame text
1|Only frame
25|finish
gen
label finish
eof
)");
  ASSERT_TRUE(m.run("{Enter}").waitingForKey);
  EXPECT_TRUE(leaving(m)) << m.screenText();
}

TEST(CycleFrames, AQuestionWithLine104IsAskedButNotCounted) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "Number Questions =  1"},
      {"104|x\n", "Number Questions =  0"},
      {"104|\\x20\n", "Number Questions =  0"},
  };
  for (const auto& [line104, counted] : cases) {
    SCOPED_TRACE(line104);
    PresenterMachine m;
    m.prepare(std::string("frame question\n1|A question\n") + line104 + "eof\n");
    ASSERT_TRUE(m.run("an answer{Enter}{Enter}").waitingForKey);
    EXPECT_TRUE(leaving(m));
    EXPECT_EQ(m.from(14, 27), counted);
  }
}

}  // namespace
}  // namespace ks::test
