#include "lesson/lesson_check.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "lesson/lesson_reading.h"
#include "platform/error.h"
#include "lesson/control_commands.h"
#include "lesson/source_text.h"
#include "platform/ascii_case.h"

namespace ks {
namespace {

// The targets the presenter handles without the index (when no label of that name is there).
constexpr std::array<std::string_view, 5> SPECIAL_TARGETS = {"end", "return", "rt", "demo", "cycle"};

std::string_view frameKind(int type) {
  switch (type) {
    case QUESTION_FRAME: return "question frame";
    case TRUE_FALSE_FRAME: return "true/false frame";
    case MATCHING_FRAME: return "matching frame";
    default: return "text frame";
  }
}

// The lines of both kinds of hint.
constexpr int hintLinesEnd(int first) { return first + HINTS_PER_KIND * HINT_LINES; }

// A label a frame line names, and where.
struct NamedTarget {
  std::string label;  // normalised
  long record = 0;
  std::string_view how;
};

class Checker {
 public:
  Checker(const LessonToCheck& lesson, const Dos& dos, char drive)
      : lesson_(lesson), read_(readLessonFiles(lesson.lesson, lesson.index)), dos_(dos), drive_(drive) {
    for (const ReadLabel& label : read_.labels) labels_.emplace(label.text, label.record);
  }

  std::vector<LessonFinding> run() {
    duplicateLabels();
    recordFile();
    for (std::size_t f = 0; f < read_.frames.size(); ++f) {
      const ReadFrame& frame = read_.frames[f];
      namedTargets(frame);
      rightAnswer(frame);
      longLines(frame);
      advancedLines(frame);
    }
    unreachableFrames();
    if (read_.unusableRecord != 0)
      add(FindingKind::Unusable, std::max(read_.unusableRecord, 0L),
          "The presenter stops here with \"contains unusable information\": " + read_.unusableReason + ".");
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const LessonFinding& a, const LessonFinding& b) { return a.sourceLine < b.sourceLine; });
    return findings_;
  }

 private:
  int sourceLine(long record) const {
    if (record < 1 || record > static_cast<long>(lesson_.recordLines.size())) return 0;
    return lesson_.recordLines[static_cast<std::size_t>(record - 1)];
  }

  void add(FindingKind kind, long record, std::string text) { findings_.push_back({kind, sourceLine(record), std::move(text)}); }

  static std::string quoted(std::string_view text) { return lesson::quotedForMessage(text); }

  bool fileThere(const std::string& name) const {
    try {
      return dos_.exists(std::string(1, drive_) + ":" + name);
    } catch (const SystemError&) {
      return false;
    }
  }

  std::optional<long> labelRecord(const std::string& label) const {
    const auto found = labels_.find(label);
    if (found == labels_.end()) return std::nullopt;
    return found->second;
  }

  // The labels the index keeps more than once; the presenter jumps to the first.
  void duplicateLabels() {
    std::set<std::string> seen;
    for (const ReadLabel& label : read_.labels) {
      if (!seen.insert(label.text).second)
        findings_.push_back({FindingKind::DuplicateLabel, labelSourceLine(label),
                             "The label " + quoted(label.text) + " is defined again: branches to it go to the first."});
    }
  }

  int labelSourceLine(const ReadLabel& label) const {
    const auto entry = static_cast<std::size_t>(label.entry);
    if (entry >= 1 && entry <= lesson_.labelLines.size()) return lesson_.labelLines[entry - 1];
    return sourceLine(label.record);
  }

  void recordFile() {
    if (!read_.recordFileName || read_.recordFileName->empty()) return;
    if (!fileThere(*read_.recordFileName))
      add(FindingKind::MissingRecordFile, 1,
          "The lesson is registered, but its record file " + quoted(*read_.recordFileName) +
              " is not on drive " + std::string(1, drive_) + ": it runs without asking for a student number.");
  }

