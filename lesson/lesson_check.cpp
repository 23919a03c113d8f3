#include "lesson/lesson_check.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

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
  bool branch = false;  // a branch line (not a hint that tells the student what to type)
};

// What the lines of a feedback block are for, by their place after the block's base.
constexpr std::array<std::string_view, 9> BLOCK_LINE_NAMES = {
    "", "highlight line", "music line", "Advanced line", "branch line", "finish line", "", "", ""};

std::string blockName(int type, int base) {
  switch (base) {
    case RIGHT_BLOCK: return "right-answer block";
    case FINAL_BLOCK: return "final block";
    case WRONG_BLOCK: return type == QUESTION_FRAME ? "first wrong-answer block" : "wrong-answer block";
    case wrongAnswerBlock(2): return "second wrong-answer block";
    case wrongAnswerBlock(3): return "third wrong-answer block";
    default: return "fourth wrong-answer block";
  }
}

// Where a frame may go once it is over: on in lesson order, to a label's frame, back to where the
// last jump came from, to the end, or to the lesson's start again.
enum class Exit { Next, Jump, Return, End, Restart };

struct FrameExit {
  Exit how = Exit::Next;
  std::size_t to = 0;  // Jump: the frame
  long record = 0;     // the line that goes there
};

// The states the return check follows at most: a frame with the frame a "return" would go back
// to. Lessons of any real size stay far below it.
constexpr std::size_t MOST_RETURN_STATES = 1u << 20;
constexpr std::size_t NO_RETURN_POINT = static_cast<std::size_t>(-1);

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
      misplacedLabels(frame);
      rightAnswer(frame);
      longLines(frame);
      advancedLines(frame);
    }
    unreachableFrames();
    returnsWithoutJump();
    if (read_.unusableRecord != 0)
      add(FindingKind::Unusable, std::max(read_.unusableRecord, 0L),
          "The presenter stops here with \"contains unusable information\": " + read_.unusableReason + ".", true);
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const LessonFinding& a, const LessonFinding& b) { return a.sourceLine < b.sourceLine; });
    return findings_;
  }

 private:
  int sourceLine(long record) const {
    if (record < 1 || record > static_cast<long>(lesson_.recordLines.size())) return 0;
    return lesson_.recordLines[static_cast<std::size_t>(record - 1)];
  }

  void add(FindingKind kind, long record, std::string text, bool error = false) {
    findings_.push_back({kind, sourceLine(record), std::move(text), error});
  }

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

  // Every target a frame names: the branch line of a text frame, the branch lines of its feedback
  // blocks, and the labels its hints tell the student to type after goto.
  std::vector<NamedTarget> targetsOf(const ReadFrame& frame) const {
    std::vector<NamedTarget> targets;
    const ReadLine& branch = frame.lines[TEXT_FRAME_TARGET_LINE];
    if (frame.type == TEXT_FRAME && !branch.text.empty())
      targets.push_back({normalisedTarget(branch.text), branch.record, "branches to", true});
    for (const int base : feedbackBlocksOf(frame.type)) {
      if (const std::optional<NamedTarget> target = blockBranch(frame, base)) targets.push_back(*target);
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
      if (!label.empty()) targets.push_back({normalisedTarget(label), line.record, "tells the student to type goto", false});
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
                      : ", a label the index lacks."),
          target.branch);
    }
  }

  // The branch line of a feedback block, as the presenter takes it: its first label-field
  // characters; none when the line is not set.
  std::optional<NamedTarget> blockBranch(const ReadFrame& frame, int base) const {
    const ReadLine& line = frame.lines[base + BRANCH_LINE];
    if (!isSet(line.text)) return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(std::max(read_.labelFieldLength, 0));
    return NamedTarget{normalisedTarget(line.text.substr(0, length)), line.record, "branches to", true};
  }

  // A label written one line off: on a block's finish, Advanced, music or highlight line, which
  // never branch (a set finish line even stops the block's branch line from being taken), or on a
  // line of a text frame after its branch line, which the presenter does not read.
  std::optional<std::string> misplacedLabel(const ReadLine& line) const {
    std::string text = line.text;
    text.erase(text.find_last_not_of(' ') + 1);
    if (!isSet(text)) return std::nullopt;
    const std::string label = normalisedTarget(text);
    if (label.empty() || special(label) || !labelRecord(label)) return std::nullopt;
    return label;
  }

  void misplacedLabels(const ReadFrame& frame) {
    for (const int base : feedbackBlocksOf(frame.type)) {
      for (const int k : {HIGHLIGHT_LINE, MUSIC_LINE, ADVANCED_LINE, FINISH_LINE}) {
        const int n = base + k;
        const std::optional<std::string> label = misplacedLabel(frame.lines[n]);
        if (!label) continue;
        misplaced_.insert(frame.lines[n].record);
        add(FindingKind::MisplacedLabel, frame.lines[n].record,
            "Line " + std::to_string(n) + " is the " + std::string(BLOCK_LINE_NAMES[static_cast<std::size_t>(k)]) +
                " of the " + blockName(frame.type, base) + " (lines " + std::to_string(base + HIGHLIGHT_LINE) + "-" +
                std::to_string(base + FEEDBACK_TEXT_LINE + FEEDBACK_TEXT_LINES - 1) + "), yet it names the label " +
                quoted(*label) + ": only the branch line, " + std::to_string(base + BRANCH_LINE) + ", goes to a label" +
                (k == FINISH_LINE ? ", and a set finish line keeps the block from taking it." : "."),
            true);
      }
    }
    if (frame.type != TEXT_FRAME) return;
    for (int n = TEXT_FRAME_TARGET_LINE + 1; n <= MAX_FRAME_LINES; ++n) {
      if (n == FIELD_ATTRIBUTES_LINE) continue;
      const std::optional<std::string> label = misplacedLabel(frame.lines[n]);
      if (!label) continue;
      add(FindingKind::MisplacedLabel, frame.lines[n].record,
          "Line " + std::to_string(n) + " of a text frame names the label " + quoted(*label) +
              ", but the presenter does not read it: a text frame's branch line is " +
              std::to_string(TEXT_FRAME_TARGET_LINE) + ".",
          true);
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
      } else if (!misplaced_.contains(line.record)) {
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

  // Where a branch target leads; nothing when the presenter shows "Oops!  No ... found" and the
  // frame ends as if there were no branch.
  std::optional<FrameExit> targetExit(const NamedTarget& target) const {
    if (target.label == "return" || target.label == "rt") return FrameExit{Exit::Return, 0, target.record};
    if (target.label == "end") return FrameExit{Exit::End, 0, target.record};
    if (const auto record = labelRecord(target.label)) return FrameExit{Exit::Jump, frameAtRecord(*record), target.record};
    if (target.label == "cycle" || target.label == "demo") return FrameExit{Exit::Restart, 0, target.record};
    return std::nullopt;
  }

  // What a feedback block does with its branch line: nothing when it has none, when its finish
  // line is set (the branch is then never taken) or when the target is not found.
  std::optional<FrameExit> blockExit(const ReadFrame& frame, int base) const {
    if (isSet(frame.lines[base + FINISH_LINE].text)) return std::nullopt;
    const std::optional<NamedTarget> target = blockBranch(frame, base);
    if (!target || target->label.empty()) return std::nullopt;
    return targetExit(*target);
  }

  // Every way a frame can be left, as the judges and the text-frame branch decide it.
  std::vector<FrameExit> exitsOf(const ReadFrame& frame) const {
    std::vector<FrameExit> exits;
    const FrameExit next{Exit::Next, 0, frame.record};
    const auto anySet = [&frame](int from, int to) {
      for (int n = from; n <= to; ++n)
        if (!frame.lines[n].text.empty()) return true;
      return false;
    };
    // The block's branch, or else what the judge does after it.
    const auto block = [&](int base, std::optional<FrameExit> otherwise) {
      if (const std::optional<FrameExit> branch = blockExit(frame, base)) exits.push_back(*branch);
      else if (otherwise) exits.push_back(*otherwise);
    };
    switch (frame.type) {
      case TEXT_FRAME: {
        const ReadLine& branch = frame.lines[TEXT_FRAME_TARGET_LINE];
        const std::string target = normalisedTarget(branch.text);
        std::optional<FrameExit> exit;
        if (!target.empty()) exit = targetExit({target, branch.record, "", true});
        exits.push_back(exit.value_or(next));
        if (exit && exit->how == Exit::Restart) exits.push_back(next);
        return exits;
      }
      case QUESTION_FRAME: {
        // A right answer goes on (or, with its finish line set, to the final block); a wrong one
        // is asked again (or finished the same way); an answer that matches nothing comes to the
        // final block at last.
        if (anySet(RIGHT_ANSWER_FIRST_LINE, RIGHT_ANSWER_LAST_LINE))
          block(RIGHT_BLOCK, isSet(frame.lines[RIGHT_BLOCK + FINISH_LINE].text) ? std::nullopt : std::optional(next));
        for (int m = 1; m <= ANTICIPATED_WRONG_LINES; ++m)
          if (!frame.lines[static_cast<std::size_t>(wrongAnswerLine(m))].text.empty()) block(wrongAnswerBlock(m), std::nullopt);
        block(FINAL_BLOCK, next);
        break;
      }
      case TRUE_FALSE_FRAME:
        block(RIGHT_BLOCK, next);
        block(WRONG_BLOCK, next);
        break;
      default:
        block(RIGHT_BLOCK, next);
        // With no pass mark every finished matching frame passes.
        if (passMark(frame) > 0) block(WRONG_BLOCK, next);
        break;
    }
    for (const NamedTarget& target : targetsOf(frame)) {
      if (target.branch) continue;
      if (const std::optional<FrameExit> exit = targetExit(target)) exits.push_back(*exit);
    }
    return exits;
  }

  static int passMark(const ReadFrame& frame) {
    const std::string& line = frame.lines[PASS_MARK_LINE].text;
    std::size_t p = line.find_first_not_of(' ');
    int mark = 0;
    for (; p < line.size() && line[p] >= '0' && line[p] <= '9' && mark < 1000; ++p) mark = mark * 10 + (line[p] - '0');
    return mark;
  }

  // A "return" goes back to the frame the last jump came from, once; with no jump to go back to
  // (and no label of that name) the student sees "Oops!  No return found" and the lesson goes on.
  // Each frame is followed together with the frame a return from it would go back to.
  void returnsWithoutJump() {
    const std::size_t count = read_.frames.size();
    if (count == 0 || labelRecord("return") || labelRecord("rt")) return;
    std::vector<std::vector<FrameExit>> exits;
    exits.reserve(count);
    for (const ReadFrame& frame : read_.frames) exits.push_back(exitsOf(frame));
    struct State {
      std::size_t frame;
      std::size_t returnTo;
    };
    std::unordered_set<unsigned long long> seen;
    std::vector<State> pending;
    // The frame from which the lesson came on, in order, to a frame with no return point.
    std::vector<std::size_t> cameFrom(count, NO_RETURN_POINT);
    std::vector<bool> reported(count, false);
    const auto visit = [&](State state, std::size_t from) {
      if (state.frame >= count || seen.size() >= MOST_RETURN_STATES) return;
      const unsigned long long key = static_cast<unsigned long long>(state.frame) * (count + 1) +
                                     (state.returnTo == NO_RETURN_POINT ? count : state.returnTo);
      if (!seen.insert(key).second) return;
      if (state.returnTo == NO_RETURN_POINT && cameFrom[state.frame] == NO_RETURN_POINT) cameFrom[state.frame] = from;
      pending.push_back(state);
    };
    visit({0, NO_RETURN_POINT}, NO_RETURN_POINT);
    while (!pending.empty()) {
      const State state = pending.back();
      pending.pop_back();
      for (const FrameExit& exit : exits[state.frame]) {
        switch (exit.how) {
          case Exit::Next: visit({state.frame + 1, state.returnTo}, state.frame); break;
          case Exit::Jump: visit({exit.to, state.frame}, NO_RETURN_POINT); break;
          case Exit::Restart: visit({0, NO_RETURN_POINT}, NO_RETURN_POINT); break;
          case Exit::End: break;
          case Exit::Return:
            if (state.returnTo != NO_RETURN_POINT) {
              visit({state.returnTo, NO_RETURN_POINT}, NO_RETURN_POINT);
              break;
            }
            if (!reported[state.frame]) {
              reported[state.frame] = true;
              reportReturn(state.frame, exit.record, cameFrom[state.frame]);
            }
            visit({state.frame + 1, NO_RETURN_POINT}, state.frame);
            break;
        }
      }
    }
  }

  void reportReturn(std::size_t f, long record, std::size_t from) {
    const ReadFrame& frame = read_.frames[f];
    std::string how = "the lesson can come to it with no jump to go back to";
    if (from != NO_RETURN_POINT) {
      const ReadFrame& before = read_.frames[from];
      how = "the lesson can come to it in order from the " + std::string(frameKind(before.type)) +
            (sourceLine(before.record) != 0 ? " at line " + std::to_string(sourceLine(before.record)) : std::string(" before it")) +
            ", with no jump to go back to";
    }
    add(FindingKind::ReturnWithoutJump, record,
        "The " + std::string(frameKind(frame.type)) + " goes back with \"return\", but " + how +
            ": the student would see \"Oops!  No return found\" and go on to the next frame.",
        true);
  }

  const LessonToCheck& lesson_;
  ReadLesson read_;
  const Dos& dos_;
  char drive_;
  std::map<std::string, long> labels_;  // the first of each name
  std::vector<LessonFinding> findings_;
  std::set<long> misplaced_;  // records already found to hold a misplaced label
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

bool anyError(std::span<const LessonFinding> findings) {
  return std::any_of(findings.begin(), findings.end(), [](const LessonFinding& f) { return f.error; });
}

std::string_view findingLevel(const LessonFinding& finding) { return finding.error ? "error" : "warning"; }

std::string findingLine(const LessonFinding& finding) {
  if (finding.sourceLine == 0) return finding.text;
  return "line " + std::to_string(finding.sourceLine) + ": " + finding.text;
}

}  // namespace ks
