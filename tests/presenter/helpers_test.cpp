// The small routines every part of the presenter uses: the key reader, the alert line, the
// three-second pause, the status rows, the counters, the run state and target normalisation.
#include <gtest/gtest.h>

#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {
namespace {

// An extended key has length 2 and its scan code as the code, so the length is what tells {Home}
// from G, both 71, and {PgUp} from I, both 73. The page flags may be set for the extended keys
// only.
TEST(GetKey, DecodesOrdinaryExtendedAndPageKeys) {
  struct Case {
    const char* key;
    int length, code;
    bool page, home, up, end, down;
  } cases[] = {
      {"{F1}", 2, 59, false, false, false, false, false},  {"G", 1, 71, false, false, false, false, false},
      {"I", 1, 73, false, false, false, false, false},     {"{Home}", 2, 71, true, true, false, false, false},
      {"{PgUp}", 2, 73, true, false, true, false, false},  {"{End}", 2, 79, true, false, false, true, false},
      {"{PgDn}", 2, 81, true, false, false, false, true},  {"{Up}", 2, 72, false, false, false, false, false},
      {"{Enter}", 1, 13, false, false, false, false, false}, {"{Esc}", 1, 27, false, false, false, false, false},
      {"{Bksp}", 1, 8, false, false, false, false, false},
  };
  // All keys go through one presenter, so each reading must also clear the flags of the key
  // before: {PgUp} comes right after {Home} and has to leave homeKey false.
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  Presenter& p = m.startedUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    m.call(c.key, [&] { getKey(p); });
    EXPECT_EQ(p.keys.keyLength, c.length);
    EXPECT_EQ(p.keys.keyCode, c.code);
    EXPECT_EQ(p.keys.pageKey, c.page);
    EXPECT_EQ(p.keys.homeKey, c.home);
    EXPECT_EQ(p.keys.pageUpKey, c.up);
    EXPECT_EQ(p.keys.endKey, c.end);
    EXPECT_EQ(p.keys.pageDownKey, c.down);
  }
}

TEST(Alert, BeepsOrPlaysThePendingMusicThenShowsTheMessageReversed) {
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  Presenter& p = m.startedUp();
  p.status.statusRow = 24;
  p.status.statusMessage = "Careful";
  p.status.pendingMusic = "L16 C";
  alert(p);
  EXPECT_EQ(m.beeps(), 0);
  ASSERT_FALSE(m.machine().tones().empty());  // the note and the rest after it
  EXPECT_NE(m.machine().tones()[0].tone.frequency, 800);
  // Playing uses the music up, which is why the second alert below, with nothing set in between,
  // beeps instead.
  EXPECT_EQ(p.status.pendingMusic, "");
  EXPECT_EQ(m.from(24, 2), "Careful");
  EXPECT_EQ(m.attribute(24, 2), REVERSE);
  // "Careful" takes columns 2 to 8, so column 9 is the first that must not be reversed.
  EXPECT_EQ(m.attribute(24, 9), NORMAL);
  EXPECT_EQ(m.pc().console.foreground(), 7);

  alert(p);
  EXPECT_EQ(m.beeps(), 1);
}