  // Every target a frame names: line 25 of a text frame, the branch lines of its feedback
  // blocks, and the labels its hints tell the student to type after goto.
  std::vector<NamedTarget> targetsOf(const ReadFrame& frame) const {
    std::vector<NamedTarget> targets;
    const ReadLine& branch = frame.lines[TEXT_FRAME_TARGET_LINE];
    if (frame.type == TEXT_FRAME && !branch.text.empty())
      targets.push_back({normalisedTarget(branch.text), branch.record, "branches to"});
    for (const int base : feedbackBlocksOf(frame.type)) {
      const ReadLine& line = frame.lines[base + BRANCH_LINE];
      if (!isSet(line.text)) continue;
      const std::size_t length = static_cast<std::size_t>(std::max(read_.labelFieldLength, 0));
      targets.push_back({normalisedTarget(line.text.substr(0, length)), line.record, "branches to"});
    }
    if (frame.type == QUESTION_FRAME || frame.type == TRUE_FALSE_FRAME) {
      for (int n = REQUESTED_HINT_LINE; n < hintLinesEnd(REQUESTED_HINT_LINE); ++n) hintTargets(frame.lines[n], targets);
      if (frame.type == QUESTION_FRAME)
        for (int n = AUTOMATIC_HINT_LINE; n < hintLinesEnd(AUTOMATIC_HINT_LINE); ++n) hintTargets(frame.lines[n], targets);
    }
    return targets;
  }

  // "goto NAME", "go to NAME" and "goto label NAME" in a hint's text.
  static void hintTargets(const ReadLine& line, std::vector<NamedTarget>& targets) {
    std::string lower;
    for (const char c : line.text) lower += asciiLower(c);
    for (std::size_t at = 0; (at = lower.find("go", at)) != std::string::npos; ++at) {
      if (at > 0 && std::isalnum(static_cast<unsigned char>(lower[at - 1]))) continue;
      std::size_t p = at + 2;
      if (lower.compare(p, 3, " to") == 0) p += 3;
      else if (lower.compare(p, 2, "to") == 0) p += 2;
      else continue;
      const std::string word = nextWord(lower, p);
      if (word.empty()) continue;
      std::string label = word == "label" ? nextWord(lower, p) : word;
      if (!label.empty()) targets.push_back({normalisedTarget(label), line.record, "tells the student to type goto"});
    }
  }

  // The word from p on (blanks first skipped), without the quotes and stops around it.
  static std::string nextWord(const std::string& text, std::size_t& p) {
    while (p < text.size() && text[p] == ' ') ++p;
    const std::size_t start = p;
    while (p < text.size() && text[p] != ' ') ++p;
    std::string word = text.substr(start, p - start);
    const auto strip = [](char c) { return std::string_view("\"'`.,;:!?()").find(c) != std::string_view::npos; };
    while (!word.empty() && strip(word.back())) word.pop_back();
    while (!word.empty() && strip(word.front()) && word.front() != '!') word.erase(0, 1);
    return word;
  }

  static bool special(const std::string& label) {
    return std::find(SPECIAL_TARGETS.begin(), SPECIAL_TARGETS.end(), label) != SPECIAL_TARGETS.end();
  }

  void namedTargets(const ReadFrame& frame) {
    for (const NamedTarget& target : targetsOf(frame)) {
      if (target.label.empty()) continue;
      if (target.label == "demo" && !labelRecord("demo")) demoFile(target.record);
      if (special(target.label) || labelRecord(target.label)) continue;
      const bool unread = std::any_of(read_.unread.begin(), read_.unread.end(),
                                      [&target](const ReadLabel& label) { return label.text == target.label; });
      add(FindingKind::MissingLabel, target.record,
          "The " + std::string(frameKind(frame.type)) + " " + std::string(target.how) + " " + quoted(target.label) +
              (unread ? ", a label after the label \"end\", where the presenter stops reading the index."
                      : ", a label the index lacks."));
    }
  }

