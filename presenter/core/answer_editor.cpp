#include "presenter/core/answer_editor.h"

#include <algorithm>

#include "presenter/core/presenter.h"
#include "presenter/core/screen_texts.h"
#include "presenter/demo/demo_flow.h"
#include "presenter/questions/question_lines.h"

namespace ks {
namespace {

constexpr double REFUSAL_TONE_HZ = 400;
constexpr double REFUSAL_TONE_TICKS = 6;
// The cursor's scan lines: the display's own shape, and the tall one of insert mode.
constexpr int MONO_CURSOR_START = 11, MONO_CURSOR_STOP = 12;
constexpr int COLOUR_CURSOR_START = 6, COLOUR_CURSOR_STOP = 7;
constexpr int TALL_CURSOR_START = 2;

// AnotherKey stays inside takeKeys without redrawing. Redraw has no branch in editAnswer: it
// simply goes round to showField.
enum class Next { AnotherKey, Redraw, Message, Enter, PageTurned };

struct Outcome {
  Next next;
  std::string_view message{};
};

bool allBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }
bool reviewing(const Presenter& p) { return p.history.historyTop > p.history.historyCur; }

void refusalTone(Presenter& p) { p.pc.speaker.sound(REFUSAL_TONE_HZ, REFUSAL_TONE_TICKS); }

// The character at pos goes; the rest moves left and a blank fills the last place.
void removeAt(std::string& buffer, int pos) {
  // After typing fills the field the cursor stands past its end, where Delete has nothing to take.
  if (pos >= static_cast<int>(buffer.size())) return;
  buffer.erase(static_cast<std::size_t>(pos), 1);
  buffer.push_back(' ');
}

void showField(Presenter& p) {
  const AnswerEditor& e = p.editor;
  const AnswerField& field = p.display.field;
  Console& console = p.pc.console;
  console.setColours(field.fieldForeground, field.fieldBackground);
  writeAt(p, field.fieldRow, e.editColumn, e.editBuffer);
  // A full field that reaches the last column leaves the cursor on that column, not beyond it.
  console.locate(field.fieldRow, std::min(e.editColumn + e.editPos, console.width()));
  const bool mono = p.handover.activeDisplay == 1;
  const int start = mono ? MONO_CURSOR_START : COLOUR_CURSOR_START;
  console.setCursorShape(e.insertMode ? TALL_CURSOR_START : start, mono ? MONO_CURSOR_STOP : COLOUR_CURSOR_STOP);
  console.showCursor(true);
}

Outcome ordinaryKey(Presenter& p) {
  AnswerEditor& e = p.editor;
  switch (p.keys.keyCode) {
    case key::ENTER:
      e.insertMode = false;
      return {Next::Enter};
    case key::ESC:
      e.insertMode = false;
      e.editPos = 0;
      e.editBuffer = blanks(e.editLength);
      return {Next::Redraw};
    case key::BACKSPACE:
      e.insertMode = false;
      if (e.editPos == 0 && allBlank(e.editBuffer)) {
        refusalTone(p);
        return {Next::AnotherKey};
      }
      // At position 0 there is nothing to the left, so the character under the cursor goes
      // instead.
      if (e.editPos > 0) --e.editPos;
      removeAt(e.editBuffer, e.editPos);
      return {Next::Redraw};
    default:
      break;
  }
  // In a field of 5 holding "abc" with the cursor after "a", typing x gives "axbc". On the last
  // place nothing can shift, so the key overwrites.
  if (e.insertMode && e.editPos <= e.editLength - 2) {
    // Room is made at the cursor; the field's last character is pushed out.
    e.editBuffer.insert(static_cast<std::size_t>(e.editPos), 1, ' ');
    e.editBuffer.pop_back();
  }
  // Enter, Esc and Backspace have returned above, so they still work in a full field.
  if (e.editPos == e.editLength) return {Next::Message, FILLED_UP_TEXT};
  e.editBuffer[static_cast<std::size_t>(e.editPos)] = p.keys.keyText.front();
  ++e.editPos;
  return {Next::Redraw};
}

// Extended keys, and every key while an older page is on the screen.
Outcome extendedKey(Presenter& p) {
  AnswerEditor& e = p.editor;
  const KeyState& k = p.keys;
  const ReviewHistory& h = p.history;
  if (reviewing(p) && !k.pageKey) return {Next::Message, PAGE_KEYS_HINT};
  if (k.keyCode == scan::INSERT && !e.insertMode) {
    e.insertMode = true;
  } else {
    // A second Insert, or an extended key such as an arrow, ends insert mode.
    e.insertMode = false;
    if (k.keyCode == scan::LEFT) {
      if (e.editPos - 1 >= 0) --e.editPos; else refusalTone(p);
    } else if (k.keyCode == scan::RIGHT) {
      // Right stops on the last character, although typing can carry the cursor one place beyond
      // it.
      if (e.editPos + 1 <= e.editLength - 1) ++e.editPos; else refusalTone(p);
    }
  }
  if (k.keyCode == scan::DELETE) removeAt(e.editBuffer, e.editPos);
  if (!k.pageKey) return {Next::Redraw};
  // Both limits are tested before turnPage, so a refused page key leaves the review and the typed
  // text as they were.
  if (h.historyCur == h.historyTop && (k.endKey || k.pageDownKey)) return {Next::Message, LAST_PAGE_TEXT};
  if (h.historyCur == 1 && k.pageUpKey) return {Next::Message, FIRST_PAGE_TEXT};
  turnPage(p);
  return {Next::PageTurned};
}

// The message the student was answering goes once a key of the new entry comes.
void clearMessageOnTyping(Presenter& p) {
  int& row = p.editor.rowClearedByTyping;
  if (row == 0) return;
  writeAt(p, row, p.screen.textMargin, p.screen.blankLine);
  row = 0;
  showField(p);
}

Outcome takeKeys(Presenter& p) {
  for (;;) {
    getKey(p);
    clearMessageOnTyping(p);
    Outcome outcome{Next::AnotherKey};
    if (p.demo.demoPreparing && !recordDemoKey(p)) {
      outcome = {Next::Message, DEMO_KEY_REFUSED_TEXT};
    } else if (p.keys.keyLength == 2 || reviewing(p)) {
      outcome = extendedKey(p);
    } else {
      outcome = ordinaryKey(p);
    }
    if (outcome.next != Next::AnotherKey) return outcome;
  }
}

// The message stays on row 25 until the next answer line clears it.
void showMessage(Presenter& p, std::string_view message) {
  p.status.statusRow = STATUS_ROW;
  p.pc.console.showCursor(false);
  p.status.statusMessage = std::string(message);
  alert(p);
  p.pc.keyboard.flush();
  pauseThreeSeconds(p);
}

// Trailing blanks go; leading ones stay, and a field of blanks keeps its first one.
void finishEntry(Presenter& p) {
  std::string& buffer = p.editor.editBuffer;
  // i counts from 1 and the test covers all the text from there on, so inner blanks survive: "a b"
  // with two blanks after it is cut at i = 4.
  for (int i = 2; i <= p.editor.editLength; ++i) {
    if (allBlank(std::string_view(buffer).substr(static_cast<std::size_t>(i - 1)))) {
      buffer.resize(static_cast<std::size_t>(i - 1));
      break;
    }
  }
  p.entry.entryText = buffer;
}

}  // namespace

void editAnswer(Presenter& p) {
  LocationMark here(p.errors.location, Location::AnswerEditor);
  AnswerEditor& e = p.editor;
  e.editPos = 0;
  e.editColumn = p.screen.textMargin + p.display.field.fieldCol;
  e.insertMode = false;
  if (p.demo.demoPreparing) startDemoEntry(p);
  e.editLength = p.display.field.fieldLen;
  e.editBuffer = blanks(e.editLength);
  for (;;) {
    showField(p);
    const Outcome outcome = takeKeys(p);
    if (outcome.next == Next::Message) {
      showMessage(p, outcome.message);
    } else if (outcome.next == Next::Enter) {
      finishEntry(p);
      break;
    } else if (outcome.next == Next::PageTurned) {
      e.editBuffer.clear();
      p.entry.entryText.clear();
      break;
    }
  }
  e.rowClearedByTyping = 0;
  normalColours(p);
  p.pc.console.showCursor(false);
  if (p.demo.demoPreparing) finishDemoEntry(p);
}

}  // namespace ks
