// The frame editor: the frame's screen rows at the columns where the presenter shows them, in
// the colours of the display settings, typed in place; what is typed on row 5 is line 5. An
// answer frame's highlight marks are shown a feedback block at a time, as the student sees the
// frame after that answer, and marked or taken away row by row. A matching frame's item prompt
// and an answer frame's field stand where the student finds them.
#include <algorithm>
#include <array>

#include "instructor/author/author.h"
#include "instructor/author/character_picker.h"
#include "instructor/author/frame_flags.h"
#include "instructor/author/frame_marks.h"
#include "platform/keyboard.h"
#include "presenter/frame_view.h"
#include "presenter/judge.h"
#include "screens/keys.h"
#include "screens/number_input.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr int WIDE_LESSON = 41;     // a lesson wider than this is shown at 80 columns
constexpr char FIRST_PRINTABLE = ' ';
constexpr char DELETE_CHARACTER = 127;
constexpr int FEEDBACK_ROW = 17;    // where the presenter writes a block's three lines of text
constexpr int MARKS_ROW = 23;       // what the marks shown are, below the feedback area
constexpr int MARK_ROW = 24;

struct EditorState {
  // The frame's rows, each as long as a record's line, then the three rows of feedback text of
  // the block shown (typed where the student reads them, rows 17 to 19; reached only while a
  // block is shown).
  std::vector<std::string> rows;
  std::vector<bool> touched;        // rows typed on: only these are written back
  int frameRows = 0;
  int row = 0;                      // the cursor, from 0
  int column = 0;                   // up to the line's length: just after its last cell
  bool insert = false;
  std::vector<MarkBlock> blocks;    // the frame's feedback blocks
  int shownBlock = -1;              // whose marks are shown; -1 none
  int pickerPosition = 0;           // where the character picker was left
};

// Where the presenter writes frame text: from column textMargin + 1, at 80 columns for a wide lesson.
struct EditorLayout {
  int screenColumns = 80;
  int left = 2;
  int lineLength = 78;
};

EditorLayout layoutOf(const Author& a) {
  EditorLayout layout;
  layout.lineLength = a.lesson.lineLength();
  if (a.lesson.width() > WIDE_LESSON) {
    layout.screenColumns = 80;
    layout.left = 2;
  } else {
    layout.screenColumns = a.student.columns;
    layout.left = a.student.messageColumn - 1;
  }
  layout.lineLength = std::min(layout.lineLength, layout.screenColumns - layout.left);
  return layout;
}

void normalColours(Author& a) { setColours(a, a.settings.foregroundColour, a.settings.backgroundColour); }

TextColours textColours(const Author& a) {
  return {a.settings.foregroundColour, a.settings.backgroundColour, a.brightForeground};
}

int shownBase(const EditorState& state) { return state.blocks[static_cast<std::size_t>(state.shownBlock)].base; }

bool isFeedbackRow(const EditorState& state, int r) { return r >= state.frameRows; }

// The frame line a row of the editor is (from 0), and the screen row it stands on.
int lineOfRow(const EditorState& state, int r) {
  return isFeedbackRow(state, r) ? shownBase(state) + FEEDBACK_TEXT_LINE + r - state.frameRows : r + 1;
}
int screenRowOf(const EditorState& state, int r) { return isFeedbackRow(state, r) ? FEEDBACK_ROW + r - state.frameRows : r + 1; }

int lastRow(const EditorState& state) {
  return state.shownBlock >= 0 ? static_cast<int>(state.rows.size()) - 1 : state.frameRows - 1;
}

// The mark of a row (from 0) in the block shown, as the presenter reads the block's list.
std::optional<char> rowMark(const AuthorFrame& frame, const EditorState& state, int r) {
  if (state.shownBlock < 0 || isFeedbackRow(state, r)) return std::nullopt;
  const int base = state.blocks[static_cast<std::size_t>(state.shownBlock)].base;
  const std::map<int, char> marks = rowMarks(frame.line(base + HIGHLIGHT_LINE));
  const auto found = marks.find(r + 1);
  if (found == marks.end()) return std::nullopt;
  return found->second;
}

