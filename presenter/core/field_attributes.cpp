#include <array>
#include <cmath>

#include "platform/dos/number_format.h"
#include "presenter/core/fold_case.h"
#include "presenter/core/presenter.h"

namespace ks {
namespace {

constexpr int DIGITS_CAP = 100000;  // far above every range: more digits cannot bring a value back into one

struct FieldAttribute {
  std::string_view keyword;
  int AnswerField::*value;
  int minimum;
  int maximum;
  int AnswerField::*widthMaximum;  // when set, the maximum depends on W and is kept there
};

// The keyword order is also the order of the positional form.
constexpr std::array<FieldAttribute, 5> FIELD_ATTRIBUTES = {{
    {"row", &AnswerField::fieldRow, 1, 16, nullptr},
    {"col", &AnswerField::fieldCol, 1, 0, &AnswerField::colMax},
    {"len", &AnswerField::fieldLen, 1, 0, &AnswerField::lenMax},
    {"hlt", &AnswerField::fieldHlt, 0, 5, nullptr},
    {"mov", &AnswerField::fieldMov, 0, 2, nullptr},
}};

bool inRange(const AnswerField& field, const FieldAttribute& attribute, long value) {
  const int maximum = attribute.widthMaximum ? field.*attribute.widthMaximum : attribute.maximum;
  return value >= attribute.minimum && value <= maximum;
}

// A keyword anywhere in the line (inside a word too), then any "=" and blanks, then digits.
bool readKeywordForm(AnswerField& field, std::string_view line) {
  bool found = false;
  for (const FieldAttribute& attribute : FIELD_ATTRIBUTES) {
    const std::size_t at = line.find(attribute.keyword);
    if (at == std::string_view::npos) continue;
    std::size_t i = at + attribute.keyword.size();
    while (i < line.size() && (line[i] == '=' || line[i] == ' ')) ++i;
    if (i >= line.size() || line[i] < '0' || line[i] > '9') continue;
    long value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
      value = std::min<long>(10 * value + (line[i] - '0'), DIGITS_CAP);
    if (!inRange(field, attribute, value)) continue;
    field.*attribute.value = static_cast<int>(value);
    found = true;
  }
  return found;
}

// The field read as a number, blanks ignored, rounded; 0 when it holds none.
long positionalValue(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  try {
    const double value = numberValue(digits);
    return std::abs(value) < DIGITS_CAP ? std::lround(value) : DIGITS_CAP;
  } catch (const SystemError&) {
    return DIGITS_CAP;  // too large for a number at all: outside every range
  }
}

// Up to five fields split at commas; an empty one keeps its default but uses up its position.
bool readPositionalForm(AnswerField& field, std::string_view line) {
  bool found = false;
  std::size_t start = 0;
  for (const FieldAttribute& attribute : FIELD_ATTRIBUTES) {
    const std::size_t comma = line.find(',', start);
    const std::string_view text = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (!text.empty()) {
      const long value = positionalValue(text);
      if (inRange(field, attribute, value)) {
        field.*attribute.value = static_cast<int>(value);
        found = true;
      }
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return found;
}

}  // namespace

void readFieldAttributes(AnswerField& field, std::string_view line, int width, const TextColours& text) {
  field.fieldRow = 16;
  field.fieldCol = 1;
  field.fieldLen = width - 2;
  field.fieldHlt = 5;
  field.fieldMov = 1;
  if (!line.empty() && line != " ") {
    const std::string folded = foldCase(line);
    const bool found = readKeywordForm(field, folded) || readPositionalForm(field, folded);
    if (found && field.fieldCol + field.fieldLen + 2 > width) field.fieldLen = width - field.fieldCol - 2;
  }
  const Colours colours = highlightColours(text, static_cast<char>('0' + field.fieldHlt));
  field.fieldForeground = colours.foreground;
  field.fieldBackground = colours.background;
}

void readFieldAttributes(Presenter& p) {
  LocationMark here(p.errors.location, Location::FieldAttributes);
  const TextColours text{p.handover.foregroundColour, p.handover.backgroundColour, p.screen.brightForeground};
  readFieldAttributes(p.display.field, p.shownSlot().line(FIELD_ATTRIBUTES_LINE), p.recordLength(), text);
}

}  // namespace ks
