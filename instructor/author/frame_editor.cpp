// The frame editor: the frame's screen rows at the columns where the presenter shows them, typed
// in place; what is typed on row 5 is line 5.
#include <algorithm>
#include <array>

#include "instructor/author/author.h"
#include "platform/keyboard.h"
#include "screens/keys.h"
#include "screens/number_input.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr int WIDE_LESSON = 41;     // a lesson wider than this is shown at 80 columns
constexpr int NEXT_TARGET_LINE = 25;  // a text frame's branch target
constexpr int LABEL_ROW = 25;
constexpr char FIRST_PRINTABLE = ' ';
constexpr char DELETE_CHARACTER = 127;

struct EditorState {
  std::vector<std::string> rows;    // the frame's rows, each as long as a record's line
  std::vector<bool> touched;        // rows typed on: only these are written back
  int row = 0;                      // the cursor, from 0
  int column = 0;
  bool insert = false;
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
    layout.screenColumns = screenColumns(a);
    layout.left = a.settings.messageColumn - 1;
  }
  layout.lineLength = std::min(layout.lineLength, layout.screenColumns - layout.left);
  return layout;
}

void drawRow(Author& a, const EditorLayout& layout, const EditorState& state, int r) {
  std::string text = state.rows[static_cast<std::size_t>(r)];
  text.resize(static_cast<std::size_t>(layout.lineLength), ' ');
  writeAt(a, r + 1, layout.left, text);
}

void drawLabels(Author& a, const AuthorFrame& frame, const EditorState& state) {
  a.prompt.fkeyLabels[0] = state.insert ? "Insert" : "Over";
  if (frame.type == lesson::TEXT_FRAME) a.prompt.fkeyLabels[1] = "Next";
  a.prompt.fkeyLabels[9] = "Done";
  functionKeyLine(a, LabelSpacing::Packed);
}

void drawEditor(Author& a, const AuthorFrame& frame, const EditorLayout& layout, const EditorState& state) {
  a.pc.console.setWidth(layout.screenColumns);
  clearScreen(a);
  for (int r = 0; r < static_cast<int>(state.rows.size()); ++r) drawRow(a, layout, state, r);
  drawLabels(a, frame, state);
}

void placeCursor(Author& a, const EditorLayout& layout, const EditorState& state) {
  Console& console = a.pc.console;
  console.locate(state.row + 1, layout.left + state.column);
  console.setCursorShape(state.insert ? 0 : 6, 7);
  console.showCursor(true);
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Asks for a text frame's next target on the label row; Enter alone takes it away.
void askNextTarget(Author& a, AuthorFrame& frame, const EditorLayout& layout) {
  Console& console = a.pc.console;
  console.locate(LABEL_ROW, 1);
  write(a, std::string(static_cast<std::size_t>(layout.screenColumns - 1), ' '));
  writeAt(a, LABEL_ROW, 1, "Next (label, ! skips the prompt): ");
  const std::optional<std::string> target = typeLine(a, static_cast<std::size_t>(a.lesson.lineLength()));
  if (target && *target != frame.line(NEXT_TARGET_LINE)) {
    frame.setLine(NEXT_TARGET_LINE, *target);
    a.changed = true;
  }
}

void typeCharacter(Author& a, EditorState& state, const EditorLayout& layout, char c) {
  std::string& row = state.rows[static_cast<std::size_t>(state.row)];
  const auto at = static_cast<std::size_t>(state.column);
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
  state.column = std::min(state.column + 1, layout.lineLength - 1);
}

void deleteAt(EditorState& state, int column) {
  std::string& row = state.rows[static_cast<std::size_t>(state.row)];
  row.erase(static_cast<std::size_t>(column), 1);
  row.push_back(' ');
  state.touched[static_cast<std::size_t>(state.row)] = true;
}

// An extended key: the cursor keys, Insert and Delete. False for a key the editor does not take.
bool extendedKey(EditorState& state, const EditorLayout& layout, int code) {
  const int lastRow = static_cast<int>(state.rows.size()) - 1;
  switch (code) {
    case scan::UP: state.row = std::max(0, state.row - 1); return true;
    case scan::DOWN: state.row = std::min(lastRow, state.row + 1); return true;
    case scan::LEFT: state.column = std::max(0, state.column - 1); return true;
    case scan::RIGHT: state.column = std::min(layout.lineLength - 1, state.column + 1); return true;
    case scan::HOME: state.column = 0; return true;
    case scan::END:
      state.column = std::min(layout.lineLength - 1, static_cast<int>(trimmed(state.rows[static_cast<std::size_t>(state.row)]).size()));
      return true;
    case scan::INSERT: state.insert = !state.insert; return true;
    case scan::DELETE: deleteAt(state, state.column); return true;
    default: return false;
  }
}

void writeBack(Author& a, AuthorFrame& frame, const EditorState& state) {
  for (std::size_t r = 0; r < state.rows.size(); ++r) {
    if (!state.touched[r]) continue;
    const int line = static_cast<int>(r) + 1;
    std::string text = trimmed(state.rows[r]);
    if (text == frame.line(line)) continue;
    frame.setLine(line, std::move(text));
    a.changed = true;
  }
}

}  // namespace

void editFrame(Author& a, AuthorFrame& frame) {
  const EditorLayout layout = layoutOf(a);
  EditorState state;
  for (int r = 1; r <= displayRows(frame.type); ++r) {
    std::string text = frame.line(r);
    // A line longer than the lesson's width is shown cut here but kept whole unless typed on.
    text.resize(static_cast<std::size_t>(layout.lineLength), ' ');
    state.rows.push_back(text);
  }
  state.touched.assign(state.rows.size(), false);
  drawEditor(a, frame, layout, state);
  Console& console = a.pc.console;
  for (;;) {
    // The lesson holds what is typed at once, so that the autosave has it.
    writeBack(a, frame, state);
    placeCursor(a, layout, state);
    const std::string key = waitAuthorKey(a);
    console.showCursor(false);
    const bool extended = key.size() == 2 && key[0] == '\0';
    const int code = key.empty() ? 0 : static_cast<unsigned char>(key.back());
    if (extended && code == scan::F10) break;
    if (extended && code == scan::F1) {
      state.insert = !state.insert;
      drawLabels(a, frame, state);
    } else if (extended && code == scan::F2 && frame.type == lesson::TEXT_FRAME) {
      askNextTarget(a, frame, layout);
      drawLabels(a, frame, state);
    } else if (extended) {
      if (!extendedKey(state, layout, code)) beep(a);
      else drawRow(a, layout, state, state.row);
    } else if (code == key::ESC) {
      break;
    } else if (code == key::ENTER) {
      state.row = std::min(static_cast<int>(state.rows.size()) - 1, state.row + 1);
      state.column = 0;
    } else if (code == key::BACKSPACE) {
      if (state.column == 0) {
        beep(a);
        continue;
      }
      --state.column;
      deleteAt(state, state.column);
      drawRow(a, layout, state, state.row);
    } else if (static_cast<unsigned char>(code) >= FIRST_PRINTABLE && code != DELETE_CHARACTER) {
      typeCharacter(a, state, layout, static_cast<char>(code));
      drawRow(a, layout, state, state.row);
    } else {
      beep(a);
    }
  }
  writeBack(a, frame, state);
  console.setCursorShape(6, 7);
  console.setWidth(screenColumns(a));
}

}  // namespace ks