// An answer frame's field where the presenter puts it when it asks (frame line 111).
std::optional<AnswerField> answerFieldOf(const Author& a, const AuthorFrame& frame) {
  if (frame.type == lesson::TEXT_FRAME) return std::nullopt;
  AnswerField field;
  field.colMax = field.lenMax = a.lesson.lineLength();
  readFieldAttributes(field, frame.line(FIELD_ATTRIBUTES_LINE), a.lesson.width(), textColours(a));
  return field;
}

// The field in its colours, empty, as the student finds it. A field on one of the frame's own
// rows covers the text there as it does for the student, except on the row the cursor is on:
// there the text under it shows in the field's colours, so that what is typed is seen.
void drawAnswerField(Author& a, const AuthorFrame& frame, const EditorLayout& layout, const EditorState& state) {
  const std::optional<AnswerField> field = answerFieldOf(a, frame);
  if (!field) return;
  const int column = layout.left - 1 + field->fieldCol;
  const int length = std::min(field->fieldLen, layout.screenColumns - column + 1);
  if (length <= 0) return;
  std::string cells(static_cast<std::size_t>(length), ' ');
  if (!isFeedbackRow(state, state.row) && field->fieldRow == state.row + 1) {
    const std::string& text = state.rows[static_cast<std::size_t>(state.row)];
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::size_t at = static_cast<std::size_t>(column - layout.left) + i;
      if (at < text.size()) cells[i] = text[at];
    }
  }
  setColours(a, field->fieldForeground, field->fieldBackground);
  writeAt(a, field->fieldRow, column, cells);
  normalColours(a);
}

// A row as the presenter writes it, padded to the record's line, in the colours of its mark.
void drawRow(Author& a, const AuthorFrame& frame, const EditorLayout& layout, const EditorState& state, int r) {
  std::string text = state.rows[static_cast<std::size_t>(r)];
  text.resize(static_cast<std::size_t>(layout.lineLength), ' ');
  if (isFeedbackRow(state, r)) {
    if (state.shownBlock >= 0) writeAt(a, screenRowOf(state, r), layout.left, text);
    return;
  }
  if (const std::optional<char> mark = rowMark(frame, state, r)) {
    const Colours colours = highlightColours(textColours(a), *mark);
    setColours(a, colours.foreground, colours.background);
  }
  writeAt(a, r + 1, layout.left, text);
  normalColours(a);
  // A line longer than the lesson's width holds (after a change of width) is marked in the margin.
  const bool tooLong = frame.line(r + 1).size() > static_cast<std::size_t>(a.lesson.lineLength());
  writeAt(a, r + 1, layout.left - 1, tooLong ? "!" : " ");
  if (const std::optional<AnswerField> field = answerFieldOf(a, frame); field && field->fieldRow == r + 1)
    drawAnswerField(a, frame, layout, state);
}

// A matching frame's item prompt, as the student first sees it: the first item. After an
// answer (a block's marks shown) the presenter has taken it away.
void drawMatchingPrompt(Author& a, const AuthorFrame& frame, const EditorState& state) {
  if (frame.type != lesson::MATCHING_FRAME || state.shownBlock >= 0) return;
  writeAt(a, MATCHING_PROMPT_ROW, a.settings.messageColumn, matchingPromptText(frame.line(RANKING_LINE), 1));
}

void drawLabels(Author& a, const EditorLayout& layout, const EditorState& state) {
  const bool wide = layout.screenColumns == 80;
  a.prompt.fkeyLabels[0] = state.insert ? (wide ? "Insert" : "Ins") : (wide ? "Over" : "Ovr");
  a.prompt.fkeyLabels[1] = wide ? "Flags" : "Flag";
  if (!state.blocks.empty()) {
    a.prompt.fkeyLabels[2] = wide ? "Marks" : "Blk";
    a.prompt.fkeyLabels[3] = "Mark";
  }
  a.prompt.fkeyLabels[4] = "Try";
  a.prompt.fkeyLabels[5] = wide ? "Chars" : "Chr";
  a.prompt.fkeyLabels[9] = "Done";
  functionKeyLine(a, LabelSpacing::Packed);
}

std::string blockName(const MarkBlock& block) {
  if (block.name == "right") return "the right answer";
  if (block.name == "wrong") return "a wrong answer";
  if (block.name == "final") return "the final block";
  return std::string(block.name.substr(0, 5)) + " answer" + std::string(block.name.substr(5));
}

