// Reads lesson source, one statement a line, into a plan.
#include <charconv>
#include <limits>

#include "lesson/lesson_plan.h"
#include "lesson/source_text.h"
#include "lesson/source_words.h"

namespace ks::lesson {
namespace {

constexpr long MAX_FILE_SIZE = 16L * 1024 * 1024;  // far above any diskette
// Shown in messages only. frame() matches against FRAME_KIND_WORDS, so a kind added there must be
// added here for the messages to name it.
constexpr std::string_view FRAME_KINDS_NAMED = "text, question, truefalse, matching";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trimTrailingBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Turns lines into statements of the plan it was given, which must outlive it. Call parseLine for
// the lines in order, then finish once. Comments and blank lines wait in before_ until a statement
// takes them. The flags for settings already given last as long as the parser, so one parser
// serves one source.
class StatementParser {
 public:
  explicit StatementParser(LessonPlan& plan) : plan_(plan) {}

  // A line of the source and the same line as written, with its line end.
  void parseLine(std::string_view line, std::string_view written, int lineNumber) {
    line_ = lineNumber;
    std::string_view rest = skipBlanks(line);
    if (rest.empty() || rest.front() == '#') {
      before_ += written;
      return;
    }
    // The sizes before the statement show afterwards what it added: a statement appends at most
    // one record, label or patch, and its layout goes with the list that grew.
    const std::size_t records = plan_.records.size(), labels = plan_.labels.size();
    // Taken before the statement, this count is also the index of the patch it may add: the first
    // patch gets 0.
    const std::size_t patches = plan_.settings.indexPatches.size();
    settingWord_ = {};
    if (startsNumber(rest)) {
      numbered(rest, RecordForm::Line, 0);
    } else {
      std::string_view word = rest.substr(0, rest.find_first_of(" \t"));
      rest.remove_prefix(word.size());
      statement(word, rest);
    }
    if (plan_.settings.indexPatches.size() > patches) settingWord_ = "index-patch";
    SourceLayout* layout = nullptr;
    if (plan_.records.size() > records) layout = &plan_.records.back().layout;
    else if (plan_.labels.size() > labels) layout = &plan_.labels.back().layout;
    else if (!settingWord_.empty())
      layout = &plan_.settingLines.emplace_back(SettingLine{std::string(settingWord_), {}, records, patches}).layout;
    if (!layout) return;
    layout->before = std::move(before_);
    layout->line = std::string(written);
    // A moved-from string has no promised content, so it is emptied before the next comment is
    // added.
    before_.clear();
  }

  // A line that is not read stays in the source as a comment before the next statement.
  void keepUnread(std::string_view written) {
    // parseLine throws before it hands before_ on, so the comments above the unread line are still
    // here and the line joins them in order: "frame x" becomes "# frame x".
    before_ += "# ";
    before_ += written;
    if (!written.ends_with('\n')) before_ += '\n';
  }

  // What follows the last statement; the writer's own text of every statement as it was read.
  void finish() {
    plan_.trailing = std::move(before_);
    for (RecordStatement& record : plan_.records) record.layout.fresh = statementSource(record);
    for (LabelStatement& label : plan_.labels) label.layout.fresh = labelSource(label);
    for (SettingLine& setting : plan_.settingLines) setting.layout.fresh = settingSource(setting.word, plan_.settings, setting.patch);
  }

 private:
  static bool startsNumber(std::string_view text) {
    // The text must not be empty; parseLine and header make sure of it. A sign counts too, so -5|A
    // is read as a record and not as a word.
    char c = text.front();
    return (c >= '0' && c <= '9') || c == '-' || c == '+';
  }

  // rest still starts with the blank after the word, which textArgument checks for. Words match
  // only in whole and in the case written here. The values of settings are read inside lambdas, so
  // that setOnce can report a repeat before the value is looked at.
  void statement(std::string_view word, std::string_view rest) {
    auto& settings = plan_.settings;
    if (word == "width") return setOnce(widthSet_, "width", [&] { settings.width = int16Argument(rest); });
    if (word == "label-field") {
      return setOnce(labelFieldSet_, "label-field", [&] { settings.labelFieldLength = int16Argument(rest); });
    }
    if (word == "label-count") {
      return setOnce(labelCountSet_, "label-count", [&] { settings.labelCount = int16Argument(rest); });
    }
    if (word == "terminator") {
      return setOnce(terminatorSet_, "terminator", [&] { settings.terminator = byteArgument(rest); });
    }
    if (word == "padding") return setOnce(paddingSet_, "padding", [&] { settings.padding = byteArgument(rest); });
    if (word == "lesson-size") {
      return setOnce(lessonSizeSet_, "lesson-size", [&] { settings.lessonSize = sizeArgument(rest); });
    }
    if (word == "index-size") {
      return setOnce(indexSizeSet_, "index-size", [&] { settings.indexSize = sizeArgument(rest); });
    }
    if (word == "index-patch") return indexPatch(rest);
    if (word == "label") return label(textArgument(rest), std::nullopt);
    if (word == "label-at") return labelAt(rest);
    if (word == "register") return record(RecordForm::Registration, textArgument(rest));
    if (word == "raw") return record(RecordForm::Raw, textArgument(rest));
    if (word == "eof") return bare(RecordForm::EndOfLesson, rest);
    if (word == "gen") return bare(RecordForm::EndOfBlock, rest);
    if (word == "frame") return frame(rest);
    if (word == "options") return options(rest);
    fail("unknown statement " + quotedForMessage(word));
  }

