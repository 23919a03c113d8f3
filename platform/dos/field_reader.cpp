/*
 * Reads comma-separated fields and whole lines from a file's bytes held in memory. The constructor
 * fixes the end at the first 1Ah byte, and the reads share one position that moves towards it. A
 * field read takes three steps: startField finds the first byte, quoted or until collects at most
 * 255 characters, and endField consumes one separator. readLine takes its bytes raw, leading
 * blanks and commas included.
 */
#include <algorithm>
#include <cmath>

#include "platform/dos/dos.h"
#include "platform/dos/number_format.h"
#include "platform/error.h"

namespace ks {
namespace {

constexpr std::uint8_t END_OF_FILE = 0x1A;
constexpr std::uint8_t CR = 13;
constexpr std::uint8_t LF = 10;
constexpr std::size_t MAX_STRING = 255;

bool isLineEnd(std::uint8_t c) { return c == CR || c == LF; }

// The position after a line end (CR, LF or CR LF) at pos, or pos when there is none.
std::size_t afterLineEnd(const std::vector<std::uint8_t>& bytes, std::size_t pos, std::size_t end) {
  if (pos < end && bytes[pos] == CR) return (pos + 1 < end && bytes[pos + 1] == LF) ? pos + 2 : pos + 1;
  if (pos < end && bytes[pos] == LF) return pos + 1;
  return pos;
}

}  // namespace

FieldReader::FieldReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
  // Without a 1Ah byte find returns the end, so the whole content counts.
  end_ = static_cast<std::size_t>(std::find(bytes_.begin(), bytes_.end(), END_OF_FILE) - bytes_.begin());
}

bool FieldReader::atEnd() const { return pos_ >= end_; }

void FieldReader::startField() {
  while (pos_ < end_ && (bytes_[pos_] == ' ' || isLineEnd(bytes_[pos_]))) ++pos_;
  // Past this check bytes_[pos_] exists, which readString and readNumber rely on.
  if (pos_ >= end_) throw SystemError(ERR_INPUT_PAST_END, "input past end");
}

std::string FieldReader::quoted() {
  ++pos_;
  std::string text;
  while (pos_ < end_ && bytes_[pos_] != '"' && text.size() < MAX_STRING) text += static_cast<char>(bytes_[pos_++]);
  if (pos_ < end_ && bytes_[pos_] == '"') ++pos_;
  while (pos_ < end_ && bytes_[pos_] == ' ') ++pos_;
  return text;
}

std::string FieldReader::until(bool blankEnds) {
  std::string text;
  while (pos_ < end_ && text.size() < MAX_STRING) {
    std::uint8_t c = bytes_[pos_];
    if (c == ',' || isLineEnd(c) || (blankEnds && c == ' ')) break;
    text += static_cast<char>(c);
    ++pos_;
  }
  return text;
}

void FieldReader::endField() {
  while (pos_ < end_ && bytes_[pos_] == ' ') ++pos_;
  // Only one comma goes, so a,,b read as strings gives a, an empty string and b.
  if (pos_ < end_ && bytes_[pos_] == ',') {
    ++pos_;
    return;
  }
  pos_ = afterLineEnd(bytes_, pos_, end_);
}

std::string FieldReader::readString() {
  startField();
  std::string text = bytes_[pos_] == '"' ? quoted() : until(false);
  endField();
  return text;
}

double FieldReader::readNumber() {
  startField();
  // A blank ends an unquoted number, so 12 34 is two fields, while readString keeps NEW YORK
  // whole.
  std::string text = bytes_[pos_] == '"' ? quoted() : until(true);
  endField();
  return numberValue(text);
}

int FieldReader::readInteger() {
  // Halves round away from zero before the range check: 32767.4 passes as 32767, 32767.5 raises
  // the overflow.
  double value = std::round(readNumber());
  if (value < -32768 || value > 32767) throw SystemError(ERR_OVERFLOW, "integer out of range");
  return static_cast<int>(value);
}

std::string FieldReader::readLine() {
  if (pos_ >= end_) throw SystemError(ERR_INPUT_PAST_END, "input past end");
  std::string line;
  while (pos_ < end_ && !isLineEnd(bytes_[pos_]) && line.size() < MAX_STRING) line += static_cast<char>(bytes_[pos_++]);
  pos_ = afterLineEnd(bytes_, pos_, end_);
  return line;
}

}  // namespace ks