// A matching frame after the right answer, as the student sees it: "Correct Answers" with the
// key (when line 40 asks for it) and, below the feedback, the letters typed, which are the key.
// The letters, with room after them, are given back: the rest of their row is the editor's.
std::string drawMatchingAnswer(Author& a, const AuthorFrame& frame, const EditorLayout& layout, const EditorState& state) {
  if (frame.type != lesson::MATCHING_FRAME) return "";
  std::vector<std::string> keyLines;
  for (int i = 0; i < MAX_MATCHING_ITEMS; ++i) keyLines.push_back(frame.line(MATCHING_KEY_FIRST_LINE + i));
  const std::string key = matchingKeyOf(keyLines);
  if (key.empty()) return "";
  const std::string& correctAnswers = frame.line(CORRECT_ANSWERS_LINE);
  if (!correctAnswers.empty() && correctAnswers.front() != ' ') {
    std::string line = "Correct Answers";
    for (std::size_t i = 0; i < key.size(); ++i) line += " " + std::to_string(i + 1) + "=" + key[i];
    writeAt(a, CORRECT_ANSWERS_ROW, layout.left, line.substr(0, static_cast<std::size_t>(layout.screenColumns - layout.left + 1)));
  }
  const std::optional<AnswerField> field = answerFieldOf(a, frame);
  if (shownBase(state) != RIGHT_BLOCK || !field || field->fieldMov != 1) return "";
  writeAt(a, MOVED_ANSWER_ROW, layout.left, key);
  return key + "  ";
}

// Below an answer frame's rows: the shown block's three lines of text where the student reads
// them, and what the marks are.
void drawMarkRows(Author& a, const AuthorFrame& frame, const EditorLayout& layout, const EditorState& state) {
  if (state.blocks.empty()) return;
  const auto width = static_cast<std::size_t>(layout.screenColumns - layout.left);
  for (int row = FEEDBACK_ROW; row <= MARK_ROW; ++row) writeAt(a, row, layout.left, fitted("", width));
  if (state.shownBlock < 0) {
    writeAt(a, MARK_ROW, layout.left, fitted(layout.screenColumns == 80 ? "F3 shows the marks of a feedback block." : "F3: the marks of a block", width));
    return;
  }
  for (int r = state.frameRows; r < static_cast<int>(state.rows.size()); ++r) drawRow(a, frame, layout, state, r);
  const std::string lettersShown = drawMatchingAnswer(a, frame, layout, state);
  a.pc.console.locate(MARKS_ROW, layout.left + static_cast<int>(lettersShown.size()));
  writeIn(a, a.brightForeground,
          fitted("Marks after " + blockName(state.blocks[static_cast<std::size_t>(state.shownBlock)]), width - lettersShown.size()));
  normalColours(a);
  const std::optional<char> mark = rowMark(frame, state, state.row);
  std::string markText = mark ? std::string(markName(*mark)) : std::string("not marked");
  if (isFeedbackRow(state, state.row)) markText = "feedback text, line " + std::to_string(lineOfRow(state, state.row));
  writeAt(a, MARK_ROW, layout.left, fitted("Row " + std::to_string(screenRowOf(state, state.row)) + ": " + markText, width));
}

void drawEditor(Author& a, const AuthorFrame& frame, const EditorLayout& layout, const EditorState& state) {
  // The screen is the student's while the frame is edited (and again after a try from it): what
  // the editor opens over it, the flags and the character picker, fits the same width.
  a.columns = layout.screenColumns;
  a.settings.messageColumn = a.student.messageColumn;
  a.pc.console.setWidth(layout.screenColumns);
  normalColours(a);
  clearScreen(a);
  for (int r = 0; r < static_cast<int>(state.rows.size()); ++r) drawRow(a, frame, layout, state, r);
  drawMatchingPrompt(a, frame, state);
  drawAnswerField(a, frame, layout, state);
  drawMarkRows(a, frame, layout, state);
  drawLabels(a, layout, state);
}

