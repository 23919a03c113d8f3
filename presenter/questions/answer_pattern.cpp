#include "presenter/questions/answer_pattern.h"

#include <cstddef>

namespace ks {
namespace {

constexpr char ANY_RUN = '&';
constexpr char ANY_ONE = '*';

// A pattern with its "&"s taken apart: a leading "&" and a trailing one are marks of their
// own; the body between them holds the segments, one more than the "&"s left in it (two "&"s
// in a row give an empty segment; "&&" leaves one empty segment).
struct PatternShape {
  std::string_view body{};
  bool leading = false;
  bool trailing = false;
};

PatternShape shapeOf(std::string_view pattern) {
  PatternShape shape{.body = pattern};
  if (shape.body.starts_with(ANY_RUN)) {
    shape.leading = true;
    shape.body.remove_prefix(1);
  }
  if (shape.body.ends_with(ANY_RUN)) {
    shape.trailing = true;
    shape.body.remove_suffix(1);
  }
  return shape;
}

// Hands out the segments of a body from left to right without copying them.
struct SegmentCursor {
  std::string_view rest{};
  bool finished = false;

  bool next(std::string_view& segment) {
    if (finished) return false;
    const std::size_t cut = rest.find(ANY_RUN);
    if (cut == std::string_view::npos) {
      segment = rest;
      finished = true;
      return true;
    }
    segment = rest.substr(0, cut);
    rest.remove_prefix(cut + 1);
    return true;
  }
};

bool fitsAt(std::string_view answer, std::size_t start, std::string_view segment) {
  for (std::size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] != ANY_ONE && segment[i] != answer[start + i]) return false;
  }
  return true;
}

bool matchesSingles(std::string_view answer, std::string_view pattern) {
  return answer.size() == pattern.size() && fitsAt(answer, 0, pattern);
}

// "&" only: each segment at its first occurrence from where the one before ended.
bool matchesRuns(std::string_view answer, const PatternShape& shape) {
  SegmentCursor cursor{.rest = shape.body};
  std::string_view segment;
  std::size_t pos = 0;
  bool first = true;
  while (cursor.next(segment)) {
    if (pos >= answer.size()) return false;  // the answer is used up, even for an empty segment
    const std::size_t at = answer.find(segment, pos);
    if (at == std::string_view::npos) return false;
    if (first && !shape.leading && at != 0) return false;
    pos = at + segment.size();
    first = false;
  }
  return shape.trailing || pos == answer.size();
}

// "&" and "*" together: each segment at its leftmost fit after the last matched character;
// here the first segment floats even without a leading "&".
bool matchesRunsAndSingles(std::string_view answer, const PatternShape& shape) {
  SegmentCursor cursor{.rest = shape.body};
  std::string_view segment;
  std::size_t matchedEnd = 0;
  while (cursor.next(segment)) {
    if (segment.empty()) continue;
    std::size_t start = matchedEnd;
    while (start + segment.size() <= answer.size() && !fitsAt(answer, start, segment)) ++start;
    if (start + segment.size() > answer.size()) return false;
    matchedEnd = start + segment.size();
  }
  return shape.trailing || matchedEnd == answer.size();
}

}  // namespace

bool matchesPattern(std::string_view answer, std::string_view pattern) {
  if (pattern == answer || pattern == "&") return true;
  const bool hasRun = pattern.find(ANY_RUN) != std::string_view::npos;
  const bool hasSingle = pattern.find(ANY_ONE) != std::string_view::npos;
  if (!hasRun && !hasSingle) return false;
  if (!hasRun) return matchesSingles(answer, pattern);
  const PatternShape shape = shapeOf(pattern);
  return hasSingle ? matchesRunsAndSingles(answer, shape) : matchesRuns(answer, shape);
}

}  // namespace ks
