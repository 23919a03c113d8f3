// Playing a demo back: the keys each entry gives and when, the end of the file, the student's
// interruption, and a prompt that drops an entry half typed.
#include <gtest/gtest.h>

#include "presenter/demo/demo_flow.h"
#include "presenter/demo/demo_state.h"
#include "presenter/records/prompts.h"
#include "tests/presenter/support/demo_machine.h"

namespace ks::test {
namespace {

using namespace std::chrono_literals;

struct TimedKey {
  std::string key;
  std::chrono::milliseconds at;  // after the first key was asked for
  bool operator==(const TimedKey&) const = default;
};

// The presenter started on the demo lesson, its demo file playing from the first entry, the
// clock at a whole second.
class Playback {
 public:
  explicit Playback(std::string_view demoBytes, int hour = 12, int minute = 0, int second = 0) {
    d.writeDemoFile(demoBytes);
    p = &d.m.startedUp();
    p->demo.demoFileName = "B:ABC.DMO";
    restartDemo(*p);
    p->demo.demoPlaying = true;
    d.m.machine().clock().setTime(hour, minute, second);
    start_ = d.now();
  }
  std::vector<TimedKey> keys(int n) {
    std::vector<TimedKey> got;
    for (int i = 0; i < n; ++i) {
      std::string key = nextDemoKey(*p);
      got.push_back({std::move(key), d.now() - start_});
    }
    return got;
  }

  DemoMachine d;
  Presenter* p = nullptr;

