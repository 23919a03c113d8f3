/*
 * Shows the students of a record file as a table, 17 to a page, and one student's totals on a
 * screen of their own. The loop in studentListScreen draws everything from the Reporter, reads one
 * key and acts on it, so the next round shows whatever changed. The pointer is an index into
 * shown, and shown holds indexes into contents.students, so a student's record is reached through
 * both.
 */
#include <algorithm>
#include <array>

#include "instructor/common/instructor_program.h"
#include "instructor/reporter/reporter.h"
#include "platform/keyboard.h"
#include "screens/keys.h"
#include "screens/pointer_list.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr int HEAD_ROW = 4;
constexpr int FIRST_ROW = 5;
constexpr int PAGE_ROWS = 17;  // rows 5 to 21; the page line on 22
constexpr int STATUS_ROW = 23;

// The keys of the students' screen (the instructor's programs always have 80 columns).
constexpr std::array<std::string_view, FUNCTION_KEYS> LIST_KEYS = {"Number", "Date",  "Score", "Detail", "Add",
                                                                   "Remove", "Reset", "Report", "Notes", "Quit"};

// Indexed by the value of StudentOrder, so the texts must keep the order of its enumerators.
constexpr std::array<std::string_view, 4> ORDER_NAMES = {"as in the file", "by number", "by date", "by score"};

// Gives exactly width characters; a longer text loses its end, even when set to the right. The cut
// comes first because width - text.size() is unsigned and would wrap around.
std::string fitted(std::string text, std::size_t width, bool right) {
  if (text.size() > width) text.resize(width);
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

// Two blanks for the pointer, then the column widths of rowLine, which drawList writes from column
// 3: a width changed there must change here too.
constexpr std::string_view HEAD_LINE = "  Number       Last lesson Lessons  Right  Wrong Unant. Gave up Score";

std::string rowLine(const StudentRow& row) {
  const auto n = [](int value, std::size_t width) { return fitted(std::to_string(value), width, true); };
  return fitted(row.number, 12, false) + " " + fitted(row.date, 11, false) + " " + n(row.lessons, 7) + " " +
         n(row.right, 6) + " " + n(row.wrong, 6) + " " + n(row.unanticipated, 6) + " " + n(row.givenUp, 7) + " " +
         fitted(std::to_string(row.score) + "%", 5, true);
}

void drawList(Reporter& r) {
  clearScreen(r);
  const int columns = screenColumns(r);
  r.pc.console.locate(1, 1);
  writeIn(r, r.brightForeground, fitted("Reporter: " + r.recordFile, static_cast<std::size_t>(columns), false));
  setColours(r, r.settings.foregroundColour);
  const std::size_t count = r.contents.students.size();
  std::string second = std::to_string(count) + (count == 1 ? " student, " : " students, ") +
                       std::string(ORDER_NAMES[static_cast<std::size_t>(r.order)]);
  writeAt(r, 2, 1, fitted(second, static_cast<std::size_t>(columns), false));
  if (!r.contents.notes.empty()) {
    r.pc.console.locate(3, 1);
    std::string note = r.contents.notes.front();
    if (r.contents.notes.size() > 1) note += " (F9: all notes)";
    writeIn(r, r.brightForeground, fitted(note, static_cast<std::size_t>(columns - 1), false));
    setColours(r, r.settings.foregroundColour);
  }
  writeAt(r, HEAD_ROW, 1, HEAD_LINE);
  // Whole division finds the pointer's page: with index 20 selected, 20 / 17 * 17 is 17, so the
  // page starts at index 17 and the pointer stands on screen row 5 + 3 = 8.
  const std::size_t pageStart = r.selected / PAGE_ROWS * PAGE_ROWS;
  for (std::size_t i = pageStart; i < r.shown.size() && i < pageStart + PAGE_ROWS; ++i) {
    const int row = FIRST_ROW + static_cast<int>(i - pageStart);
    writeAt(r, row, 1, std::string(i == r.selected ? 1 : 0, POINTER));
    writeAt(r, row, 3, rowLine(rowOf(r.contents.students[r.shown[i]].record)));
  }
  if (r.shown.empty()) writeAt(r, FIRST_ROW, 3, "No student is registered.");
  if (r.shown.size() > PAGE_ROWS) {
    // Rounded up: 34 students make 2 pages, 35 make 3.
    const std::size_t pages = (r.shown.size() + PAGE_ROWS - 1) / PAGE_ROWS;
    writeAt(r, STATUS_ROW - 1, 3,
            "Page " + std::to_string(pageStart / PAGE_ROWS + 1) + " of " + std::to_string(pages) + " (PgUp PgDn)");
  }
  if (!r.status.empty()) writeAt(r, STATUS_ROW, 1, fitted(r.status, static_cast<std::size_t>(columns - 1), false));
  for (std::size_t k = 0; k < LIST_KEYS.size(); ++k)
    r.prompt.fkeyLabels[k] = std::string(LIST_KEYS[k]);
  functionKeyLine(r, LabelSpacing::Packed);
}

// Keeps the pointer on the same student: the index into contents.students is taken before shown is
// replaced and looked up afterwards. With shown 2, 0, 1 and the pointer on the first, the new
// order 0, 1, 2 moves it to the third.
void sortBy(Reporter& r, StudentOrder order) {
  const std::size_t student = r.shown.empty() ? 0 : r.shown[r.selected];
  r.order = order;
  r.shown = studentOrder(r.contents, order);
  const auto at = std::find(r.shown.begin(), r.shown.end(), student);
  r.selected = at == r.shown.end() ? 0 : static_cast<std::size_t>(at - r.shown.begin());
}

// Signed numbers let a step above the first row go negative before it is clamped: Page Up from 3
// gives -14 and stops at 0. An empty list returns early, as clamp needs an upper bound not below
// the lower one.
void move(Reporter& r, long by) {
  if (r.shown.empty()) return;
  const long last = static_cast<long>(r.shown.size()) - 1;
  r.selected = static_cast<std::size_t>(std::clamp(static_cast<long>(r.selected) + by, 0L, last));
}

// True when the key was a movement of the pointer.
bool pointerKey(Reporter& r) {
  // Scan codes and characters share keyCode, so an ordinary character could have the value of an
  // arrow key.
  if (!r.prompt.extended) return false;
  switch (r.prompt.keyCode) {
    case scan::UP: move(r, -1); return true;
    case scan::DOWN: move(r, 1); return true;
    case scan::PAGE_UP: move(r, -PAGE_ROWS); return true;
    case scan::PAGE_DOWN: move(r, PAGE_ROWS); return true;
    case scan::HOME: move(r, -static_cast<long>(r.shown.size())); return true;
    case scan::END: move(r, static_cast<long>(r.shown.size())); return true;
    default: return false;
  }
}

void showNotes(Reporter& r) {
  std::vector<std::string> lines = r.contents.notes;
  if (lines.empty()) lines.push_back("The file holds nothing unusual.");
  if (!r.contents.whole) {
    lines.push_back("");
    lines.push_back("The file could not be read whole:");
    lines.push_back("nothing is written to it.");
  }
  showMessage(r, "Notes on " + r.recordFile, lines);
}

}  // namespace

