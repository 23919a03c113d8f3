// Commands typed into the answer line: the forms of goto, the quit words, targets that are not
// there, and the special target "end".
#include <gtest/gtest.h>

#include "presenter/core/flow_commands.h"
#include "tests/presenter/support/question_lesson.h"
#include "tests/presenter/support/shown_frame.h"

namespace ks::test {
namespace {

constexpr std::string_view LABELLED_LESSON = R"(frame question
1|Where to?
gen
frame text
1|Next in the file
gen
label summary
frame text
1|The summary frame
gen
label y
frame text
1|Frame y
eof
)";

constexpr int PROMPT_COLUMN = 68;

std::string firstLine(const PresenterMachine& m) { return m.from(1, 2); }

TEST(FlowGoto, EveryFormOfGotoJumpsToTheLabel) {
  const std::pair<const char*, const char*> cases[] = {
      {"Goto Summary", "The summary frame"},
      {"go to summary", "The summary frame"},
      {"goto label summary", "The summary frame"},
      {"GO TO LABEL Sum Mary", "The summary frame"},
      {"goto label y", "Frame y"},
      {"goto    label y", "Frame y"},
      {"goto !y", "Frame y"},
  };
  for (const auto& [typed, frame] : cases) {
    SCOPED_TRACE(typed);
    PresenterMachine m;
    m.prepare(LABELLED_LESSON);
    ASSERT_TRUE(m.run(std::string(typed) + "{Enter}").waitingForKey);
    EXPECT_EQ(firstLine(m), frame);
    // The target frame waits at its own continue prompt.
    EXPECT_EQ(m.columnOf(25, "Press "), PROMPT_COLUMN);
  }
}

TEST(FlowGoto, LinesThatAreNotAGotoAreJudgedAsAnswers) {
  for (const std::string typed : {"goto abcd label y", "goto     label y", "goto", "go", "gone to summary", "a goto y"}) {
    SCOPED_TRACE(typed);
    // Judged: the question frame stays, at its continue prompt; Enter then goes on in file order.
    PresenterMachine judged;
    judged.prepare(LABELLED_LESSON);
    ASSERT_TRUE(judged.run(typed + "{Enter}").waitingForKey);
    EXPECT_EQ(firstLine(judged), "Where to?");
    EXPECT_EQ(judged.columnOf(25, "Press "), PROMPT_COLUMN);
    EXPECT_EQ(frameAfter(LABELLED_LESSON, typed + "{Enter}{Enter}"), "Next in the file");
  }
}

TEST(FlowGoto, TheGotoIsAnnouncedOnTheStatusRow) {
  PresenterMachine m;
  m.prepare(LABELLED_LESSON);
  Presenter& p = showFirstFrame(m);
  m.call("goto label Sum Mary{Enter}", [&] { readAnswerLine(p); });
  EXPECT_EQ(m.from(25, 22), "OK.. Going to =>summary<=");
  EXPECT_EQ(p.flow.branchState, RELOAD_NOW);
}

TEST(FlowGoto, AnUnknownTargetIsSaidAndTheQuestionAskedAgain) {
  for (const char* lesson : {LABELLED_LESSON.data(), "frame question\n1|Where to?\neof\n"}) {
    PresenterMachine m;
    m.prepare(lesson);
    Presenter& p = showFirstFrame(m);
    const auto before = m.machine().clock().steady();
    m.call("goto No Where{Enter}", [&] { readAnswerLine(p); });
    EXPECT_EQ(m.machine().text(25, 2, 23), "Oops!  No nowhere found");
    EXPECT_EQ(m.attribute(25, 2), REVERSE);
    EXPECT_EQ(m.beeps(), 1);
    EXPECT_GE(m.machine().clock().steady() - before, std::chrono::seconds(2));
    EXPECT_TRUE(p.flow.askAgain);
    EXPECT_FALSE(p.flow.questionDone);
    EXPECT_EQ(p.flow.branchState, NO_BRANCH);
  }
  // In the whole program the field is blanked and the same question waits for another entry.
  PresenterMachine m;
  m.prepare(LABELLED_LESSON);
  ASSERT_TRUE(m.run("goto nowhere{Enter}ab").waitingForKey);
  EXPECT_EQ(firstLine(m), "Where to?");
  EXPECT_EQ(m.from(16, 2), "ab");
}

TEST(FlowGoto, QuitWordsAndGotoEndLeaveTheLessonUncounted) {
  for (const char* typed : {"quit", "I quit now", "signoff", "SIGN OFF please", "goto end", "go to END"}) {
    SCOPED_TRACE(typed);
    PresenterMachine m;
    m.prepare(LABELLED_LESSON);
    ASSERT_TRUE(m.run(std::string(typed) + "{Enter}").waitingForKey);
    EXPECT_EQ(m.from(3, 25), "You are now leaving the lesson");
    // The question left unanswered does not lower the score.
    EXPECT_EQ(m.from(14, 27), "Number Questions =  0");
  }
}

// The quit words stop the lesson only as words of their own; inside a longer word they are part
// of an answer and judged like one.
TEST(FlowGoto, TheQuitWordsQuitOnlyAsWholeWords) {
  const std::pair<const char*, bool> cases[] = {
      {"quit", true},           {"QUIT", true},           {"I quit now", true},      {"quit.", true},
      {"(quit)", true},         {"signoff", true},        {"signof", true},          {"Sign Off", true},
      {"time to sign off", true}, {"ok,signoff!", true},  {"equity", false},         {"antiquity", false},
      {"ubiquitous", false},    {"not quite sure", false}, {"quits", false},         {"quit2", false},
      {"signoffs", false},      {"design offer", false},  {"sign office", false},    {"\x82quit", false},
  };
  constexpr std::string_view EQUITY = "1|What is fairness called?\n16|equity\n29|Right.\n94|x\n37|No.\n";
  for (const auto& [typed, quits] : cases) {
    SCOPED_TRACE(typed);
    QuestionLesson lesson(frameThenText("question", EQUITY));
    ASSERT_TRUE(lesson.run(std::string(typed) + "{Enter}").waitingForKey);
    if (quits) {
      EXPECT_EQ(lesson.m.from(3, 25), "You are now leaving the lesson");
      EXPECT_EQ(lesson.m.from(14, 27), "Number Questions =  0");
      continue;
    }
    // Judged: the question stays with its feedback and is counted.
    EXPECT_EQ(lesson.m.from(1, 2), "What is fairness called?");
    EXPECT_EQ(lesson.m.from(17, 2), std::string(typed) == "equity" ? "Right." : "No.");
    EXPECT_EQ(lesson.counter(SHOWN_QUESTION), 1);
  }
}

TEST(FlowGoto, AFrameLeftByAGotoIsNotCounted) {
  PresenterMachine m;
  m.prepare(R"(frame question
1|Counted?
gen
label last
frame question
1|Last question
eof
)");
  // Left by a goto, then the last question answered and the lesson over.
  ASSERT_TRUE(m.run("goto last{Enter}x{Enter}{Enter}").waitingForKey);
  EXPECT_EQ(m.from(14, 27), "Number Questions =  1");
}

}  // namespace
}  // namespace ks::test
