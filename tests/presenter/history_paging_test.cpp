// Paging back through the frames seen: the page keys at the continue prompt and in the answer
// field, the history's limit of 120 frames, and frames seen again not counted again.
#include <gtest/gtest.h>

#include "tests/presenter/support/shown_frame.h"

namespace ks::test {
namespace {

std::string firstLine(const PresenterMachine& m) { return m.from(1, 2); }

std::string textFrames(int count) {
  std::string lesson;
  for (int n = 1; n <= count; ++n) lesson += "frame text\n1|Frame " + std::to_string(n) + "\ngen\n";
  return lesson + "eof\n";
}

struct PageCase {
  const char* keys;
  const char* frame;  // on the screen afterwards
  bool prompt;        // the continue prompt stands on row 25
};

TEST(HistoryPaging, PageKeysAtTheContinuePromptMoveThroughTheFramesSeen) {
  const PageCase cases[] = {
      {"{Enter}{Enter}", "Frame 3", true},
      {"{Enter}{Enter}{PgUp}", "Frame 2", false},
      {"{Enter}{Enter}{PgUp}{PgUp}", "Frame 1", false},
      {"{Enter}{Enter}{Home}", "Frame 1", false},
      {"{Enter}{Enter}{Home}{PgDn}", "Frame 2", false},
      {"{Enter}{Enter}{Home}{End}", "Frame 3", true},
      {"{Enter}{Enter}{Home}{PgDn}{PgDn}", "Frame 3", true},
      // Refused: no page before the first, none after the newest.
      {"{Enter}{Enter}{Home}{PgUp}", "Frame 1", false},
      {"{Enter}{Enter}{PgDn}", "Frame 3", true},
      // End and Home move to the page they are on.
      {"{End}", "Frame 1", true},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.keys);
    PresenterMachine m;
    m.prepare(textFrames(4));
    ASSERT_TRUE(m.run(c.keys).waitingForKey);
    EXPECT_EQ(firstLine(m), c.frame);
    EXPECT_EQ(m.columnOf(25, "Press "), c.prompt ? 68 : 0);
  }
}

TEST(HistoryPaging, AnOlderPageTakesOnlyPageKeys) {
  const std::pair<const char*, const char*> cases[] = {
      {"{Enter}{PgUp}{Enter}", "PgUp, PgDn, Home, or End"},
      {"{Enter}{PgUp}x", "PgUp, PgDn, Home, or End"},
      {"{Enter}{PgUp}{PgUp}", "PgUp, PgDn, Home, or End"},
      {"{Enter}{PgDn}", " Oops! Wrong key."},
  };
  for (const auto& [keys, message] : cases) {
    SCOPED_TRACE(keys);
    PresenterMachine m;
    m.prepare(textFrames(4));
    ASSERT_TRUE(m.run(keys).waitingForKey);
    EXPECT_EQ(m.from(25, 2).substr(0, std::string_view(message).size()), message);
  }
}

TEST(HistoryPaging, AfterMoreThan120FramesTheOldestAreForgotten) {
  const std::string lesson = textFrames(126);
  EXPECT_EQ(frameAfter(lesson, times(124, "{Enter}") + "{Home}"), "Frame 6");
  EXPECT_EQ(frameAfter(lesson, times(124, "{Enter}") + "{Home}{End}"), "Frame 125");
}

constexpr std::string_view TWO_QUESTIONS = R"(frame question
1|Question one
gen
frame question
1|Question two
eof
)";

TEST(HistoryPaging, AQuestionLookedAtAgainTakesOnlyPageKeys) {
  const PageCase cases[] = {
      {"a{Enter}{Enter}{PgUp}", "Question one", false},
      {"a{Enter}{Enter}{PgUp}{End}", "Question two", false},
      {"a{Enter}{Enter}{PgUp}{PgDn}", "Question two", false},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.keys);
    PresenterMachine m;
    m.prepare(TWO_QUESTIONS);
    ASSERT_TRUE(m.run(c.keys).waitingForKey);
    EXPECT_EQ(firstLine(m), c.frame);
    EXPECT_EQ(m.screen().cursorRow, 16);
  }
  PresenterMachine m;
  m.prepare(TWO_QUESTIONS);
  ASSERT_TRUE(m.run("a{Enter}{Enter}{PgUp}b").waitingForKey);
  EXPECT_EQ(m.machine().text(25, 2, 24), "PgUp, PgDn, Home, or End");
  EXPECT_EQ(m.from(16, 2), "");
}

TEST(HistoryPaging, BackToTheNewestFrameItIsNeitherRecordedNorCountedAgain) {
  // Question two looked away from and back to, then a page back shows question one, once.
  EXPECT_EQ(frameAfter(TWO_QUESTIONS, "a{Enter}{Enter}{PgUp}{End}{PgUp}"), "Question one");
  PresenterMachine counted;
  counted.prepare(TWO_QUESTIONS);
  ASSERT_TRUE(counted.run("a{Enter}{Enter}{PgUp}{End}b{Enter}{Enter}").waitingForKey);
  EXPECT_EQ(counted.from(3, 25), "You are now leaving the lesson");
  EXPECT_EQ(counted.from(14, 27), "Number Questions =  2");
}

}  // namespace
}  // namespace ks::test