void studentListScreen(Reporter& r) {
  for (;;) {
    drawList(r);
    readKey(r);
    // Cleared after the key but before the action: a message stays for one drawing, and the action
    // can set the next.
    r.status.clear();
    if (pointerKey(r)) continue;
    if (r.prompt.keyCode == key::ESC) return;
    if (r.prompt.keyCode == key::ENTER && !r.shown.empty()) {
      studentDetailScreen(r);
      continue;
    }
    switch (r.prompt.fkey) {
      case 1: sortBy(r, StudentOrder::Number); break;
      case 2: sortBy(r, StudentOrder::Date); break;
      case 3: sortBy(r, StudentOrder::Score); break;
      case 4:
        // studentDetailScreen takes the selected student without a check, while removeScreen and
        // resetScreen test for an empty list themselves.
        if (!r.shown.empty()) studentDetailScreen(r);
        break;
      case 5: registerScreen(r); break;
      case 6: removeScreen(r); break;
      case 7: resetScreen(r); break;
      case 8: reportScreen(r); break;
      case 9: showNotes(r); break;
      case 10: return;
      default: beep(r);
    }
  }
}

// Needs at least one student in shown. The references point into r.contents, so the file must not
// be read again while they are in use.
void studentDetailScreen(Reporter& r) {
  const RecordedStudent& student = r.contents.students[r.shown[r.selected]];
  const StudentRecord& record = student.record;
  const StudentRow row = rowOf(record);
  titledScreen(r, "Student " + row.number);
  const int column = r.settings.messageColumn - 8;
  std::string text = record.registrationText;
  // For a text of blanks alone the search gives npos, and npos + 1 is 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  writeAt(r, 4, column, "Record " + std::to_string(student.recordNumber) + (text.empty() ? "" : ": " + text));
  writeAt(r, 5, column, "Last lesson: " + (row.date.empty() ? std::string("none yet") : row.date) + "   Score: " +
                            std::to_string(row.score) + "%");
  for (int i = 0; i < LESSON_COUNTER_COUNT; ++i) {
    const std::string name = std::to_string(i + 1) + ". " + std::string(COUNTER_NAMES[static_cast<std::size_t>(i)]);
    writeAt(r, 7 + i, column, fitted(name, 28, false) + fitted(std::to_string(record.counterTotals[static_cast<std::size_t>(i)]), 7, true));
  }
  r.pc.console.locate(25, column);
  pressEnterLine(r);
  waitForEnter(r);
}

}  // namespace ks
