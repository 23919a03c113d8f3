/*
 * Turns doubles into the PC's decimal text and reads such text back. On the way out, a magnitude
 * becomes its shortest digits and a power of ten, which are then laid out plainly or with a D
 * exponent; the PRINT and STR$ forms only add blanks around that result. On the way in, the text
 * is first rewritten into a form that std::from_chars accepts. Nothing is kept between calls.
 */
#include "platform/dos/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/error.h"

namespace ks {
namespace {

constexpr int MAX_DIGITS = 16;

struct Decimal {
  std::string digits;  // significant digits, no trailing zeros
  int exponent = 0;    // the value is d.ddd x 10^exponent
};

// The fewest significant digits (up to 16) that read back as the same value.
Decimal toDecimal(double magnitude) {
  char text[40];
  // A value that needs 17 digits never matches, and the loop ends with the 16-digit text in place:
  // 0.1 + 0.2 leaves 3.000000000000000e-01, which the stripping of zeros below cuts to the single
  // digit 3.
  for (int precision = 1; precision <= MAX_DIGITS; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, magnitude);
    double back = 0;
    std::from_chars(text, text + std::strlen(text), back);
    if (back == magnitude) break;
  }
  std::string_view view(text);
  auto e = view.find('e');
  Decimal result;
  for (char c : view.substr(0, e))
    if (c != '.') result.digits += c;
  while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
  // from_chars accepts a minus but no plus, so the '+' of e+16 is stepped over.
  std::from_chars(view.data() + e + 1 + (view[e + 1] == '+'), view.data() + view.size(), result.exponent);
  return result;
}

// Unscaled when the digits and the zeros it needs fit in 16 positions, as the PC printed.
std::string unscaled(const Decimal& d) {
  int count = static_cast<int>(d.digits.size());
  // 0.05 has the digit 5 and exponent -2, so one zero follows the point: .05.
  if (d.exponent < 0) return "." + std::string(-d.exponent - 1, '0') + d.digits;
  if (count <= d.exponent + 1) return d.digits + std::string(d.exponent + 1 - count, '0');
  return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

std::string scaled(const Decimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "D%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return text + exponent;
}

// Zeros after the point take up positions too: 1.5 x 10^-16 needs 15 zeros and 2 digits, 17 in
// all, and goes to the D form.
bool fitsUnscaled(const Decimal& d) {
  int count = static_cast<int>(d.digits.size());
  if (d.exponent >= 0) return d.exponent < MAX_DIGITS;
  return -d.exponent - 1 + count <= MAX_DIGITS;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string decimalText(double value) {
  // This must come before toDecimal, which finds the exponent by its 'e'; infinity and NaN print
  // without one.
  if (!std::isfinite(value)) throw SystemError(ERR_OVERFLOW, "number out of range");
  // Negative zero ends here as well, so it gets no sign.
  if (value == 0) return "0";
  Decimal d = toDecimal(std::fabs(value));
  return (value < 0 ? "-" : "") + (fitsUnscaled(d) ? unscaled(d) : scaled(d));
}

std::string numberText(double value) {
  std::string text = decimalText(value);
  return text.front() == '-' ? text : " " + text;
}

std::string printNumber(double value) { return numberText(value) + " "; }

double numberValue(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  std::string normal;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    if (text[pos] == '-') normal += '-';
    ++pos;
  }
  // Any digit counts here, but integerDigits leaves out leading zeros, because it measures the
  // size of the number.
  int digits = 0;
  int integerDigits = 0;
  bool point = false;
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    if (isDigit(c)) {
      normal += c;
      ++digits;
      if (!point && !(integerDigits == 0 && c == '0')) ++integerDigits;
    } else if (c == '.' && !point) {
      normal += c;
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return 0;
  int exponent = 0;
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
    std::size_t at = pos + 1;
    bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    // An exponent letter with no digit after it is ignored: "12E" reads as 12.
    if (at < text.size() && isDigit(text[at])) {
      // The cap keeps a long run of exponent digits from overflowing the int, and is still far
      // outside a double's range.
      for (; at < text.size() && isDigit(text[at]); ++at) exponent = std::min(exponent * 10 + (text[at] - '0'), 100000);
      if (negative) exponent = -exponent;
      normal += "e" + std::to_string(exponent);
    }
  }
  double value = 0;
  auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  (void)end;
  // Both directions give the same error code, so the decimal size decides: 1D400 gives 1 + 400 and
  // raises, 1D-400 gives 1 - 400 and returns 0.
  if (error == std::errc::result_out_of_range) {
    // Too small for a double is zero; too large is an overflow.
    if (integerDigits + exponent > 0) throw SystemError(ERR_OVERFLOW, std::string(text));
    return 0;
  }
  return value;
}

}  // namespace ks