// The pause watches the seconds of the clock and not the time elapsed. From 10.5 seconds it ends
// as soon as 13 is reached, after 2.5 seconds, so three seconds are the most it takes. Second 58
// has to wrap round to 1, and the last case carries into the next hour.
TEST(PauseThreeSeconds, WaitsUntilTheSecondsHaveMovedOnByThree) {
  struct Case {
    int minute, second, millisecond;
    const char* after;
  } cases[] = {{0, 58, 0, "12:01:01"}, {0, 10, 500, "12:00:13"}, {59, 59, 999, "13:00:02"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    PresenterMachine m;
    m.prepare(ONE_FRAME);
    Presenter& p = m.startedUp();
    m.machine().clock().setTime(12, c.minute, c.second, c.millisecond);
    const auto before = m.machine().clock().steady();
    pauseThreeSeconds(p);
    EXPECT_EQ(m.machine().clock().timeText(), c.after);
    EXPECT_LE(m.machine().clock().steady() - before, std::chrono::seconds(3));
  }
}

TEST(StatusRows, ClearStatusRowKeepsThePromptColumns) {
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  Presenter& p = m.startedUp();
  Console& console = m.pc().console;
  for (bool full : {false, true}) {
    console.locate(25, 1);
    // Staying on the line matters here: ending it on row 25 would scroll the screen.
    console.print(std::string(80, 'x'), LineEnd::Stay);
    p.status.statusRow = 25;
    full ? clearStatusRowFull(p) : clearStatusRow(p);
    const int keptFrom = full ? 80 : 68;
    // Column 1 is kept both times. The short form blanks columns 2 to 67 and leaves 13 characters
    // from column 68; the full form blanks columns 2 to 79 and leaves one.
    EXPECT_EQ(m.row(25), "x" + std::string(static_cast<std::size_t>(keptFrom - 2), ' ') + std::string(static_cast<std::size_t>(81 - keptFrom), 'x'));
    EXPECT_EQ(console.cursorRow(), 1);
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_FALSE(console.screen().cursorVisible);
  }
}

// A lesson of width 128 clears further than the screen is wide. The text on row 1 shows that
// nothing scrolled, and here column 80 is blanked too, unlike in an 80-column lesson.
TEST(StatusRows, AWideLessonClearsToTheEdgeWithoutScrolling) {
  PresenterMachine m;
  m.prepare("width 128\n" + std::string(ONE_FRAME));
  Presenter& p = m.startedUp();
  m.pc().console.locate(1, 1);
  m.pc().console.print("top");
  m.pc().console.locate(25, 1);
  m.pc().console.print(std::string(80, 'x'), LineEnd::Stay);
  p.status.statusRow = 25;
  clearStatusRowFull(p);
  EXPECT_EQ(m.row(1), "top");
  EXPECT_EQ(m.row(25), "x");
}

TEST(BumpCounter, CountsOnlyScoredFramesButForTheAlwaysCounters) {
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  Presenter& p = m.startedUp();
  for (bool scored : {false, true}) {
    // The statistics are reset for each round, so every counter starts at 0 and must end at
    // exactly 0 or 1.
    p.stats = Statistics{};
    p.stats.scoredFrame = scored;
    for (int counter = 1; counter <= COUNTERS; ++counter) bumpCounter(p, counter);
    for (int counter = 1; counter <= COUNTERS; ++counter) {
      const bool always = counter == 5 || counter == 9 || counter == 14 || counter == 17;
      EXPECT_EQ(p.stats.counters[counter], scored || always ? 1 : 0) << counter;
    }
  }
  // The last round left scoredFrame true, so this bump would count if the counter were not full;
  // it stays at 32767, the largest signed 16-bit value.
  p.stats.counters[SHOWN_TEXT] = 32767;
  bumpCounter(p, SHOWN_TEXT);
  EXPECT_EQ(p.stats.counters[SHOWN_TEXT], 32767);
}

TEST(ClearRunState, WritesZeroToTheRunStateByte) {
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  Presenter& p = m.startedUp();
  // A value other than 0 is put there first, so that the zero read back must have been written.
  m.pc().bios.setRunState(2);
  clearRunState(p);
  EXPECT_EQ(m.runState(), 0);
}

// The mark counts only as the first character that is not a blank, so "a!b" keeps its own. Case is
// folded for the plain letters, while the byte \x8E passes unchanged; its literal is split because
// B and C would be read as further hex digits.
TEST(NormaliseTarget, RemovesBlanksFoldsCaseAndTakesTheSkipMark) {
  struct Case {
    const char* target;
    const char* label;
    bool skip;
  } cases[] = {
      {"Go To Part 2", "gotopart2", false}, {"!Skip", "skip", true}, {"!", "", true},     {"  ! End ", "end", true},
      {"", "", false},                      {"a!b", "a!b", false},   {"\x8E" "BC", "\x8E" "bc", false},
  };
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  Presenter& p = m.startedUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // The flag starts out as the opposite of what is expected, so the call has to write it both
    // when there is a mark and when there is none.
    p.continuePrompt.skipContinue = !c.skip;
    EXPECT_EQ(normaliseTarget(p, c.target), c.label);
    EXPECT_EQ(p.continuePrompt.skipContinue, c.skip);
  }
}

}  // namespace
}  // namespace ks::test