void placeCursor(Author& a, const EditorLayout& layout, const EditorState& state) {
  Console& console = a.pc.console;
  console.locate(screenRowOf(state, state.row), layout.left + state.column);
  console.setCursorShape(state.insert ? 0 : 6, 7);
  console.showCursor(true);
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void typeCharacter(Author& a, EditorState& state, const EditorLayout& layout, char c) {
  // The terminator ends a line's text in the lesson: what stood after it would never be shown.
  if (static_cast<std::uint8_t>(c) == a.lesson.settings.terminator) {
    beep(a);
    return;
  }
  std::string& row = state.rows[static_cast<std::size_t>(state.row)];
  const auto at = static_cast<std::size_t>(state.column);
  // Past the last cell a character has nowhere to go: it is refused, not laid over the last one.
  if (state.column >= layout.lineLength) {
    beep(a);
    return;
  }
  if (state.insert) {
    if (row[static_cast<std::size_t>(layout.lineLength - 1)] != ' ') {
      beep(a);  // the row is full: nothing is pushed off its end
      return;
    }
    row.insert(at, 1, c);
    row.resize(static_cast<std::size_t>(layout.lineLength));
  } else {
    row[at] = c;
  }
  state.touched[static_cast<std::size_t>(state.row)] = true;
  ++state.column;
}

void deleteAt(EditorState& state, int column) {
  std::string& row = state.rows[static_cast<std::size_t>(state.row)];
  row.erase(static_cast<std::size_t>(column), 1);
  row.push_back(' ');
  state.touched[static_cast<std::size_t>(state.row)] = true;
}

// An extended key: the cursor keys, Insert and Delete. False for a key the editor does not take.
bool extendedKey(EditorState& state, const EditorLayout& layout, int code) {
  switch (code) {
    case scan::UP: state.row = std::max(0, state.row - 1); return true;
    case scan::DOWN: state.row = std::min(lastRow(state), state.row + 1); return true;
    case scan::LEFT: state.column = std::max(0, std::min(state.column, layout.lineLength) - 1); return true;
    case scan::RIGHT: state.column = std::min(layout.lineLength - 1, state.column + 1); return true;
    case scan::HOME: state.column = 0; return true;
    case scan::END:
      state.column = std::min(layout.lineLength - 1, static_cast<int>(trimmed(state.rows[static_cast<std::size_t>(state.row)]).size()));
      return true;
    case scan::INSERT: state.insert = !state.insert; return true;
    case scan::DELETE:
      if (state.column >= layout.lineLength) return false;
      deleteAt(state, state.column);
      return true;
    default: return false;
  }
}

// The feedback rows hold the texts of the block shown, untouched, or nothing (no block shown).
void loadFeedbackRows(const AuthorFrame& frame, const EditorLayout& layout, EditorState& state) {
  for (int r = state.frameRows; r < static_cast<int>(state.rows.size()); ++r) {
    std::string text = state.shownBlock >= 0 ? frame.line(lineOfRow(state, r)) : std::string();
    text.resize(static_cast<std::size_t>(layout.lineLength), ' ');
    state.rows[static_cast<std::size_t>(r)] = text;
    state.touched[static_cast<std::size_t>(r)] = false;
  }
  state.row = std::min(state.row, lastRow(state));
}

// The mark key: the cursor row's mark in the block shown goes to the next one.
void markRow(Author& a, AuthorFrame& frame, const EditorState& state) {
  const int line = state.blocks[static_cast<std::size_t>(state.shownBlock)].base + HIGHLIGHT_LINE;
  const std::string marked = withRowMark(frame.line(line), state.row + 1, nextMark(rowMark(frame, state, state.row)));
  if (marked == frame.line(line)) return;
  frame.setLine(line, marked);
  a.changed = true;
}

void writeBack(Author& a, AuthorFrame& frame, const EditorState& state) {
  for (std::size_t r = 0; r < state.rows.size(); ++r) {
    if (!state.touched[r]) continue;
    if (isFeedbackRow(state, static_cast<int>(r)) && state.shownBlock < 0) continue;
    const int line = lineOfRow(state, static_cast<int>(r));
    std::string text = trimmed(state.rows[r]);
    if (text == frame.line(line)) continue;
    frame.setLine(line, std::move(text));
    a.changed = true;
  }
}

}  // namespace

