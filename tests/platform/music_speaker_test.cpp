/*
 * Plays music, sounds and beeps through a Speaker on a virtual clock, with an output that records
 * tones instead of sounding them. Foreground calls move the clock on by their own length, while
 * background music leaves it for the test to advance. The recorded start times and the clock
 * together show what was played, when, and how long the program was held up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/backends/headless/headless_pc.h"
#include "platform/error.h"
#include "platform/speaker.h"
#include "tests/support/error_of.h"

namespace ks {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// The speaker is built from the clock and the output, so it has to be declared after both: members
// are initialised in the order of their declaration.
struct SpeakerFixture : ::testing::Test {
  VirtualClock clock;
  RecordingAudioOut out;
  Speaker speaker{clock, out};

  std::vector<long long> startTimes() const {
    std::vector<long long> starts;
    for (const PlayedTone& played : out.tones()) starts.push_back(played.start.count());
    return starts;
  }
};

// At tempo 120 an eighth lasts 250 ms, of which 218.75 sound and 31.25 are a rest. Rests are
// recorded as tones too, and the starts are whole milliseconds: 218.75 shows as 218 and 468.75 as
// 468.
TEST_F(SpeakerFixture, ForegroundMusicWaitsUntilTheNotesHavePlayed) {
  speaker.play("MNt120o2l8CG");
  EXPECT_EQ(clock.steady(), milliseconds{500});
  EXPECT_EQ(startTimes(), (std::vector<long long>{0, 218, 250, 468}));
}

// ML leaves no rest after a note, so each quarter is one tone of 500 ms. B is asked for at 100 but
// starts at 500, when A ends; MB still holds for it from the string before.
TEST_F(SpeakerFixture, BackgroundMusicGoesOnAtOnceAndQueuesBehindItself) {
  speaker.play("MB ML O2 L4 A");
  EXPECT_EQ(clock.steady(), milliseconds{0});
  clock.advance(milliseconds{100});
  speaker.play("B");
  EXPECT_EQ(clock.steady(), milliseconds{100});
  EXPECT_EQ(startTimes(), (std::vector<long long>{0, 500}));
  // Back in the foreground a string waits for what is queued and then for its own notes.
  speaker.play("MF C");
  EXPECT_EQ(clock.steady(), milliseconds{1500});
  EXPECT_EQ(startTimes(), (std::vector<long long>{0, 500, 1000}));
  // The queue ran out at 1500 and the clock now stands at 3500, so the next note must not be
  // placed at the old end of the queue.
  clock.advance(milliseconds{2000});
  speaker.play("C");
  EXPECT_EQ(startTimes().back(), 3500) << "after a silence music starts when it is asked for";
}

// The bad command comes last, so the whole string must be checked before the first note goes out.
// The octave stays at its default of 4 although O2 was read.
TEST_F(SpeakerFixture, MalformedMusicPlaysNothing) {
  EXPECT_EQ(test::errorOf([&] { speaker.play("O2 A B C Z"); }), ERR_ILLEGAL_FUNCTION_CALL);
  EXPECT_TRUE(out.tones().empty());
  EXPECT_EQ(clock.steady(), milliseconds{0});
  EXPECT_EQ(speaker.state().octave, 4);
}

// Durations count clock ticks, 18.2 to the second: 9.1 ticks are half a second. 37 Hz is the
// lowest frequency accepted.
TEST_F(SpeakerFixture, SoundLastsItsClockTicks) {
  speaker.sound(440, 18.2);
  speaker.sound(37, 9.1);
  ASSERT_EQ(out.tones().size(), 2u);
  EXPECT_EQ(out.tones()[0].tone, (Tone{440, microseconds{1000000}}));
  EXPECT_EQ(out.tones()[1].tone, (Tone{37, microseconds{500000}}));
  EXPECT_EQ(clock.steady(), milliseconds{1500});
}

TEST_F(SpeakerFixture, SoundBelow37HzRaisesIllegalFunctionCall) {
  for (const double frequency : {36.9, 0.0, -440.0}) {
    EXPECT_EQ(test::errorOf([&] { speaker.sound(frequency, 18); }), ERR_ILLEGAL_FUNCTION_CALL) << frequency << " Hz";
  }
  EXPECT_TRUE(out.tones().empty());
}

TEST_F(SpeakerFixture, BeepIs800HzForAQuarterSecond) {
  speaker.beep();
  ASSERT_EQ(out.tones().size(), 1u);
  EXPECT_EQ(out.tones()[0].tone, (Tone{800, microseconds{250000}}));
  EXPECT_EQ(out.bells(), 0);
}

// The beep takes 250 ms and four eighths take 1000, which gives 1250 even with nothing sounding.
// Only the beep rings the bell; the notes do not.
TEST_F(SpeakerFixture, WithoutADeviceTheBeepRingsTheBellAndMusicStillTakesItsTime) {
  out.setHasDevice(false);
  speaker.beep();
  speaker.play("L8 CDEF");
  EXPECT_EQ(out.bells(), 1);
  EXPECT_TRUE(out.tones().empty());
  EXPECT_EQ(clock.steady(), milliseconds{1250});
}

}  // namespace
}  // namespace ks
