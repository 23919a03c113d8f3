#include "instructor/author/question_form.h"

#include <algorithm>
#include <array>

#include "instructor/author/author.h"
#include "platform/keyboard.h"
#include "presenter/core/loader.h"
#include "presenter/questions/answer_line_match.h"
#include "presenter/questions/answer_normaliser.h"
#include "presenter/questions/question_lines.h"
#include "screens/keys.h"
#include "screens/number_input.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr int CASE_OPTION = 4;
constexpr int FIRST_ROW = 3;
constexpr int PAGE_ROWS = 19;
constexpr int EDIT_ROW = 23;
constexpr int HINT_LINES = 3;
constexpr int REQUESTED_HINTS = 97;  // two hints of three lines: 97-99, 100-102
constexpr int AUTOMATIC_HINTS = 105;  // 105-107, 108-110
constexpr int ANSWER_FIELD_LINE = 111;

// A feedback block is lines base + 1 to base + 8.
constexpr std::array<std::string_view, 8> BLOCK_PARTS = {"highlight", "tune", "Advanced", "go to",
                                                         "finish",    "text 1", "text 2", "text 3"};

void addBlock(std::vector<FormField>& fields, std::string_view block, int base) {
  for (std::size_t i = 0; i < BLOCK_PARTS.size(); ++i)
    fields.push_back({std::string(block) + ": " + std::string(BLOCK_PARTS[i]), base + 1 + static_cast<int>(i)});
}

void addHints(std::vector<FormField>& fields, std::string_view kind, int first) {
  for (int hint = 0; hint < 2; ++hint)
    for (int line = 0; line < HINT_LINES; ++line)
      fields.push_back({std::string(kind) + " " + std::to_string(hint + 1) + ", line " + std::to_string(line + 1),
                        first + hint * HINT_LINES + line});
}

std::vector<FormField> questionFields() {
  std::vector<FormField> fields;
  for (int line = RIGHT_ANSWER_FIRST_LINE; line <= RIGHT_ANSWER_LAST_LINE; ++line)
    fields.push_back({"Right answer " + std::to_string(line - RIGHT_ANSWER_FIRST_LINE + 1), line});
  addBlock(fields, "Right", RIGHT_BLOCK);
  for (int m = 1; m <= ANTICIPATED_WRONG_LINES; ++m) {
    const std::string name = "Wrong " + std::to_string(m);
    fields.push_back({name + ": answer", wrongAnswerLine(m)});
    addBlock(fields, name, wrongAnswerBlock(m));
  }
  addBlock(fields, "Final", FINAL_BLOCK);
  addHints(fields, "Hint", REQUESTED_HINTS);
  addHints(fields, "Automatic hint", AUTOMATIC_HINTS);
  fields.push_back({"Delete characters", DELETE_LIST_LINE});
  fields.push_back({"Keep blanks", KEEP_BLANKS_LINE});
  fields.push_back({"Keep case", KEEP_CASE_LINE});
  fields.push_back({"Not counted", NOT_COUNTED_LINE});
  return fields;
}

std::vector<FormField> trueFalseFields() {
  std::vector<FormField> fields = {{"True is right (set)", TRUE_FALSE_KEY_LINE}};
  addBlock(fields, "Right", RIGHT_BLOCK);
  addBlock(fields, "Wrong", WRONG_BLOCK);
  addHints(fields, "Hint", REQUESTED_HINTS);
  return fields;
}

std::vector<FormField> matchingFields() {
  std::vector<FormField> fields;
  for (int item = 1; item <= MAX_MATCHING_ITEMS; ++item)
    fields.push_back({"Item " + std::to_string(item) + ": letter", MATCHING_KEY_FIRST_LINE + item - 1});
  fields.push_back({"Pass mark", PASS_MARK_LINE});
  fields.push_back({"Ranking (set)", RANKING_LINE});
  fields.push_back({"Highest letter", KEEP_CASE_LINE});
  addBlock(fields, "Right", RIGHT_BLOCK);
  addBlock(fields, "Wrong", WRONG_BLOCK);
  return fields;
}

bool optionSet(const AuthorLesson& lesson, int option) {
  for (const lesson::RecordStatement& record : lesson.options)
    if (record.number == option) return isSet(record.text);
  return false;
}

std::string lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

struct FormLayout {
  std::size_t nameWidth;
  std::size_t textWidth;
};

FormLayout formLayout(const Author& a) {
  const bool wide = screenColumns(a) == 80;
  const std::size_t nameWidth = wide ? 24 : 15;
  return {nameWidth, static_cast<std::size_t>(screenColumns(a)) - nameWidth - 4};
}

void drawForm(Author& a, const AuthorFrame& frame, const std::vector<FormField>& fields, int pointer, int frameNumber) {
  clearScreen(a);
  a.pc.console.locate(1, 1);
  writeIn(a, a.brightForeground, "Frame " + std::to_string(frameNumber) + ", " + std::string(frameKindName(frame.type)) + ": its form");
  setColours(a, a.settings.foregroundColour);
  const FormLayout layout = formLayout(a);
  const int pageStart = pointer / PAGE_ROWS * PAGE_ROWS;
  for (int i = pageStart; i < static_cast<int>(fields.size()) && i < pageStart + PAGE_ROWS; ++i) {
    const FormField& field = fields[static_cast<std::size_t>(i)];
    const int row = FIRST_ROW + i - pageStart;
    writeAt(a, row, 1, std::string(i == pointer ? 1 : 0, '\x10'));
    writeAt(a, row, 3, fitted(field.name, layout.nameWidth) + " " + fitted(frame.line(field.line), layout.textWidth));
  }
  a.prompt.fkeyLabels[0] = "Edit";
  if (frame.type == lesson::QUESTION_FRAME) a.prompt.fkeyLabels[1] = "Test";
  a.prompt.fkeyLabels[9] = "Done";
  functionKeyLine(a, LabelSpacing::Packed);
}