void editFrame(Author& a, AuthorFrame& frame) {
  const EditorLayout layout = layoutOf(a);
  const int instructorColumns = a.columns;
  const int instructorMessageColumn = a.settings.messageColumn;
  const int frameIndex = static_cast<int>(&frame - a.lesson.frames.data());
  EditorState state;
  for (int r = 1; r <= displayRows(frame.type); ++r) {
    std::string text = frame.line(r);
    // A line longer than the lesson's width is shown cut here but kept whole unless typed on.
    text.resize(static_cast<std::size_t>(layout.lineLength), ' ');
    state.rows.push_back(text);
  }
  state.frameRows = static_cast<int>(state.rows.size());
  state.rows.resize(state.rows.size() + FEEDBACK_TEXT_LINES, std::string(static_cast<std::size_t>(layout.lineLength), ' '));
  state.touched.assign(state.rows.size(), false);
  state.blocks = markBlocks(frame.type);
  drawEditor(a, frame, layout, state);
  Console& console = a.pc.console;
  for (;;) {
    // The lesson holds what is typed at once, so that the autosave has it.
    writeBack(a, frame, state);
    placeCursor(a, layout, state);
    const std::string key = waitAuthorKey(a);
    console.showCursor(false);
    const int rowBefore = state.row;
    const bool extended = key.size() == 2 && key[0] == '\0';
    const int code = key.empty() ? 0 : static_cast<unsigned char>(key.back());
    if ((extended && code == scan::F10) || (!extended && code == key::ESC)) break;
    if (extended && code == scan::F1) {
      state.insert = !state.insert;
      drawLabels(a, layout, state);
    } else if (extended && code == scan::F2) {
      editFrameFlags(a, frame, frameIndex + 1);
      drawEditor(a, frame, layout, state);
    } else if (extended && code == scan::F3 && !state.blocks.empty()) {
      // Through the blocks one after the other, then none.
      state.shownBlock = state.shownBlock + 1 == static_cast<int>(state.blocks.size()) ? -1 : state.shownBlock + 1;
      loadFeedbackRows(frame, layout, state);
      drawEditor(a, frame, layout, state);
    } else if (extended && code == scan::F4 && state.shownBlock >= 0 && !isFeedbackRow(state, state.row)) {
      markRow(a, frame, state);
      drawRow(a, frame, layout, state, state.row);
    } else if (extended && code == scan::F5) {
      tryFrame(a, frameIndex);
      drawEditor(a, frame, layout, state);
    } else if (extended && code == scan::F6) {
      const std::optional<std::uint8_t> picked = pickCharacter(a, state.pickerPosition);
      drawEditor(a, frame, layout, state);
      if (picked) {
        typeCharacter(a, state, layout, static_cast<char>(*picked));
        drawRow(a, frame, layout, state, state.row);
      }
    } else if (extended) {
      if (!extendedKey(state, layout, code)) {
        beep(a);
      } else {
        drawRow(a, frame, layout, state, state.row);
        if (code == scan::INSERT) drawLabels(a, layout, state);  // the key line says which mode
      }
    } else if (code == key::ENTER) {
      state.row = std::min(lastRow(state), state.row + 1);
      state.column = 0;
    } else if (code == key::BACKSPACE) {
      if (state.column == 0) {
        beep(a);
        continue;
      }
      --state.column;
      deleteAt(state, state.column);
      drawRow(a, frame, layout, state, state.row);
    } else if (static_cast<unsigned char>(code) >= FIRST_PRINTABLE && code != DELETE_CHARACTER) {
      typeCharacter(a, state, layout, static_cast<char>(code));
      drawRow(a, frame, layout, state, state.row);
    } else {
      beep(a);
    }
    // A field on the row left covers its text again; on the row come to, it shows it.
    if (state.row != rowBefore) {
      drawRow(a, frame, layout, state, rowBefore);
      drawRow(a, frame, layout, state, state.row);
    }
    drawMarkRows(a, frame, layout, state);
  }
  writeBack(a, frame, state);
  console.setCursorShape(6, 7);
  a.columns = instructorColumns;
  a.settings.messageColumn = instructorMessageColumn;
  console.setWidth(screenColumns(a));
}

}  // namespace ks