 private:
  std::chrono::milliseconds start_{0};
};

const std::string ENTER = "\r";
// With the headless PC's RND of 0.5 the key pace is 3 ticks, and one tick more: 220 ms a key.
constexpr auto KEY_PAUSE = 220ms;

TEST(DemoPlayback, AnEntrysKeysComeAfterItsThinkingTimeAtAnEvenPace) {
  Playback play(entry("cat", 3));
  const std::vector<TimedKey> expected = {
      {"c", 3s + KEY_PAUSE}, {"a", 3s + 2 * KEY_PAUSE}, {"t", 3s + 3 * KEY_PAUSE}, {ENTER, 3s + 4 * KEY_PAUSE}};
  EXPECT_EQ(play.keys(4), expected);
  EXPECT_EQ(play.p->demo.demoEntryCount, 1);
  EXPECT_FALSE(play.p->demo.demoEntryActive);
  // The pause is an inaudible tone of the pace, then one of a tick.
  const auto& tones = play.d.m.machine().tones();
  ASSERT_GE(tones.size(), 2u);
  EXPECT_EQ(tones[tones.size() - 2].tone, (Tone{30000, 164835us}));
  EXPECT_EQ(tones.back().tone, (Tone{30000, 54945us}));
}

TEST(DemoPlayback, TheThinkingTimeIsReadFromTheTimeText) {
  struct Case {
    std::string line;
    std::chrono::milliseconds firstKey;
  };
  const Case cases[] = {
      {"cat\r\n", 2s},                          // no time mark
      {"cat\x80\r\n", 2s},                      // nothing after it
      {entry("cat", 40000), 0s},                // more than 32000
      {entry("cat", 32000), 32000s},
      {"cat\x80-3\r\n", 0s},                    // negative
      {"cat\x80 minutes\r\n", 0s},              // no number
      {"cat\x80   7 and more\r\n", 7s},         // blanks skipped, the number up to its end
      {"cat\x80 2.6\r\n", 3s},                  // rounded
      {"cat\x80 1\x80 9\r\n", 1s},              // the first mark splits the entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Playback play(c.line);
    EXPECT_EQ(play.keys(1), (std::vector<TimedKey>{{"c", c.firstKey + KEY_PAUSE}}));
  }
}

TEST(DemoPlayback, ExtendedKeysComeAsTheKeyboardGivesThem) {
  struct Case {
    std::string keys;
    std::vector<std::string> given;
  };
  const Case cases[] = {
      {"a\x81M", {"a", std::string("\0M", 2), ENTER}},
      {"", {ENTER}},
      {"a\x81", {"a", ENTER}},  // a damaged entry: its last mark ends it
      {"\x81\x81" "b", {std::string("\0\x81", 2), "b", ENTER}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Playback play(entry(c.keys, 0) + entry("next", 0));
    std::vector<std::string> given;
    for (const TimedKey& k : play.keys(static_cast<int>(c.given.size()) + 1)) given.push_back(k.key);
    std::vector<std::string> expected = c.given;
    expected.push_back("n");  // and then the next entry
    EXPECT_EQ(given, expected);
  }
}

TEST(DemoPlayback, PastTheLastEntryEveryInputIsGotoEnd) {
  Playback play(entry("", 1));
  std::string typed;
  for (const TimedKey& k : play.keys(1 + 9 + 9)) typed += k.key;
  EXPECT_EQ(typed, ENTER + "goto end" + ENTER + "goto end" + ENTER);
  EXPECT_EQ(play.p->demo.demoEntryCount, 1);
}

TEST(DemoPlayback, AnEntryReadBeforeMidnightStartsWhenTheClockPassesIt) {
  Playback play(entry("cat", 30), 23, 59, 50);
  EXPECT_EQ(play.keys(1), (std::vector<TimedKey>{{"c", 10s + KEY_PAUSE}}));
}

TEST(DemoPlayback, TonesAndTunesFinishBeforeTheNextKey) {
  Playback play(entry("cat", 0));
  play.p->pc.speaker.state().background = true;
  play.keys(1);
  EXPECT_FALSE(play.p->pc.speaker.state().background);
}

TEST(DemoPlayback, TheKeyPaceIsTwoToSixTicks) {
  struct Case {
    double rnd;
    std::chrono::milliseconds pause;
  };
  const Case cases[] = {{0.0, 110ms}, {0.12, 110ms}, {0.13, 165ms}, {0.5, 220ms}, {0.99, 330ms}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rnd);
    Playback play(entry("ab", 0));
    play.d.m.machine().random().set(c.rnd);
    const std::vector<TimedKey> keys = play.keys(3);
    EXPECT_EQ(keys[0].at, c.pause);
    EXPECT_EQ(keys[2].at - keys[1].at, c.pause);
  }
}

TEST(DemoPlayback, TheContinueWithEnterPromptTakesAFreshEntry) {
  Playback play(entry("cat", 0) + entry("", 1) + entry("dog", 0));
  EXPECT_EQ(play.keys(1).front().key, "c");
  // The rest of cat is dropped: the prompt's Enter is the next entry's.
  pressEnterToContinue(*play.p);
  EXPECT_EQ(play.d.m.beeps(), 0);
  EXPECT_EQ(play.keys(1).front().key, "d");
  EXPECT_EQ(play.p->demo.demoEntryCount, 3);
}

// From the first question: the demo control, run, drive B. The lesson then starts again and the
// demo types.
const std::string STOP_PROMPT = "Press " + std::string(ENTER_PICTURE) + " to continue, Esc to quit";
constexpr std::string_view RUN_FROM_B = "{Enter}goto demo{Enter}RB";

TEST(DemoPlayback, TheLessonEndsWhenTheDemoIsOverAndTheSummaryWaitsForTheStudent) {
  const std::string demo = entry("", 1) + entry("cat", 2) + entry("", 1);
  DemoMachine waiting;
  waiting.writeDemoFile(demo);
  // goto end at the second question; the summary's prompt takes no key from the demo.
  ASSERT_TRUE(waiting.m.run(RUN_FROM_B).waitingForKey) << waiting.m.screenText();
  EXPECT_EQ(waiting.m.from(9, 27), "Summary of The Lesson");
  EXPECT_EQ(waiting.m.from(24, 27), "Press " + std::string(ENTER_PICTURE) + " to continue.");
  EXPECT_EQ(waiting.m.beeps(), 0);

  DemoMachine d;
  d.writeDemoFile(demo);
  const Ending ending = d.type(RUN_FROM_B).pressAt(10h, "{Enter}").run();
  ASSERT_TRUE(ending.started) << d.m.screenText();
  EXPECT_EQ(ending.started->filename(), "KSMENU.EXE");
  EXPECT_GE(d.now(), 10h);
  EXPECT_EQ(d.m.runState(), 3);
}

TEST(DemoPlayback, AKeyStopsTheShowAndEnterGoesOnWhereItWas) {
  DemoMachine d;
  d.writeDemoFile(entry("", 600) + entry("cat", 1) + entry("", 1) + entry("dog", 1) + entry("", 7200));
  std::string stopped;
  d.type(RUN_FROM_B).pressAt(5min, "x").seeRow25(stopped).type("y{Enter}");
  // Long after the show has reached the second question's feedback, another key.
  d.pressAt(60min, "x");
  ASSERT_TRUE(d.run().waitingForKey);
  // The alert stands over the continue prompt's banner.
  EXPECT_EQ(stopped.substr(0, STOP_PROMPT.size()), STOP_PROMPT);
  EXPECT_TRUE(stopped.ends_with("* DEMO *"));
  EXPECT_TRUE(played(d.m.machine(), "t120l16o2ECG8"));
  // y was answered with a beep.
  EXPECT_EQ(d.m.beeps(), 1);
  EXPECT_EQ(d.m.from(1, 2), "Which animal barks?");
  EXPECT_EQ(d.m.from(17, 2), "Right, a dog.");
  EXPECT_TRUE(d.m.from(25, 2).starts_with(STOP_PROMPT));
}

TEST(DemoPlayback, EscAtTheStopStartsThePresenterOverWithoutTheDemo) {
  DemoMachine d;
  d.writeDemoFile(entry("", 600) + entry("cat", 1));
  // vars2 is read again: the front end's record now names the colour display.
  d.type(RUN_FROM_B).pressAt(5min, "x").beforeNextKey([&] {
    d.m.handover = colourHandover();
    d.m.writeProgramFiles();
  });
  d.type("{Esc}");
  ASSERT_TRUE(d.run().waitingForKey);
  EXPECT_EQ(d.m.pc().bios.equipment() & 0x30, COLOUR_40_IN_USE);
  EXPECT_EQ(d.m.from(1, 2), "Welcome to cats");
  EXPECT_EQ(d.m.row(25).find("DEMO"), std::string::npos);
  EXPECT_NE(d.m.row(25).find(ENTER_PICTURE), std::string::npos);
}

}  // namespace
}  // namespace ks::test