  template <typename Set>
  void setOnce(bool& seen, std::string_view name, Set set) {
    if (seen) fail(std::string(name) + " is set twice");
    seen = true;
    set();
    // Reached only once the value was accepted. The names passed in are literals, so the view
    // stays valid after the line is gone.
    settingWord_ = name;
  }

  [[noreturn]] void fail(const std::string& message) const { throw SourceError(line_, message); }

  // "keyword TEXT": the text starts after the one blank that follows the keyword.
  std::string textArgument(std::string_view rest) const {
    if (rest.empty()) return {};
    // The word ends at a tab as well, but only a blank may stand before the text. Further blanks
    // count as text: after "label" and two blanks, the second blank goes to decodeText with the
    // rest.
    if (rest.front() != ' ') fail("a single blank must separate the word from its text");
    return decodeText(rest.substr(1), line_);
  }

  long longValue(std::string_view text, long low, long high, std::string_view what) const {
    std::string_view digits = trimTrailingBlanks(skipBlanks(text));
    // std::from_chars takes a minus but no plus, so the plus is removed first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    long value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be used up: 12x stops before the x and fails, as does a number too large
    // for long.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
      fail(std::string(what) + " must be a whole number, not " + quotedForMessage(digits));
    }
    if (value < low || value > high) {
      fail(std::string(what) + " must lie between " + std::to_string(low) + " and " + std::to_string(high));
    }
    return value;
  }

  std::int16_t int16Argument(std::string_view rest) const {
    // The range check comes before the cast, so 40000 is refused instead of becoming -25536.
    return static_cast<std::int16_t>(longValue(rest, std::numeric_limits<std::int16_t>::min(),
                                               std::numeric_limits<std::int16_t>::max(), "the value"));
  }

  long sizeArgument(std::string_view rest) const { return longValue(rest, 0, MAX_FILE_SIZE, "the size"); }

  std::uint8_t byteArgument(std::string_view rest) const {
    std::string bytes = textArgument(rest);
    // Counted after decoding, so an escape such as \x41 counts as one byte.
    if (bytes.size() != 1) fail("give exactly one character (\\xHH for any byte)");
    return static_cast<std::uint8_t>(bytes.front());
  }

  // "NUMBER TEXT" after label-at and index-patch.
  std::pair<std::string_view, std::string_view> numberAndText(std::string_view rest) const {
    rest = skipBlanks(rest);
    std::size_t end = rest.find(' ');
    if (end == std::string_view::npos) return {rest, {}};
    // The text keeps its leading blank because textArgument expects it: "12 AB" gives "12" and "
    // AB".
    return {rest.substr(0, end), rest.substr(end)};
  }

  void indexPatch(std::string_view rest) {
    auto [position, text] = numberAndText(rest);
    IndexPatch patch;
    patch.position = longValue(position, 1, MAX_FILE_SIZE, "the byte position");
    patch.bytes = textArgument(text);
    // Added only after both arguments were read, so a line that fails leaves no patch behind.
    plan_.settings.indexPatches.push_back(std::move(patch));
  }

  void label(std::string text, std::optional<long> record) {
    LabelStatement label;
    label.text = std::move(text);
    label.placed = !record;
    // Without a number the label names the record statement that comes next: with 4 records so
    // far, record 5.
    label.record = record ? *record : static_cast<long>(plan_.records.size()) + 1;
    label.sourceLine = line_;
    // Numbers from label-at have already passed this limit. It catches a label placed after 32767
    // records, whose next record would be 32768.
    if (label.record > std::numeric_limits<std::int16_t>::max()) {
      fail("a label can only name records up to 32767");
    }
    plan_.labels.push_back(std::move(label));
  }

  void labelAt(std::string_view rest) {
    auto [number, text] = numberAndText(rest);
    label(textArgument(text), int16ValueOf(number, "the record number"));
  }