  void demoFile(long record) {
    const std::string name = std::string(lesson_.lessonName) + ".DMO";
    if (demoChecked_ || lesson_.lessonName.empty() || fileThere(name)) return;
    demoChecked_ = true;
    add(FindingKind::MissingCourseFile, record,
        "The lesson goes to \"demo\", but the demo file " + name + " is not on drive " + std::string(1, drive_) + ".");
  }

  void rightAnswer(const ReadFrame& frame) {
    const auto anySet = [&frame](int from, int to) {
      for (int n = from; n <= to; ++n)
        if (isSet(frame.lines[n].text)) return true;
      return false;
    };
    bool missing = false;
    if (frame.type == QUESTION_FRAME) missing = !anySet(RIGHT_ANSWER_FIRST_LINE, RIGHT_ANSWER_LAST_LINE);
    if (frame.type == TRUE_FALSE_FRAME)
      missing = !isSet(frame.lines[TRUE_FALSE_KEY_LINE].text) && frame.lines[TRUE_FALSE_DEFECT_LINE].text.empty();
    if (frame.type == MATCHING_FRAME) missing = !anySet(MATCHING_KEY_FIRST_LINE, MATCHING_KEY_FIRST_LINE + MAX_MATCHING_ITEMS - 1);
    if (missing)
      add(FindingKind::NoRightAnswer, frame.record,
          "The " + std::string(frameKind(frame.type)) + " has no right answer" +
              (frame.type == TRUE_FALSE_FRAME ? " (neither line 16 nor line 19 says which)." : "."));
  }

  // A lesson up to 41 wide is shown at 40 columns (from column 2), a wider one at 80.
  std::size_t rowRoom() const { return read_.width > 41 ? 79 : 39; }

  void longLines(const ReadFrame& frame) {
    std::vector<int> shown;
    for (int n = 1; n <= displayRowsOf(frame.type); ++n) shown.push_back(n);
    for (const int base : feedbackBlocksOf(frame.type))
      for (int n = base + FEEDBACK_TEXT_LINE; n < base + FEEDBACK_TEXT_LINE + FEEDBACK_TEXT_LINES; ++n) shown.push_back(n);
    for (const int n : shown) {
      std::string text = frame.lines[n].text;
      text.erase(text.find_last_not_of(' ') + 1);
      if (text.size() > rowRoom())
        add(FindingKind::LineTooLong, frame.lines[n].record,
            "Line " + std::to_string(n) + " is " + std::to_string(text.size()) + " characters long; the screen row holds " +
                std::to_string(rowRoom()) + ".");
    }
  }

  void advancedLines(const ReadFrame& frame) {
    for (const int base : feedbackBlocksOf(frame.type)) {
      const ReadLine& line = frame.lines[base + ADVANCED_LINE];
      if (!isSet(line.text)) continue;
      const std::string command = line.text.substr(0, ADVANCED_COMMAND_LENGTH);
      const std::string prefix = command.substr(0, 2);
      const std::string name = command.size() > 2 ? command.substr(2) : std::string();
      if (prefix == "b:" || prefix == "B:") {
        std::string program;
        for (const char c : name)
          if (c != ' ') program += c;
        needFile(program + ".EXE", "the course program", line.record);
      } else if (prefix == "V:" || prefix == "v:") {
        needFile(controlFileName(trimmed(name), 'V'), "the video command file", line.record);
      } else if (prefix == "G:" || prefix == "g:") {
        const std::string file = controlFileName(trimmed(name), 'G');
        if (needFile(file, "the graphics control file", line.record)) pictures(file, line.record);
      } else {
        add(FindingKind::UnknownAdvanced, line.record,
            "The Advanced line " + quoted(command) + " names no command (b:, V: or G:).");
      }
    }
  }

  static std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  bool needFile(const std::string& name, std::string_view what, long record) {
    if (fileThere(name)) return true;
    add(FindingKind::MissingCourseFile, record,
        "The Advanced line names " + std::string(what) + " " + quoted(name) + ", which is not on drive " +
            std::string(1, drive_) + ".");
    return false;
  }

