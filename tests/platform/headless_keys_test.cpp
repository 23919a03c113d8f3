/*
 * Checks how key scripts are parsed and how the scripted keyboard hands the keys out against a
 * virtual clock. Keys come from two sources: type queues keys without a time, given when the
 * program asks for one, and typeAt gives keys a moment at which they arrive. Waiting moves the
 * clock to the next timed key or to the deadline, whichever is first, so no test waits in real
 * time.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_pc.h"
#include "platform/backends/headless/key_script.h"

namespace ks {
namespace {

using std::chrono::milliseconds;

TEST(HeadlessKeys, ScriptsNameTheKeysAsThePcGivesThem) {
  const std::vector<std::string> expected = {
      "a", "B", "\r", "\x1b", "\b", "\t", " ", "{", "}",
      extendedKey(59), extendedKey(68), extendedKey(71), extendedKey(79), extendedKey(73), extendedKey(81),
      extendedKey(72), extendedKey(80), extendedKey(75), extendedKey(77), extendedKey(82), extendedKey(83),
      "\xdb"};
  // Names in braces stand for one key each, "{{}}" gives the two brace keys themselves, and other
  // bytes, such as the last one, pass through unchanged.
  EXPECT_EQ(parseKeyScript("aB{Enter}{Esc}{Bksp}{Tab}{Space}{{}}{F1}{F10}{Home}{End}{PgUp}{PgDn}"
                           "{Up}{Down}{Left}{Right}{Ins}{Del}\xdb"),
            expected);
  EXPECT_EQ(parseKeyScript("{enter}{pgdn}"), (std::vector<std::string>{"\r", extendedKey(81)}));
  EXPECT_THROW(parseKeyScript("{Bogus}"), std::invalid_argument);
  // A name whose brace is not closed is an error, not five plain characters.
  EXPECT_THROW(parseKeyScript("ab{F1"), std::invalid_argument);
}

struct KeyboardFixture : ::testing::Test {
  VirtualClock clock;
  // Built on the clock above it, so the clock has to be declared first.
  ScriptedKeyboard keyboard{clock};
};

TEST_F(KeyboardFixture, ScriptedKeysComeInOrderAndThenTheScenarioEnds) {
  keyboard.type("y{F9}");
  EXPECT_EQ(keyboard.poll(), "y");
  EXPECT_EQ(keyboard.waitKey(), extendedKey(scan::F9));
  EXPECT_EQ(keyboard.poll(), std::nullopt);
  // With no timeout and no keys left the wait could never end, so it throws instead of hanging the
  // test.
  EXPECT_THROW(keyboard.wait(std::nullopt), ScriptExhausted);
  EXPECT_EQ(clock.steady(), milliseconds{0});
}

TEST_F(KeyboardFixture, AWaitWithATimeoutMovesTheClockToTheDeadline) {
  EXPECT_EQ(keyboard.wait(milliseconds{3000}), std::nullopt);
  EXPECT_EQ(clock.steady(), milliseconds{3000});
}

TEST_F(KeyboardFixture, ATimedKeyArrivesWhenTheClockReachesIt) {
  keyboard.typeAt(milliseconds{5000}, "x");
  keyboard.typeAt(milliseconds{6000}, "{Enter}");
  EXPECT_EQ(keyboard.poll(), std::nullopt);
  // The deadline of 1000 comes before the key at 5000, so the clock stops at the deadline.
  EXPECT_EQ(keyboard.wait(milliseconds{1000}), std::nullopt);
  EXPECT_EQ(clock.steady(), milliseconds{1000});
  // This wait could run to 11000, but the key at 5000 ends it and the clock goes no further.
  EXPECT_EQ(keyboard.wait(milliseconds{10000}), "x");
  EXPECT_EQ(clock.steady(), milliseconds{5000});
  EXPECT_EQ(keyboard.waitKey(), "\r");
  EXPECT_EQ(clock.steady(), milliseconds{6000});
}

TEST_F(KeyboardFixture, FlushDropsOnlyKeysAlreadyTypedAhead) {
  keyboard.typeAt(milliseconds{0}, "ab");
  keyboard.typeAt(milliseconds{9000}, "c");
  keyboard.flush();
  // The keys due at 0 are dropped, and the one due at 9000 is still to come.
  EXPECT_EQ(keyboard.keysLeft(), 1u);
  EXPECT_EQ(keyboard.waitKey(), "c");

  keyboard.type("d");
  keyboard.flush();
  EXPECT_EQ(keyboard.poll(), "d") << "a scripted key is typed when the program asks for one";
}

TEST_F(KeyboardFixture, ATypedAheadKeyIsTakenOneAtATimeAndNoScriptedKeyIsTyped) {
  keyboard.typeAt(milliseconds{0}, "a{F1}");
  keyboard.typeAt(milliseconds{9000}, "c");
  keyboard.type("d");
  EXPECT_EQ(keyboard.takeTypedAhead(), "a");
  EXPECT_EQ(keyboard.takeTypedAhead(), extendedKey(scan::F1));
  EXPECT_EQ(keyboard.takeTypedAhead(), std::nullopt) << "not typed before 9 seconds";
  // Taking a typed-ahead key does not move the clock, so the test has to bring it to the moment of
  // "c" itself.
  clock.advance(milliseconds{9000});
  EXPECT_EQ(keyboard.takeTypedAhead(), "c");
  EXPECT_EQ(keyboard.takeTypedAhead(), std::nullopt) << "a scripted key waits for the program to ask";
  EXPECT_EQ(keyboard.waitKey(), "d");
  EXPECT_EQ(clock.steady(), milliseconds{9000});
}

}  // namespace
}  // namespace ks
