/*
 * Checks the conversions between this machine's floating point numbers and the MBF byte forms, and
 * the 16-bit integers kept in records. Fixed vectors pin the byte layout both ways, round trips
 * show which numbers survive exactly, and the range cases settle what raises, what becomes zero
 * and how surplus mantissa bits round.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "platform/dos/mbf.h"
#include "platform/error.h"
#include "tests/support/error_of.h"

namespace ks {
namespace {

using Double = std::array<std::uint8_t, 8>;
using Single = std::array<std::uint8_t, 4>;

using test::errorOf;

TEST(Mbf, DoubleVectorsBothWays) {
  struct Case {
    double value;
    Double bytes;
  };
  // The last byte is the exponent, with 0x81 for 2^0, and the top bit of the byte before it is the
  // sign; the mantissa's leading 1 is not stored. So 3 = 1.5 * 2^1 has exponent 0x82 and mantissa
  // byte 0x40, and 0.1 = 1.6 * 2^-4 has exponent 0x7D.
  const Case cases[] = {
      {12345, {0x00, 0x00, 0x00, 0x00, 0x00, 0xE4, 0x40, 0x8E}},
      {1, {0, 0, 0, 0, 0, 0, 0x00, 0x81}},
      {-1, {0, 0, 0, 0, 0, 0, 0x80, 0x81}},
      {0.5, {0, 0, 0, 0, 0, 0, 0x00, 0x80}},
      {3, {0, 0, 0, 0, 0, 0, 0x40, 0x82}},
      {0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0.1, {0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toMbfDouble(c.value), c.bytes) << c.value;
    EXPECT_EQ(fromMbfDouble(c.bytes), c.value) << c.value;
  }
}

TEST(Mbf, SingleVectorsBothWays) {
  struct Case {
    float value;
    Single bytes;
  };
  const Case cases[] = {
      {12345, {0x00, 0xE4, 0x40, 0x8E}},
      {1, {0, 0, 0x00, 0x81}},
      {-0.5, {0, 0, 0x80, 0x80}},
      {0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toMbfSingle(c.value), c.bytes) << c.value;
    EXPECT_EQ(fromMbfSingle(c.bytes), c.value) << c.value;
  }
}

TEST(Mbf, EveryStudentNumberComesBackExactly) {
  // ASSERT stops at the first wrong number; EXPECT could report up to 200001 of them.
  for (double n = -100000; n <= 100000; ++n) ASSERT_EQ(fromMbfDouble(toMbfDouble(n)), n);
  for (double n : {999999999.0, 123456789012.0, 9007199254740992.0, 1e15 + 7})
    EXPECT_EQ(fromMbfDouble(toMbfDouble(n)), n);
}

TEST(Mbf, ExponentZeroIsZeroWhateverTheMantissa) {
  EXPECT_EQ(fromMbfDouble(Double{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}), 0);
  EXPECT_EQ(fromMbfSingle(Single{0x12, 0x34, 0x56, 0x00}), 0);
}

TEST(Mbf, MantissaBitsADoubleCannotHoldRoundToNearest) {
  // 1 + 7/2^55 is nearer 1 + 2^-52 than 1; 1 + 3/2^55 is nearer 1.
  EXPECT_EQ(fromMbfDouble(Double{0x07, 0, 0, 0, 0, 0, 0, 0x81}), 1 + std::ldexp(1.0, -52));
  EXPECT_EQ(fromMbfDouble(Double{0x03, 0, 0, 0, 0, 0, 0, 0x81}), 1.0);
  // 0.1 as the PC computed it, with all 55 bits, reads as this machine's 0.1.
  EXPECT_EQ(fromMbfDouble(Double{0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}), 0.1);
}

TEST(Mbf, ValuesOutsideTheRangeAreErrors) {
  for (double value : {1e39, -1e300, std::numeric_limits<double>::infinity(), std::nan("")})
    EXPECT_EQ(errorOf([&] { toMbfDouble(value); }), ERR_ILLEGAL_FUNCTION_CALL) << value;
  // The largest float is just under 2^128, while MBF ends just under 2^127, so even a finite float
  // can be too large.
  EXPECT_EQ(errorOf([&] { toMbfSingle(std::numeric_limits<float>::max()); }), ERR_ILLEGAL_FUNCTION_CALL);
  // The largest and smallest values MBF holds still convert.
  double largest = std::ldexp(1.0 - std::ldexp(1.0, -53), 127);
  EXPECT_EQ(fromMbfDouble(toMbfDouble(largest)), largest);
  // 0x81 - 128 = 0x01 is the lowest exponent byte that does not mean zero.
  EXPECT_EQ(toMbfDouble(std::ldexp(1.0, -128))[7], 0x01);
  EXPECT_EQ(toMbfDouble(1e-300), Double{});  // below the range: zero
}

TEST(Mbf, TheLargestNumbersReadBackWithinTheRange) {
  // All 55 fraction bits set would round up to 2^127, past the range, and could not be written
  // again; the number read is the largest below it, which writes back without its last bits.
  for (std::uint8_t sign : {0x7F, 0xFF}) {
    const double value = fromMbfDouble(Double{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, sign, 0xFF});
    EXPECT_EQ(std::fabs(value), std::ldexp(1.0 - std::ldexp(1.0, -53), 127));
    // A double keeps 52 of the 55 fraction bits, so the lowest three come back as zeros and 0xFF
    // becomes 0xF8.
    EXPECT_EQ(toMbfDouble(value), (Double{0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, sign, 0xFF}));
  }
}

TEST(Mbf, SixteenBitIntegersLowByteFirst) {
  std::array<std::uint8_t, 4> record{};
  // -2 is 0xFFFE, stored as FE FF from offset 1; the bytes on either side must stay 0.
  writeInt16(record, 1, -2);
  EXPECT_EQ(record, (std::array<std::uint8_t, 4>{0x00, 0xFE, 0xFF, 0x00}));
  EXPECT_EQ(readInt16(record, 1), -2);
  writeInt16(record, 2, 1001);
  EXPECT_EQ(readInt16(record, 2), 1001);
  // Offset 2 is the last that fits a two-byte value in four bytes; at 3 only one byte is left.
  EXPECT_EQ(errorOf([&] { readInt16(record, 3); }), ERR_ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(errorOf([&] { writeInt16(record, 4, 1); }), ERR_ILLEGAL_FUNCTION_CALL);
}

}  // namespace
}  // namespace ks
