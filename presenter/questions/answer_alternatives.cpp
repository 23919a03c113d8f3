/*
 * Steps through an answer line, handing out one alternative a call and keeping its place in
 * scanPosition.
 */
#include "presenter/questions/answer_alternatives.h"

namespace ks {
namespace {

constexpr char BLANK = ' ';

std::optional<std::string_view> nextWholeLine(AlternativeScan& scan) {
  const std::string_view line = scan.answerLine;
  if (scan.scanPosition >= line.size()) return std::nullopt;
  // Marks the line as used up before the blank test, so a second call finds nothing.
  scan.scanPosition = line.size();
  const std::size_t last = line.find_last_not_of(BLANK);
  if (last == std::string_view::npos) return std::nullopt;
  return line.substr(0, last + 1);
}

std::optional<std::string_view> nextWord(AlternativeScan& scan) {
  const std::string_view line = scan.answerLine;
  const std::size_t start = line.find_first_not_of(BLANK, scan.scanPosition);
  if (start == std::string_view::npos) {
    scan.scanPosition = line.size();
    return std::nullopt;
  }
  std::size_t end = line.find(BLANK, start);
  if (end == std::string_view::npos) end = line.size();
  // In " red  blue" the first call returns "red" and stops at 4; the next skips to 6 and returns
  // "blue".
  scan.scanPosition = end;
  return line.substr(start, end - start);
}

}  // namespace

std::optional<std::string_view> nextAlternative(AlternativeScan& scan) {
  return scan.wholeLine ? nextWholeLine(scan) : nextWord(scan);
}

}  // namespace ks
