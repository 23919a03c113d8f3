#include "instructor/author/frame_flags.h"

#include <algorithm>
#include <array>
#include <vector>

#include "instructor/author/author.h"
#include "instructor/author/question_form.h"
#include "instructor/common/instructor_program.h"
#include "presenter/frame_view.h"
#include "screens/keys.h"
#include "screens/number_input.h"
#include "screens/pointer_list.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr int NEXT_TARGET_LINE = 25;  // a text frame's branch target; "!" before it skips the prompt
constexpr int FIRST_ROW = 3;
constexpr int EDIT_ROW = 21;
constexpr std::string_view SET_TEXT = "y";  // what a flag line holds when the form sets it

enum class Flag { Label, Next, ContinuePrompt, KeepBlanks, KeepCase, NotCounted };

struct FlagField {
  Flag flag;
  std::string_view name;
};

// The order here is the order on the screen, and the pointer of editFrameFlags is an index into
// it. Label goes in for every type, so the list is never empty and the pointer has something to
// stand on.
std::vector<FlagField> flagFields(int frameType) {
  std::vector<FlagField> fields = {{Flag::Label, "Label"}};
  if (frameType == lesson::TEXT_FRAME) {
    fields.push_back({Flag::Next, "Next frame"});
    fields.push_back({Flag::ContinuePrompt, "Continue prompt first"});
    return fields;
  }
  fields.push_back({Flag::KeepBlanks, "Answers keep blanks"});
  // A matching frame's line 103 is its highest letter, not a flag.
  if (frameType != lesson::MATCHING_FRAME) fields.push_back({Flag::KeepCase, "Answers keep case"});
  if (frameType == lesson::QUESTION_FRAME) fields.push_back({Flag::NotCounted, "Not counted in the score"});
  return fields;
}

int flagLine(Flag flag) {
  switch (flag) {
    case Flag::KeepBlanks: return KEEP_BLANKS_LINE;
    case Flag::KeepCase: return KEEP_CASE_LINE;
    case Flag::NotCounted: return NOT_COUNTED_LINE;
    default: return NEXT_TARGET_LINE;
  }
}

// Line 25 as its two parts: the label, and whether the prompt comes first (no "!").
std::string nextTarget(const AuthorFrame& frame) {
  const std::string& line = frame.line(NEXT_TARGET_LINE);
  const std::size_t start = line.find_first_not_of(' ');
  // Blanks before the "!" go with it, so "  !loop" gives "loop", while a line without the mark
  // comes back whole, blanks included.
  if (start != std::string::npos && line[start] == '!') return line.substr(start + 1);
  return line;
}

// nextTarget shortens the line only when it drops a "!", so an equal text means there is no mark.
// An empty line counts as prompt first.
bool promptFirst(const AuthorFrame& frame) { return nextTarget(frame) == frame.line(NEXT_TARGET_LINE); }

// An empty target without the prompt is stored as a bare "!", which nextTarget reads back as
// empty: the next frame in order, with no prompt before it.
void setNext(AuthorFrame& frame, const std::string& target, bool prompt) {
  frame.setLine(NEXT_TARGET_LINE, (prompt ? "" : "!") + target);
}

// A line counts as set as the presenter reads it; line 104 counts with any text at all.
bool flagSet(const AuthorFrame& frame, Flag flag) {
  const std::string& line = frame.line(flagLine(flag));
  return flag == Flag::NotCounted ? !line.empty() : isSet(line);
}

std::string valueOf(const AuthorFrame& frame, Flag flag) {
  switch (flag) {
    case Flag::Label: return frame.label;
    // The bracketed words are for the screen only; editNext compares with nextTarget, which stays
    // empty.
    case Flag::Next: return nextTarget(frame).empty() ? "(the next frame in order)" : nextTarget(frame);
    case Flag::ContinuePrompt: return promptFirst(frame) ? "Yes" : "No";
    default: return flagSet(frame, flag) ? "Yes" : "No";
  }
}

void clearRows(Author& a, int from, int to) {
  for (int row = from; row <= to; ++row) writeAt(a, row, 1, std::string(static_cast<std::size_t>(screenColumns(a) - 1), ' '));
}

void drawFlags(Author& a, const AuthorFrame& frame, const std::vector<FlagField>& fields, int pointer, int frameNumber) {
  clearScreen(a);
  a.pc.console.locate(1, 1);
  writeIn(a, a.brightForeground, "Frame " + std::to_string(frameNumber) + ", " + std::string(frameKindName(frame.type)) + ": its flags");
  setColours(a, a.settings.foregroundColour);
  const bool wide = screenColumns(a) == 80;
  const std::size_t nameWidth = wide ? 26 : 22;
  // The 4 is two columns before the name, the blank after it and the last column left free. At 80
  // columns the value gets 80 - 26 - 4 = 50, at 40 it gets 14.
  const std::size_t valueWidth = static_cast<std::size_t>(screenColumns(a)) - nameWidth - 4;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const int row = FIRST_ROW + static_cast<int>(i);
    writeAt(a, row, 1, std::string(static_cast<int>(i) == pointer ? 1 : 0, POINTER));
    writeAt(a, row, 3, fitted(std::string(fields[i].name), nameWidth) + " " + fitted(valueOf(frame, fields[i].flag), valueWidth));
  }
  writeAt(a, FIRST_ROW + static_cast<int>(fields.size()) + 1, 3, wide ? "Enter changes the line pointed at." : "Enter changes it.");
  // Labels count from 0, so index 9 is F10, which the loop tests as fkey 10.
  a.prompt.fkeyLabels[9] = "Done";
  functionKeyLine(a, LabelSpacing::Packed);
}

