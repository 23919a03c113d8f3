/*
 * Checks how numbers become text and are read back. decimalText gives the bare form for files,
 * printNumber adds the blanks of PRINT, numberText is the printed form without its last blank, and
 * numberValue reads the number at the start of a text.
 */
#include <gtest/gtest.h>

#include "platform/dos/number_format.h"
#include "platform/error.h"
#include "tests/support/error_of.h"

namespace ks {
namespace {

using test::errorOf;

TEST(NumberForms, WrittenPrintedAndAsText) {
  struct Case {
    double value;
    const char* written;  // WRITE #
    const char* printed;  // PRINT
  };
  // At most sixteen significant digits are written, so 0.1 + 0.2 comes out as .3. That also sets
  // the change of form: 1e15 has sixteen digits and stays plain, 1e16 would need seventeen and
  // becomes 1D+16.
  const Case cases[] = {
      {0, "0", " 0 "},
      {5, "5", " 5 "},
      {-5, "-5", "-5 "},
      {12345, "12345", " 12345 "},
      {0.5, ".5", " .5 "},
      {-0.25, "-.25", "-.25 "},
      {123.456, "123.456", " 123.456 "},
      {1.0 / 3, ".3333333333333333", " .3333333333333333 "},
      {2.0 / 3, ".6666666666666666", " .6666666666666666 "},
      {0.1 + 0.2, ".3", " .3 "},
      {9007199254740992.0, "9007199254740992", " 9007199254740992 "},
      {1e15, "1000000000000000", " 1000000000000000 "},
      {1e16, "1D+16", " 1D+16 "},
      {-1.5e17, "-1.5D+17", "-1.5D+17 "},
      {0.001, ".001", " .001 "},
      {1e-20, "1D-20", " 1D-20 "},
      {-0.0, "0", " 0 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decimalText(c.value), c.written) << c.value;
    EXPECT_EQ(printNumber(c.value), c.printed) << c.value;
    std::string text = c.printed;
    EXPECT_EQ(numberText(c.value), text.substr(0, text.size() - 1)) << c.value;
  }
  EXPECT_EQ(errorOf([] { decimalText(1.0 / 0.0); }), ERR_OVERFLOW);
}

TEST(NumberForms, TextReadsBackAsTheSameNumber) {
  // These values need no more than sixteen digits to read back exactly; 0.1 + 0.2 would return as
  // 0.3, a different double.
  for (double value : {1003.0, 123456789.0, 0.1, -3.14159, 1.0 / 3, 1e16, 2.5e-10, 98765432.125})
    EXPECT_EQ(numberValue(decimalText(value)), value) << decimalText(value);
}

TEST(NumberForms, ValueTakesTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  };
  // An exponent without digits is ignored, so "1e" is 1. Too small a number becomes 0, but too
  // large a one raises.
  const Case cases[] = {
      {"12", 12},    {"  -3.5E2", -350}, {".5", 0.5}, {"1D+16", 1e16}, {"+7", 7},     {"12abc", 12},
      {"abc", 0},    {"", 0},            {"-", 0},    {"1e", 1},       {"1e-400", 0}, {"1003.0", 1003},
      {"5.", 5},     {"1.2.3", 1.2},     {"2d-1", 0.2},
  };
  for (const auto& c : cases) EXPECT_EQ(numberValue(c.text), c.value) << c.text;
  EXPECT_EQ(errorOf([] { numberValue("1e400"); }), ERR_OVERFLOW);
}

}  // namespace
}  // namespace ks
