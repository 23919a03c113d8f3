#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/speaker.h"
#include "tests/support/error_of.h"

namespace ks {
namespace {

using std::chrono::microseconds;

// A tone as a test writes it: Hz to two places and microseconds.
struct Expected {
  double frequency;
  long long micros;
};

constexpr double O2_C = 261.63, O2_G = 392.00, O2_A = 440.00;
constexpr double O3_C = 523.25, O3_E = 659.26, O3_G = 783.99, O3_A = 880.00, O4_C = 1046.50;

void expectTones(const std::string& music, const std::vector<Tone>& actual, const std::vector<Expected>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << music;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].frequency, expected[i].frequency, 0.01) << music << " tone " << i;
    EXPECT_EQ(actual[i].duration, microseconds{expected[i].micros}) << music << " tone " << i;
  }
}

TEST(MusicLanguage, StringsGiveTheirFrequenciesAndDurations) {
  struct Case {
    std::string music;
    std::vector<Expected> tones;
  };
  const Case cases[] = {
      // Normal articulation: 7/8 of each eighth sounds at tempo 120 (a whole note is 2 s).
      {"MNt120o2l8CG", {{O2_C, 218750}, {0, 31250}, {O2_G, 218750}, {0, 31250}}},
      {"mbo4c8p64o3g16p64g16p64a8p64g16",
       {{O4_C, 218750}, {0, 31250}, {0, 31250},
        {O3_G, 109375}, {0, 15625}, {0, 31250},
        {O3_G, 109375}, {0, 15625}, {0, 31250},
        {O3_A, 218750}, {0, 31250}, {0, 31250},
        {O3_G, 109375}, {0, 15625}}},
      {"t120l16o3e.cg4", {{O3_E, 164063}, {0, 23437}, {O3_C, 109375}, {0, 15625}, {O3_G, 437500}, {0, 62500}}},
      // The defaults O4 L4 T120 MN.
      {"C", {{O4_C, 437500}, {0, 62500}}},
      {"ML O2 A", {{O2_A, 500000}}},
      {"MS o2 a", {{O2_A, 375000}, {0, 125000}}},
      // Sharps and flats, also the ones that land on a white key.
      {"ML O2 A# B- E# F F- E", {{466.16, 500000}, {466.16, 500000}, {349.23, 500000}, {349.23, 500000},
                                 {329.63, 500000}, {329.63, 500000}}},
      {"ml o2 c+ d-", {{277.18, 500000}, {277.18, 500000}}},
      // N n is the note at index n - 1; N0 a rest of the current length.
      {"ML L8 N34 N0 N1 N84", {{O2_A, 250000}, {0, 250000}, {65.41, 250000}, {7902.13, 250000}}},
      // Dots multiply by 1.5 each; a note's own length, or 0 for the current one.
      {"ML O2 A2. A.. A0 A64", {{O2_A, 1500000}, {O2_A, 1125000}, {O2_A, 500000}, {O2_A, 31250}}},
      {"P4. P1", {{0, 750000}, {0, 2000000}}},
      {"ML T255 O2 A1", {{O2_A, 941176}}},
      {"ML T32 O2 A64", {{O2_A, 117188}}},
      // Fifteen dots on the longest note still last under an hour.
      {"ML T32 L1 O2 A...............", {{O2_A, 3284204178}}},
      // Octave steps stop at the ends of the range.
      {"ML O6 > C O0 < C", {{4186.01, 500000}, {65.41, 500000}}},
      {"ML O3 < A > A", {{O2_A, 500000}, {O3_A, 500000}}},
      // Blanks and semicolons between commands; upper or lower case.
      {" ml ; o2;a ; ", {{O2_A, 500000}}},
      {"", {}},
      {"T200 L8 MB", {}},
  };
  for (const Case& c : cases) {
    MusicState state;
    expectTones(c.music, parseMusic(c.music, state), c.tones);
  }
}

TEST(MusicLanguage, MalformedStringsRaiseIllegalFunctionCall) {
  const std::string cases[] = {
      "H",    "C-",  "o3 B#", "C#-",  "X4",  "O7",   "O",     "O-1", "L0",  "L65", "L",
      "T31",  "T256", "N85",  "N",    "P",   "P0",   "P65",   "C65", "M",   "MX",  "C 100000000000",
      "CDE$", "=X;",  "A+-",
      // A tone longer than an hour, whose length would soon overflow.
      "T32 L1 A................", "T32 P1................", "N1" + std::string(200, '.'),
  };
  for (const std::string& music : cases) {
    MusicState state;
    EXPECT_EQ(test::errorOf([&] { parseMusic(music, state); }), ERR_ILLEGAL_FUNCTION_CALL) << music;
  }
}

TEST(MusicLanguage, StateCarriesOverToTheNextStringOnlyWhenGood) {
  MusicState state;
  parseMusic("O2 L8 T60 ML MB", state);
  EXPECT_EQ(state.octave, 2);
  EXPECT_EQ(state.length, 8);
  EXPECT_EQ(state.tempo, 60);
  EXPECT_EQ(state.articulation, 8);
  EXPECT_TRUE(state.background);
  expectTones("A", parseMusic("A", state), {{O2_A, 500000}});

  EXPECT_THROW(parseMusic("O5 L2 MF MN Q", state), SystemError);
  EXPECT_EQ(state.octave, 2);
  EXPECT_EQ(state.length, 8);
  EXPECT_TRUE(state.background);
  EXPECT_EQ(state.articulation, 8);
}

}  // namespace
}  // namespace ks