// No value means the instructor backed out and the caller changes nothing; an empty string is a
// real answer that clears the entry.
std::optional<std::string> askText(Author& a, std::string_view question, std::size_t length) {
  clearRows(a, EDIT_ROW, EDIT_ROW + 3);
  writeAt(a, EDIT_ROW, 1, question);
  a.pc.console.locate(EDIT_ROW + 1, 1);
  return typeLine(a, length);
}

// A label names one frame: a label another frame has is said and not taken.
void editLabel(Author& a, AuthorFrame& frame) {
  const std::optional<std::string> label =
      askText(a, "The frame's label (Enter alone: none):", static_cast<std::size_t>(a.lesson.settings.labelFieldLength));
  if (!label || *label == frame.label) return;
  const std::string wanted = targetForm(*label);
  for (const AuthorFrame& other : a.lesson.frames) {
    // The frame is told apart by its address, so it must be the lesson's own element and not a
    // copy, or respelling its label could be refused as a duplicate. An empty label clashes with
    // nothing, so many frames can go without one.
    if (&other == &frame || wanted.empty() || targetForm(other.label) != wanted) continue;
    clearRows(a, EDIT_ROW, EDIT_ROW + 3);
    writeAt(a, EDIT_ROW, 1, "Another frame has the label " + other.label + ".");
    a.pc.console.locate(EDIT_ROW + 1, 1);
    pressEnterLine(a);
    waitForEnter(a);
    return;
  }
  frame.label = *label;
  a.changed = true;
}

// The target is looked up among the lesson's labels: one no frame has is said, and kept only
// when the instructor says so (the frame may not be written yet).
void editNext(Author& a, AuthorFrame& frame) {
  // One character of the lesson's line is held back for the "!" that setNext may put in front:
  // with a line length of 70 on an 80 column screen, 69 can be typed.
  const std::size_t room = static_cast<std::size_t>(std::min(a.lesson.lineLength() - 1, screenColumns(a) - 2));
  const bool wide = screenColumns(a) == 80;
  const std::optional<std::string> target =
      askText(a, wide ? "The next frame's label (Enter alone: the next in order):" : "Next frame's label (Enter: in order):", room);
  if (!target || *target == nextTarget(frame)) return;
  if (const std::optional<std::string> problem = targetProblem(a.lesson, *target)) {
    clearRows(a, EDIT_ROW, EDIT_ROW + 3);
    writeNotice(a, EDIT_ROW + 1, *problem, 2, FIRST_ROW);
    if (!confirm(a, EDIT_ROW + 2, "Keep it all the same?")) return;
  }
  // promptFirst reads the old line before setNext replaces it, so the mark carries over: "!intro"
  // with the new target "end" becomes "!end".
  setNext(frame, *target, promptFirst(frame));
  a.changed = true;
}

void toggle(Author& a, AuthorFrame& frame, Flag flag) {
  if (flag == Flag::ContinuePrompt) {
    setNext(frame, nextTarget(frame), !promptFirst(frame));
  } else {
    // Off is stored as an empty line and not as some word for no, because Not counted takes any
    // text as set.
    frame.setLine(flagLine(flag), flagSet(frame, flag) ? "" : std::string(SET_TEXT));
  }
  a.changed = true;
}

}  // namespace

void editFrameFlags(Author& a, AuthorFrame& frame, int frameNumber) {
  const std::vector<FlagField> fields = flagFields(frame.type);
  const int last = static_cast<int>(fields.size()) - 1;
  int pointer = 0;
  for (;;) {
    drawFlags(a, frame, fields, pointer, frameNumber);
    readAuthorKey(a);
    const int code = a.prompt.keyCode;
    const bool extended = a.prompt.extended;
    // Extended keys put a scan code in keyCode, and that can equal the code of an ordinary
    // character, so the arrows are tested together with the extended flag.
    if (extended && code == scan::UP) {
      pointer = std::max(0, pointer - 1);
    } else if (extended && code == scan::DOWN) {
      pointer = std::min(last, pointer + 1);
    } else if (code == key::ENTER) {
      const Flag flag = fields[static_cast<std::size_t>(pointer)].flag;
      if (flag == Flag::Label) editLabel(a, frame);
      else if (flag == Flag::Next) editNext(a, frame);
      else toggle(a, frame, flag);
    } else if (a.prompt.fkey == 10 || code == key::ESC) {
      return;
    } else {
      beep(a);
    }
  }
}

}  // namespace ks
