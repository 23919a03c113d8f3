// The continue prompt at the end of every frame, and paging back through the frames seen, as a
// student goes through a lesson of text frames.
#include <gtest/gtest.h>

#include "tests/presenter/support/presenter_machine.h"
#include "tests/presenter/support/question_lesson.h"

namespace ks::test {
namespace {

// Plays short lessons on a headless machine with typed keys, then reads the screen, beeps and
// presenter state to see how the end of a frame treats them. Some tests give run() the keys for a
// lesson from its start. Others take a Presenter from startedUp(), set its fields, and call
// frameCycle or waitToContinue directly, so that marks, history and counters can be set and read.
// A result of waitingForKey means the typed keys ran out while the presenter was asking for
// another.
const std::string PROMPT = "Press " + std::string(ENTER_PICTURE);

TEST(ContinuePrompt, StandsAtTheRightOfRowTwentyFive) {
  // On the mono display the column is 80 - 12 = 68 whatever the lesson's width. On the colour
  // display it follows the width: 40 - 12 = 28 and 64 - 12 = 52.
  struct Case {
    HandoverRecord handover;
    int width;
    int column;
  } cases[] = {{monoHandover(), 40, 68}, {monoHandover(), 80, 68}, {colourHandover(), 40, 28}, {colourHandover(), 64, 52}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    PresenterMachine m("", c.handover);
    m.prepare("width " + std::to_string(c.width) + "\n" + std::string(ONE_FRAME));
    ASSERT_TRUE(m.run("").waitingForKey);
    EXPECT_EQ(m.from(25, c.column), PROMPT);
    EXPECT_EQ(m.attribute(25, c.column), REVERSE);
    // Drawing the prompt on row 25 must not leave the cursor there.
    EXPECT_EQ(m.screen().cursorRow, 16);
    EXPECT_EQ(m.screen().cursorColumn, 1);
  }
}

TEST(ContinuePrompt, EachEnterShowsTheNextFrameAndTheLastReturnsToTheFrontEnd) {
  PresenterMachine m;
  m.prepare(THREE_FRAMES);
  ASSERT_TRUE(m.run("{Enter}{Enter}").waitingForKey);
  EXPECT_EQ(m.from(1, 2), "Third frame");
  EXPECT_EQ(m.from(25, 68), PROMPT);

  // Set to a value other than the 3 expected below, so that the 3 can only come from the run
  // itself.
  m.pc().bios.setRunState(2);
  // The third Enter leaves the lesson; the fourth leaves its summary.
  const Ending ending = m.run("{Enter}{Enter}{Enter}{Enter}");
  ASSERT_TRUE(ending.started);
  EXPECT_EQ(ending.started->filename(), "KSMENU.EXE");
  EXPECT_EQ(m.runState(), 3);
}

TEST(ContinuePrompt, OtherKeysAreRefusedWithAnAlert) {
  PresenterMachine m;
  m.prepare(THREE_FRAMES);
  // PgUp is a wrong key here too, because no frame comes before the first; that makes three
  // refusals and three beeps.
  ASSERT_TRUE(m.run("x{F1}{PgUp}").waitingForKey);
  EXPECT_EQ(m.from(1, 2), "First frame");
  EXPECT_EQ(m.machine().text(25, 2, 17), " Oops! Wrong key.");
  EXPECT_EQ(m.attribute(25, 2), REVERSE);
  EXPECT_EQ(m.from(25, 68), PROMPT);
  EXPECT_EQ(m.beeps(), 3);
}

TEST(ContinuePrompt, PageKeysMoveThroughTheFramesSeen) {
  PresenterMachine m;
  m.prepare(THREE_FRAMES);
  // Each run starts the lesson over, so the two Enters are needed every time to reach the third
  // frame before paging.
  ASSERT_TRUE(m.run("{Enter}{Enter}{PgUp}").waitingForKey);
  EXPECT_EQ(m.from(1, 2), "Second frame");
  EXPECT_EQ(m.from(25, 60), "");  // an older page shows no prompt

  // On an older page a wrong key gets a different message, naming the paging keys.
  ASSERT_TRUE(m.run("{Enter}{Enter}{PgUp}x").waitingForKey);
  EXPECT_EQ(m.machine().text(25, 2, 24), "PgUp, PgDn, Home, or End");

  ASSERT_TRUE(m.run("{Enter}{Enter}{Home}").waitingForKey);
  EXPECT_EQ(m.from(1, 2), "First frame");
  ASSERT_TRUE(m.run("{Enter}{Enter}{Home}{PgDn}").waitingForKey);
  EXPECT_EQ(m.from(1, 2), "Second frame");
  ASSERT_TRUE(m.run("{Enter}{Enter}{Home}{End}").waitingForKey);
  EXPECT_EQ(m.from(1, 2), "Third frame");
  EXPECT_EQ(m.from(25, 68), PROMPT);

  // Back on the newest frame, Enter goes on: the lesson ends after the third frame.
  EXPECT_TRUE(m.run("{Enter}{Enter}{Home}{End}{Enter}{Enter}").started);
}

TEST(ContinuePrompt, PagingBackDoesNotCountTheFrameAgain) {
  PresenterMachine m;
  m.prepare(THREE_FRAMES);
  Presenter& p = m.startedUp();
  // Five screens come up, frames 1, 2, 1, 2, 3, but only three are new, so both the counter and
  // historyTop must end at 3.
  ASSERT_TRUE(m.call("{Enter}{PgUp}{PgDn}{Enter}", [&] { frameCycle(p); }).waitingForKey);
  EXPECT_EQ(m.from(1, 2), "Third frame");
  EXPECT_EQ(p.stats.counters[SHOWN_TEXT], 3);
  EXPECT_EQ(p.history.historyTop, 3);
}

TEST(ContinuePrompt, ASkipMarkPassesThePromptOnce) {
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  Presenter& p = m.startedUp();
  p.continuePrompt.skipContinue = true;
  // With no keys typed, a false waitingForKey shows that the wait returned without asking. The
  // mark is used up by this, or later prompts would be passed over too.
  EXPECT_FALSE(m.call("", [&] { waitToContinue(p); }).waitingForKey);
  EXPECT_FALSE(p.continuePrompt.skipContinue);
  EXPECT_TRUE(m.call("", [&] { waitToContinue(p); }).waitingForKey);
}

TEST(ContinuePrompt, AnEnterTypedBeforeThePromptDoesNotPassIt) {
  PresenterMachine m;
  m.prepare(THREE_FRAMES);
  Presenter& p = m.startedUp();
  // Pressed while the frame was still coming up: the student has not seen the prompt yet.
  m.machine().keyAt(std::chrono::milliseconds(0), "\r");
  // Moves the clock past the key's time, so the Enter is already waiting when the frame cycle
  // begins.
  m.machine().clock().advance(std::chrono::milliseconds(10));
  ASSERT_TRUE(m.call("", [&] { frameCycle(p); }).waitingForKey);
  EXPECT_EQ(m.from(1, 2), "First frame");
  EXPECT_EQ(m.from(25, 68), PROMPT);
}

TEST(ContinuePrompt, OnlyOneKeyTypedAheadIsThrownAway) {
  // One key is dropped and the next is obeyed: of two Enters the second passes the prompt, and
  // after x the Enter does. F1 counts as one key.
  struct Case {
    const char* typedAhead;
    const char* frameShown;
  } cases[] = {{"x", "First frame"}, {"{F1}", "First frame"}, {"\r\r", "Second frame"}, {"x\r", "Second frame"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typedAhead);
    PresenterMachine m;
    m.prepare(THREE_FRAMES);
    Presenter& p = m.startedUp();
    m.machine().keyAt(std::chrono::milliseconds(0), c.typedAhead);
    m.machine().clock().advance(std::chrono::milliseconds(10));
    ASSERT_TRUE(m.call("", [&] { frameCycle(p); }).waitingForKey);
    EXPECT_EQ(m.from(1, 2), c.frameShown);
    EXPECT_EQ(m.row(25), std::string(67, ' ') + PROMPT);
    EXPECT_EQ(m.beeps(), 0);  // the key thrown away was no wrong key
  }
}

// A student who answers and presses on at once keeps what the feedback said on row 25.
TEST(ContinuePrompt, AKeyTypedAheadAfterAnAnswerLeavesTheStatusRowStanding) {
  const std::string musicError = "Oops!  Error in the music!";
  for (const bool typedAhead : {false, true}) {
    SCOPED_TRACE(typedAhead);
    QuestionLesson lesson(frameThenText("question", "1|What is the capital of France?\n16|paris\n29|Right.\n25|L99Q\n"));
    lesson.m.machine().keys("paris{Enter}");
    if (typedAhead) lesson.m.machine().keyAt(std::chrono::milliseconds(0), "{Enter}");
    ASSERT_TRUE(lesson.run("").waitingForKey);
    EXPECT_EQ(lesson.m.from(17, 2), "Right.");
    EXPECT_EQ(lesson.m.from(25, 68), PROMPT);
    EXPECT_EQ(lesson.m.attribute(25, 68), REVERSE);
    // The Enter typed ahead does not pass the prompt, but it keeps the row from being blanked;
    // without it the message is gone.
    EXPECT_EQ(lesson.m.machine().text(25, 2, static_cast<int>(musicError.size())),
              typedAhead ? musicError : std::string(musicError.size(), ' '));
  }
}

TEST(ContinuePrompt, TheStatusRowStaysOnlyForAKeyTypedAheadOnAnAnswerFrame) {
  struct Case {
    int frameType;
    bool typedAhead;
    bool messageStays;
  } cases[] = {{TEXT_FRAME, true, false}, {TEXT_FRAME, false, false}, {QUESTION_FRAME, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameType << (c.typedAhead ? " with a key typed ahead" : ""));
    PresenterMachine m;
    m.prepare(THREE_FRAMES);
    Presenter& p = m.startedUp();
    // Set by hand, so that waitToContinue takes the frame just shown for one of this type.
    p.cycle.shownType = c.frameType;
    p.status.statusRow = 25;
    p.status.statusMessage = "Left by the frame";
    alert(p);
    if (c.typedAhead) m.machine().keyAt(std::chrono::milliseconds(0), "x");
    ASSERT_TRUE(m.call("", [&] { waitToContinue(p); }).waitingForKey);
    // The message with its leading blank is 18 characters; 49 blanks fill it to 67, so the prompt
    // starts at column 68 either way.
    EXPECT_EQ(m.row(25), (c.messageStays ? " Left by the frame" + std::string(49, ' ') : std::string(67, ' ')) + PROMPT);
    // The key typed ahead is taken even when the message stays.
    EXPECT_EQ(m.machine().keysLeft(), 0u);
  }
}

TEST(ContinuePrompt, AfterAnAnswerFramePageKeysAreWrongKeys) {
  PresenterMachine m;
  m.prepare(THREE_FRAMES);
  Presenter& p = m.startedUp();
  p.cycle.shownType = QUESTION_FRAME;
  // There is an earlier page to go to, so PgUp is refused because of the frame's type and not for
  // want of history.
  p.history.historyCur = p.history.historyTop = 2;
  ASSERT_TRUE(m.call("{PgUp}", [&] { waitToContinue(p); }).waitingForKey);
  EXPECT_EQ(m.machine().text(25, 2, 17), " Oops! Wrong key.");
  EXPECT_EQ(p.history.historyCur, 2);

  // A page key that ended the answer line leaves the frame at once.
  p.keys.pageKey = true;
  // No keys are typed, so stopping at the prompt would show as waitingForKey; pageKey alone must
  // make the wait return.
  EXPECT_FALSE(m.call("", [&] { waitToContinue(p); }).waitingForKey);
}

}  // namespace
}  // namespace ks::test