  long int16ValueOf(std::string_view text, std::string_view what) const {
    return longValue(text, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(), what);
  }

  void bare(RecordForm form, std::string_view rest) {
    if (!trimTrailingBlanks(rest).empty()) fail("nothing may follow this word");
    record(form, {});
  }

  void record(RecordForm form, std::string text) {
    RecordStatement statement;
    statement.form = form;
    statement.text = std::move(text);
    statement.sourceLine = line_;
    plan_.records.push_back(std::move(statement));
  }

  // "N|text" (the terminator follows the text) or "N||text" (padding follows it directly).
  void numbered(std::string_view text, RecordForm form, int frameType) {
    // Only the first bar ends the number: 12|a|b is number 12 with a|b as its text.
    std::size_t bar = text.find('|');
    if (bar == std::string_view::npos) fail("a record number must be followed by | and the text");
    // A plain record may carry any 16-bit number. A header's line or option number stays within 1
    // to 999, in line with the header ranges given at RecordForm (1001 to 4999, 5001 to 5999).
    long low = form == RecordForm::Line ? std::numeric_limits<std::int16_t>::min() : 1;
    long high = form == RecordForm::Line ? std::numeric_limits<std::int16_t>::max() : 999;
    RecordStatement statement;
    statement.form = form;
    statement.frameType = frameType;
    statement.numbered = true;
    statement.number = static_cast<std::int16_t>(longValue(text.substr(0, bar), low, high, "the number"));
    std::string_view body = text.substr(bar + 1);
    // 7|AB leaves terminated at true; 7||AB sets it to false and drops the second bar. With 7| the
    // body is empty, hence the test before front().
    if (!body.empty() && body.front() == '|') {
      statement.terminated = false;
      body.remove_prefix(1);
    }
    statement.text = decodeText(body, line_);
    statement.sourceLine = line_;
    plan_.records.push_back(std::move(statement));
  }

  void frame(std::string_view rest) {
    rest = skipBlanks(rest);
    std::string_view word = rest.substr(0, rest.find_first_of(" \t"));
    int frameType = 0;
    for (const auto& kind : FRAME_KIND_WORDS) {
      if (kind.word == word) frameType = kind.frameType;
    }
    if (word.empty()) fail("frame needs a kind: " + std::string(FRAME_KINDS_NAMED));
    if (frameType == 0) fail("unknown frame kind " + quotedForMessage(word) + ": " + std::string(FRAME_KINDS_NAMED));
    header(RecordForm::FrameHeader, frameType, rest.substr(word.size()));
  }

  void options(std::string_view rest) { header(RecordForm::OptionsHeader, 0, rest); }

  void header(RecordForm form, int frameType, std::string_view rest) {
    rest = skipBlanks(rest);
    // Nothing after the kind gives a header with numbered left false, as in "frame text"; "frame
    // text 3|Hello" goes on to numbered() with line number 3.
    if (trimTrailingBlanks(rest).empty()) {
      RecordStatement statement;
      statement.form = form;
      statement.frameType = frameType;
      statement.sourceLine = line_;
      plan_.records.push_back(std::move(statement));
      return;
    }
    if (!startsNumber(rest)) fail("a header is followed by nothing, or by a line number, | and the text");
    numbered(rest, form, frameType);
  }

  LessonPlan& plan_;
  int line_ = 0;
  std::string before_;          // comments and blank lines not yet given to a statement
  std::string_view settingWord_;  // the setting the current line gave
  bool widthSet_ = false, labelFieldSet_ = false, labelCountSet_ = false, terminatorSet_ = false;
  bool paddingSet_ = false, lessonSizeSet_ = false, indexSizeSet_ = false;
};

}  // namespace

LessonPlan parseSource(std::string_view source, std::vector<SourceError>* unread) {
  LessonPlan plan;
  plan.handWritten = true;
  StatementParser parser(plan);
  int lineNumber = 0;
  // The second test lets an empty source through as one blank line. A source that ends in a line
  // end gets no extra line after it.
  while (!source.empty() || lineNumber == 0) {
    ++lineNumber;
    std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    const std::string_view written = source.substr(0, end == std::string_view::npos ? source.size() : end + 1);
    source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNumber == 1 && written.ends_with("\r\n")) plan.lineEnd = "\r\n";
    try {
      parser.parseLine(line, written, lineNumber);
    } catch (const SourceError& error) {
      if (!unread) throw;
      // With a list given, parsing goes on after a bad line, so one pass gathers an error for each
      // of them.
      unread->push_back(error);
      parser.keepUnread(written);
    }
  }
  parser.finish();
  return plan;
}

}  // namespace ks::lesson