void clearEditRows(Author& a) {
  for (int row = EDIT_ROW; row <= EDIT_ROW + 1; ++row) writeAt(a, row, 1, std::string(static_cast<std::size_t>(screenColumns(a) - 1), ' '));
}

void editField(Author& a, AuthorFrame& frame, const FormField& field) {
  clearEditRows(a);
  writeAt(a, EDIT_ROW, 1, field.name + " (line " + std::to_string(field.line) + "), Esc keeps it:");
  a.pc.console.locate(EDIT_ROW + 1, 1);
  const std::size_t room = std::min<std::size_t>(static_cast<std::size_t>(a.lesson.lineLength()),
                                                 static_cast<std::size_t>(screenColumns(a) - 2));
  const std::optional<std::string> text = typeLine(a, room);
  if (!text || *text == frame.line(field.line)) return;
  frame.setLine(field.line, *text);
  a.changed = true;
}

void testAnswer(Author& a, const AuthorFrame& frame) {
  clearEditRows(a);
  writeAt(a, EDIT_ROW, 1, "An answer to judge:");
  a.pc.console.locate(EDIT_ROW + 1, 1);
  const std::optional<std::string> answer = typeLine(a, static_cast<std::size_t>(screenColumns(a) - 2));
  if (!answer) return;
  clearEditRows(a);
  writeAt(a, EDIT_ROW, 1, "\"" + *answer + "\": " + judgementText(judgeTypedAnswer(a.lesson, frame, *answer)));
  writeAt(a, EDIT_ROW + 1, 1, "");
  pressEnterLine(a);
  waitForEnter(a);
}

}  // namespace

std::vector<FormField> formFields(int frameType) {
  std::vector<FormField> fields;
  switch (frameType) {
    case lesson::QUESTION_FRAME: fields = questionFields(); break;
    case lesson::TRUE_FALSE_FRAME: fields = trueFalseFields(); break;
    case lesson::MATCHING_FRAME: fields = matchingFields(); break;
    default: return {};
  }
  fields.push_back({"Answer field", ANSWER_FIELD_LINE});
  return fields;
}

// The judge's order: the anticipated wrong answers before the right ones.
AnswerJudgement judgeTypedAnswer(const AuthorLesson& lesson, const AuthorFrame& frame, std::string_view answer) {
  NormalisationRules rules;
  rules.deleteList = frame.line(DELETE_LIST_LINE);
  rules.keepBlanks = frame.line(KEEP_BLANKS_LINE);
  rules.keepCase = frame.line(KEEP_CASE_LINE);
  rules.caseFolding = !optionSet(lesson, CASE_OPTION);
  const std::string lower = lowered(answer);
  const std::string answerText = normaliseAnswer(answer, lower, rules);
  const bool wholeLine = isSet(frame.line(KEEP_BLANKS_LINE));
  const auto matches = [&](int line) {
    const std::string& answers = frame.line(line);
    return !answers.empty() && answerLineMatches(answerText, answers, wholeLine);
  };
  for (int m = 1; m <= ANTICIPATED_WRONG_LINES; ++m)
    if (matches(wrongAnswerLine(m))) return {AnswerVerdict::AnticipatedWrong, wrongAnswerLine(m)};
  for (int line = RIGHT_ANSWER_FIRST_LINE; line <= RIGHT_ANSWER_LAST_LINE; ++line)
    if (matches(line)) return {AnswerVerdict::Right, line};
  return {};
}

std::string judgementText(const AnswerJudgement& judgement) {
  const std::string line = " (line " + std::to_string(judgement.line) + ").";
  switch (judgement.verdict) {
    case AnswerVerdict::Right: return "taken as right" + line;
    case AnswerVerdict::AnticipatedWrong: return "an anticipated wrong answer" + line;
    case AnswerVerdict::Unanticipated: break;
  }
  return "not anticipated: a hint, or the final block.";
}

void editForm(Author& a, AuthorFrame& frame) {
  const std::vector<FormField> fields = formFields(frame.type);
  if (fields.empty()) {
    beep(a);
    return;
  }
  const int frameNumber = a.pointer + 1;
  const int last = static_cast<int>(fields.size()) - 1;
  int pointer = 0;
  for (;;) {
    drawForm(a, frame, fields, pointer, frameNumber);
    readAuthorKey(a);
    const int code = a.prompt.keyCode;
    const bool extended = a.prompt.extended;
    if (extended && code == scan::UP) pointer = std::max(0, pointer - 1);
    else if (extended && code == scan::DOWN) pointer = std::min(last, pointer + 1);
    else if (extended && code == scan::PAGE_UP) pointer = std::max(0, pointer - PAGE_ROWS);
    else if (extended && code == scan::PAGE_DOWN) pointer = std::min(last, pointer + PAGE_ROWS);
    else if (code == key::ENTER || a.prompt.fkey == 1) editField(a, frame, fields[static_cast<std::size_t>(pointer)]);
    else if (a.prompt.fkey == 2 && frame.type == lesson::QUESTION_FRAME) testAnswer(a, frame);
    else if (a.prompt.fkey == 10 || code == key::ESC) return;
    else beep(a);
  }
}

}  // namespace ks