  // The pictures a graphics control file shows (D commands): an argument without "." is a
  // file without extension.
  void pictures(const std::string& controlFile, long record) {
    std::optional<FieldReader> file;
    try {
      file.emplace(dos_.openInput(std::string(1, drive_) + ":" + controlFile));
    } catch (const SystemError&) {
      return;
    }
    for (const ControlCommand& command : readControlCommands(*file)) {
      if (command.letter != 'D' && command.letter != 'd') continue;
      const std::string name = command.argument.find('.') == std::string::npos ? command.argument + "." : command.argument;
      if (!fileThere(name))
        add(FindingKind::MissingCourseFile, record,
            controlFile + " shows the picture " + quoted(command.argument) + ", which is not on drive " +
                std::string(1, drive_) + ".");
    }
  }

  // From the first frame on, in lesson order, along every branch that finds its label.
  void unreachableFrames() {
    const std::size_t count = read_.frames.size();
    if (count == 0) return;
    std::vector<bool> reached(count, false);
    std::vector<std::size_t> pending = {0};
    reached[0] = true;
    const auto reach = [&](std::size_t f) {
      if (f < count && !reached[f]) {
        reached[f] = true;
        pending.push_back(f);
      }
    };
    while (!pending.empty()) {
      const std::size_t f = pending.back();
      pending.pop_back();
      for (const std::size_t next : successors(f)) reach(next);
    }
    for (std::size_t f = 0; f < count; ++f)
      if (!reached[f])
        add(FindingKind::UnreachableFrame, read_.frames[f].record,
            "No branch or sequence reaches this " + std::string(frameKind(read_.frames[f].type)) + ".");
  }

  // The frame a jump to a record shows: the first one from that record on.
  std::size_t frameAtRecord(long record) const {
    for (std::size_t f = 0; f < read_.frames.size(); ++f)
      if (read_.frames[f].record >= record) return f;
    return read_.frames.size();
  }

  std::vector<std::size_t> successors(std::size_t f) const {
    const ReadFrame& frame = read_.frames[f];
    std::vector<std::size_t> next;
    bool leftByBranch = false;
    for (const NamedTarget& target : targetsOf(frame)) {
      if (target.label == "end") {
        if (frame.type == TEXT_FRAME) leftByBranch = true;
      } else if (const auto record = labelRecord(target.label)) {
        next.push_back(frameAtRecord(*record));
        if (frame.type == TEXT_FRAME) leftByBranch = true;
      } else if (target.label == "cycle" || target.label == "demo") {
        next.push_back(0);  // the lesson starts again
      }
    }
    // A text frame that branches is not followed by the next one; a question may always be
    // left for it (an answer whose block has no branch). A "return" goes back to a frame that
    // was reached, or finds no jump to return from and carries on.
    if (!leftByBranch) next.push_back(f + 1);
    return next;
  }

  const LessonToCheck& lesson_;
  ReadLesson read_;
  const Dos& dos_;
  char drive_;
  std::map<std::string, long> labels_;  // the first of each name
  std::vector<LessonFinding> findings_;
  bool demoChecked_ = false;
};

}  // namespace

std::vector<int> sourceLinesOf(const lesson::LessonPlan& plan) {
  std::vector<int> lines;
  lines.reserve(plan.records.size());
  for (const lesson::RecordStatement& record : plan.records) lines.push_back(record.sourceLine);
  return lines;
}

std::vector<int> labelLinesOf(const lesson::LessonPlan& plan) {
  std::vector<int> lines;
  lines.reserve(plan.labels.size());
  for (const lesson::LabelStatement& label : plan.labels) lines.push_back(label.sourceLine);
  return lines;
}

std::vector<LessonFinding> checkLesson(const LessonToCheck& lesson, const Dos& dos, char courseDrive) {
  return Checker(lesson, dos, courseDrive).run();
}

std::string findingLine(const LessonFinding& finding) {
  if (finding.sourceLine == 0) return finding.text;
  return "line " + std::to_string(finding.sourceLine) + ": " + finding.text;
}

}  // namespace ks
