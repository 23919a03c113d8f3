/*
 * Takes the instructor from picking a drive and lesson to a list of its frames, where keys change,
 * try, save or prepare the lesson. runAuthor passes one Author object between chooseLesson, which
 * fills it, and frameList, which works on it until the instructor leaves. The frame operations
 * change a.lesson and a.pointer in memory and set a.changed; only a save clears that flag while
 * the lesson stays open. Disk work goes through withRetry, and a.lesson changes only after a read
 * has succeeded. The list needs at least one frame, so opening adds one to an empty lesson and
 * deleting refuses the last.
 */
#include "instructor/author/author.h"
#include "instructor/author/question_form.h"

#include <algorithm>
#include <array>
#include <set>

#include "instructor/common/instructor_program.h"
#include "lesson/lesson_preparation.h"
#include "platform/dos/dos.h"
#include "platform/error.h"
#include "platform/keyboard.h"
#include "screens/keys.h"
#include "screens/number_input.h"
#include "screens/pointer_list.h"
#include "screens/screen_writing.h"
#include "platform/ascii_case.h"

namespace ks {
namespace {

constexpr std::string_view TITLE = "Kestrune Author";
constexpr std::string_view SOURCE_EXTENSION = ".LES";
constexpr std::string_view LESSON_EXTENSION = ".CBT";
constexpr std::size_t MAX_LISTED = 3 * 9;                  // the pointer list's rows 13 to 21
// The list fills rows 4 to 21, which leaves row 22 for the long-line warning and the prompts, and
// row 23 for the hint, the status or typed answers.
constexpr int LIST_TOP = 4;
constexpr int LIST_ROWS = 18;

// Drive 'B', name "INTRO" and extension ".LES" give "B:INTRO.LES"; an empty extension gives the
// bare "B:INTRO" used in the retry text.
std::string driveName(const Author& a, std::string_view name, std::string_view extension) {
  return std::string(1, a.courseDrive) + ":" + std::string(name) + std::string(extension);
}

std::string bytesText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<std::uint8_t> textBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Without a dot, find gives npos and substr returns the whole name.
std::string baseName(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }

// The lessons of the drive by name: every source, and every lesson that has none. The lesson
// a try leaves behind when the Author is killed during it is no lesson of the course.
std::vector<std::string> lessonNames(const Author& a) {
  // The set merges a lesson that has both a source and a prepared file into one entry, and its
  // order is the order the chooser shows.
  std::set<std::string> names;
  const std::string drive(1, a.courseDrive);
  for (const std::string& file : a.pc.dos.list(drive + ":*" + std::string(SOURCE_EXTENSION))) names.insert(baseName(file));
  for (const std::string& file : a.pc.dos.list(drive + ":*" + std::string(LESSON_EXTENSION))) names.insert(baseName(file));
  names.erase(std::string(TRY_LESSON));
  return {names.begin(), names.end()};
}

// The length test keeps the name within the eight characters DOS allows before the dot; the
// extension is added later by driveName.
bool isDosNamePart(std::string_view name) {
  if (name.empty() || name.size() > 8) return false;
  return std::all_of(name.begin(), name.end(), isDosNameCharacter);
}

std::string upperCase(std::string text) { return asciiUppered(text); }

// The note is set only when something was missing in the reading; openLesson puts it before the
// lesson's other notes.
struct ReadSource {
  std::string source;
  std::optional<std::string> note;
};

// The source of a lesson: NAME.LES, or the lesson NAME.CBT with its index turned back into source
// (without the index, when there is none, at the width the presenter would take).
ReadSource readSource(const Author& a, const std::string& name) {
  const Dos& dos = a.pc.dos;
  const std::string source = driveName(a, name, SOURCE_EXTENSION);
  // An existing source wins outright: the prepared lesson is then not looked at, even if it is
  // newer.
  if (dos.exists(source)) return {bytesText(dos.readBytes(source)), std::nullopt};
  // Comes before both reads and the test for the index, so that they see the pair as this call
  // leaves it.
  dos.finishPair(driveName(a, name, LESSON_EXTENSION));
  const std::vector<std::uint8_t> lessonBytes = dos.readBytes(driveName(a, name, LESSON_EXTENSION));
  const std::string indexName = driveName(a, name, ".NDX");
  if (!dos.exists(indexName))
    return {lesson::dump(lessonBytes, {}), indexName + " is missing: read at 80 columns, without labels"};
  return {lesson::dump(lessonBytes, dos.readBytes(indexName)), std::nullopt};
}

// Loads the lesson into the shared Author state, then shows what a save would change. When the
// instructor gives up on the read it returns false before anything in `a` is touched.
bool openLesson(Author& a, const std::string& name) {
  ReadSource read;
  if (!withRetry(a, "read the lesson " + driveName(a, name, ""), false, [&] { read = readSource(a, name); })) return false;
  a.lesson = lessonFromSource(read.source);
  if (read.note) a.lesson.notes.insert(a.lesson.notes.begin(), *read.note);
  a.lessonName = name;
  a.changed = false;
  a.pointer = 0;
  // The autosave state of the previous lesson is reset before takeAutosaveBack runs, since that
  // call may put recovered changes into the lesson and must start from a clean slate.
  a.autosavedSource.clear();
  a.autosaveDue.reset();
  takeAutosaveBack(a);
  // The frame list indexes frames[a.pointer] and clamps the pointer between 0 and the last frame,
  // so an empty lesson gets one frame. This alone does not mark the lesson as changed.
  if (a.lesson.frames.empty()) a.lesson.frames.emplace_back();
  if (!a.lesson.notes.empty()) {
    std::vector<std::string> lines = {"The Author keeps the frames, the record file and the options;",
                                      "the file stays as it is unless you save. A save would change:", ""};
    lines.insert(lines.end(), a.lesson.notes.begin(), a.lesson.notes.end());
    pagedText(a, "Opening " + name, lines);
  }
  return true;
}

// The question goes on `row` and the answer is typed on the row below. No value means the
// instructor gave up, while an empty string is an answer: the callers must tell them apart.
std::optional<std::string> askLine(Author& a, int row, std::string_view question, std::size_t length) {
  writeAt(a, row, a.settings.messageColumn, question);
  a.pc.console.locate(row + 1, a.settings.messageColumn);
  return typeLine(a, length);
}

// 40 or 80 for the keys 4 and 8; 0 for Esc.
int askWidth(Author& a) {
  for (;;) {
    readKey(a);
    if (a.prompt.keyCode == key::ESC) return 0;
    if (a.prompt.keyCode == '4') return 40;
    if (a.prompt.keyCode == '8') return 80;
    beep(a);
  }
}

// Collects the name, width and record file first and writes to `a` only once they are all given,
// so giving up halfway leaves the previous state alone.
bool newLessonScreen(Author& a) {
  titledScreen(a, TITLE);
  const int column = a.settings.messageColumn;
  writeAt(a, 4, column, "A new lesson. Esc gives up.");
  std::optional<std::string> name = askLine(a, 6, "Its name (1 to 8 letters or digits):", 8);
  if (!name) return false;
  *name = upperCase(*name);
  if (!isDosNamePart(*name)) {
    showMessage(a, TITLE, {"\"" + *name + "\" is not a name the", "lesson chooser can list."});
    return false;
  }
  writeAt(a, 9, column, "Its width: press 4 for 40 columns,");
  writeAt(a, 10, column, "8 for 80 columns.");
  const int width = askWidth(a);
  if (width == 0) return false;
  const std::optional<std::string> recordFile = askLine(a, 12, "Its student record file (Enter: none):", 12);
  if (!recordFile) return false;
  a.lessonName = *name;
  a.lesson = newLesson(width, upperCase(*recordFile));
  // Nothing of the new lesson is on the drive yet, so leaving it must ask first.
  a.changed = true;
  a.autosavedSource.clear();
  a.autosaveDue.reset();
  a.pointer = 0;
  return true;
}

// The lesson chooser of the Author: the lessons of the drive, F9 for a new one (the pointer list
// gives back Enter, Esc and F9).
bool chooseLesson(Author& a) {
  // A break out of the inner key loop, after a failed opening, an abandoned new lesson or a
  // leaving key, comes back here and asks for the drive again.
  for (;;) {
    titledScreen(a, TITLE);
    const std::optional<char> drive = askDrive(a, 5, "Which drive holds the course?", a.courseDrive, "for the main menu");
    if (!drive) return false;
    a.courseDrive = *drive;
    std::vector<std::string> names;
    if (!withRetry(a, std::string("read the lessons of drive ") + *drive + ":", false, [&] { names = lessonNames(a); })) continue;
    // Names past the first 27 in sorted order are not offered.
    if (names.size() > MAX_LISTED) names.resize(MAX_LISTED);
    titledScreen(a, TITLE);
    const int column = a.settings.messageColumn;
    writeAt(a, 5, column, std::string("Lessons on ") + *drive + ":");
    pointAtOneLines(a, 7);
    writeAt(a, 9, column, "F9 makes a new lesson.");
    writeAt(a, 10, column, "Esc or F10: another drive.");
    showListNames(a, names);
    // The labels count from 0, so index 8 belongs to F9.
    a.prompt.fkeyLabels[8] = "New";
    functionKeyLine(a, LabelSpacing::Packed);
    int pointer = 1;
    for (;;) {
      // movePointer needs an entry to point at; on a drive without lessons the key is read
      // directly, and the beep below answers keys that do nothing there.
      if (names.empty()) readKey(a);
      else movePointer(a, pointer, static_cast<int>(names.size()), true);
      if (a.prompt.keyCode == key::ENTER && !names.empty()) {
        if (openLesson(a, names[static_cast<std::size_t>(pointer - 1)])) return true;
        break;
      }
      if (a.prompt.fkey == 9) {
        if (newLessonScreen(a)) return true;
        break;
      }
      if (isLeavingKey(a)) break;
      if (names.empty()) beep(a);
    }
  }
}

// Skips blank lines and those below the rows the frame type displays, and drops leading blanks so
// that the column starts with text. A frame with nothing to show gives "".
std::string firstLine(const AuthorFrame& frame) {
  for (const auto& [number, text] : frame.lines)
    if (number <= displayRows(frame.type) && text.find_first_not_of(' ') != std::string::npos)
      return text.substr(text.find_first_not_of(' '));
  return "";
}

void drawFrameList(Author& a) {
  clearScreen(a);
  a.pc.console.locate(1, 1);
  writeIn(a, a.brightForeground, "Author: " + a.lessonName + (a.changed ? " (changed)" : ""));
  setColours(a, a.settings.foregroundColour);
  writeAt(a, 2, 3, "Frame Label          Kind       First line");
  if (a.status.empty()) {
    writeAt(a, 23, 3, "T tries the lesson from the frame pointed at, W changes its width.");
  } else {
    a.pc.console.locate(23, 3);
    writeIn(a, a.brightForeground, a.status);
    setColours(a, a.settings.foregroundColour);
  }
  if (!longLines(a.lesson).empty())
    writeAt(a, 22, 3, "! a frame with a line longer than the width holds (kept whole).");
  const int frames = static_cast<int>(a.lesson.frames.size());
  // Integer division finds the page: pointer 20 gives 20 / 18 * 18 = 18, so frames 19 to 36 are
  // listed and the frame pointed at stands on row 4 + 20 - 18 = 6.
  const int pageStart = a.pointer / LIST_ROWS * LIST_ROWS;
  for (int i = pageStart; i < frames && i < pageStart + LIST_ROWS; ++i) {
    const AuthorFrame& frame = a.lesson.frames[static_cast<std::size_t>(i)];
    const int row = LIST_TOP + i - pageStart;
    writeAt(a, row, 1, std::string(i == a.pointer ? 1 : 0, POINTER));
    // The widths 6, 15, 11 and 42 match the heading on row 2. They end at column 76, and the "!"
    // shares the number's six characters.
    std::string line = fitted(std::to_string(i + 1) + (hasLongLine(a.lesson, frame) ? "!" : ""), 6);
    line += fitted(frame.label, 15) + fitted(std::string(frameKindName(frame.type)), 11) + fitted(firstLine(frame), 42);
    writeAt(a, row, 3, line);
  }
  constexpr std::array<std::string_view, 10> LABELS = {"Insert", "Copy", "Delete", "Label", "Up", "Down", "Save", "Prepare", "Form", "Quit"};
  for (std::size_t k = 0; k < LABELS.size(); ++k) a.prompt.fkeyLabels[k] = LABELS[k];
  functionKeyLine(a, LabelSpacing::Packed);
}

// Asks for the kind of a new frame on row 23: T, Q, F or M; 0 for Esc.
int askFrameKind(Author& a) {
  // Filling the text with blanks wipes what row 23 held before.
  writeAt(a, 23, 1, fitted("New frame: T text, Q question, F true/false, M matching", static_cast<std::size_t>(screenColumns(a) - 1)));
  for (;;) {
    readKey(a);
    switch (a.prompt.keyCode) {
      case 'T': return lesson::TEXT_FRAME;
      case 'Q': return lesson::QUESTION_FRAME;
      case 'F': return lesson::TRUE_FALSE_FRAME;
      case 'M': return lesson::MATCHING_FRAME;
      case key::ESC: return 0;
      default: beep(a);
    }
  }
}

void insertFrame(Author& a) {
  const int type = askFrameKind(a);
  if (type == 0) return;
  AuthorFrame frame;
  frame.type = type;
  // The new frame goes behind the one pointed at and the pointer follows it: with frame 3 pointed
  // at, it becomes frame 4.
  const auto at = a.lesson.frames.begin() + a.pointer + 1;
  a.lesson.frames.insert(at, frame);
  ++a.pointer;
  a.changed = true;
}

void copyFrame(Author& a) {
  // Taken by value, because the insert below may move the vector's elements.
  AuthorFrame copy = a.lesson.frames[static_cast<std::size_t>(a.pointer)];
  copy.label.clear();  // a label names one frame
  // Drops the records the original was read from, so the copy is written afresh and does not
  // repeat the original's comments and layout in the source.
  copy.forgetSource();
  a.lesson.frames.insert(a.lesson.frames.begin() + a.pointer + 1, copy);
  ++a.pointer;
  a.changed = true;
}

void deleteFrame(Author& a) {
  if (a.lesson.frames.size() == 1) {
    beep(a);
    return;
  }
  if (!confirm(a, 22, "Delete frame " + std::to_string(a.pointer + 1) + "?")) return;
  a.lesson.frames.erase(a.lesson.frames.begin() + a.pointer);
  // Keeps the pointer inside the list when the last frame goes: with five frames and pointer 4,
  // four remain and it becomes 3.
  a.pointer = std::min(a.pointer, static_cast<int>(a.lesson.frames.size()) - 1);
  a.changed = true;
}

void relabelFrame(Author& a) {
  const auto width = static_cast<std::size_t>(a.lesson.settings.labelFieldLength);
  writeAt(a, 22, 1, fitted("The frame's label (Enter alone: none):", static_cast<std::size_t>(screenColumns(a) - 1)));
  a.pc.console.locate(23, 1);
  const std::optional<std::string> label = typeLine(a, width);
  // Giving up keeps the old label, while an empty answer removes it.
  if (!label) return;
  a.lesson.frames[static_cast<std::size_t>(a.pointer)].label = *label;
  a.changed = true;
}

// Swaps the frame with its neighbour, `step` being -1 for up and 1 for down. The pointer goes
// along, so repeated presses carry the same frame further.
void moveFrame(Author& a, int step) {
  const int to = a.pointer + step;
  if (to < 0 || to >= static_cast<int>(a.lesson.frames.size())) {
    beep(a);
    return;
  }
  std::swap(a.lesson.frames[static_cast<std::size_t>(a.pointer)], a.lesson.frames[static_cast<std::size_t>(to)]);
  a.pointer = to;
  a.changed = true;
}

// The lines a width cannot hold, and what that means; false when there are none.
bool saidLongLines(Author& a, std::string_view title, std::string_view consequence) {
  const std::vector<LongLine> lines = longLines(a.lesson);
  if (lines.empty()) return false;
  std::vector<std::string> text = {std::string(consequence), ""};
  for (const LongLine& line : lines) text.push_back(longLineText(a.lesson, line));
  pagedText(a, title, text);
  return true;
}

void changeWidth(Author& a) {
  writeAt(a, 22, 1, fitted("The lesson's width: 4 for 40 columns, 8 for 80; Esc keeps it.", static_cast<std::size_t>(screenColumns(a) - 1)));
  const int width = askWidth(a);
  if (width == 0 || width == a.lesson.width()) return;
  a.lesson.settings.width = static_cast<std::int16_t>(width);
  a.changed = true;
  // The result is ignored on purpose: long lines do not undo the new width here, but tryFrame and
  // prepareLesson refuse to go on while there are some.
  saidLongLines(a, "Width " + std::to_string(width),
                "These lines are longer than the new width holds. They are kept whole and marked ! in the "
                "frame list; shorten them before the lesson is prepared or tried.");
}

bool leaveAllowed(Author& a) {
  if (!a.changed) return true;
  if (!confirm(a, 22, "Leave without saving the changes?")) return false;
  // Discarded changes must not be offered again when the lesson is next opened.
  removeAutosave(a);
  return true;
}

// A try from the frame list comes back to the frame tried, in the editor.
void tryThenEdit(Author& a) {
  if (tryFrame(a, a.pointer)) editFrame(a, a.lesson.frames[static_cast<std::size_t>(a.pointer)]);
}

// The frame list until the instructor leaves the lesson.
void frameList(Author& a) {
  for (;;) {
    const int last = static_cast<int>(a.lesson.frames.size()) - 1;
    a.pointer = std::clamp(a.pointer, 0, last);
    drawFrameList(a);
    readAuthorKey(a);
    // Cleared after the key is read and before it is acted on, so a message such as the one from
    // saveLesson lasts for one drawing of the list.
    a.status.clear();
    const int code = a.prompt.keyCode;
    const bool extended = a.prompt.extended;
    // An extended key carries a scan code that can equal a letter's code: the up arrow's 72 is
    // also 'H'. Hence the flag is tested here and for T and W below.
    if (extended && code == scan::UP) a.pointer = std::max(0, a.pointer - 1);
    else if (extended && code == scan::DOWN) a.pointer = std::min(last, a.pointer + 1);
    else if (extended && code == scan::PAGE_UP) a.pointer = std::max(0, a.pointer - LIST_ROWS);
    else if (extended && code == scan::PAGE_DOWN) a.pointer = std::min(last, a.pointer + LIST_ROWS);
    else if (code == key::ENTER) editFrame(a, a.lesson.frames[static_cast<std::size_t>(a.pointer)]);
    else if (a.prompt.fkey == 1) insertFrame(a);
    else if (a.prompt.fkey == 2) copyFrame(a);
    else if (a.prompt.fkey == 3) deleteFrame(a);
    else if (a.prompt.fkey == 4) relabelFrame(a);
    else if (a.prompt.fkey == 5) moveFrame(a, -1);
    else if (a.prompt.fkey == 6) moveFrame(a, 1);
    else if (a.prompt.fkey == 7) saveLesson(a);
    else if (a.prompt.fkey == 8) prepareLesson(a);
    else if (code == 'T' && !extended) tryThenEdit(a);
    else if (code == 'W' && !extended) changeWidth(a);
    else if (a.prompt.fkey == 9) editForm(a, a.lesson.frames[static_cast<std::size_t>(a.pointer)]);
    else if (isLeavingKey(a)) {
      // A refusal falls through to the next turn of the loop, which redraws the list over the
      // question.
      if (leaveAllowed(a)) return;
    } else {
      beep(a);
    }
  }
}

}  // namespace

bool tryFrame(Author& a, int frame) {
  autosaveNow(a);  // the changes outlast whatever the presenter's code does
  if (saidLongLines(a, "Not tried", "The lesson cannot be tried while these lines are longer than its width holds:")) return false;
  tryLesson(a, frame);
  return true;
}

std::string fitted(std::string text, std::size_t width) {
  // Cutting first keeps width - text.size() from wrapping below zero. For example, "12!" at width
  // 6 gets three blanks.
  if (text.size() > width) text.resize(width);
  return text + std::string(width - text.size(), ' ');
}

int writeNotice(Author& a, int lastRow, std::string_view notice, int rows, int topRow) {
  const auto width = static_cast<std::size_t>(screenColumns(a) - 1);
  const std::vector<std::string> lines = wrappedLines({std::string(notice)}, width);
  // With lastRow 23, rows 2 and three wrapped lines, the notice starts at 24 - 3 = 21. With five
  // lines and topRow 20 it starts at 20 and shows the first four.
  const int first = std::max(topRow, lastRow + 1 - std::max(rows, static_cast<int>(lines.size())));
  for (int row = first; row <= lastRow; ++row) {
    const auto k = static_cast<std::size_t>(row - first);
    writeAt(a, row, 1, fitted(k < lines.size() ? lines[k] : "", width));
  }
  return first;
}

bool saveLesson(Author& a) {
  // Built once, outside the retried step, so a repeated attempt writes the same text.
  const std::string source = sourceOf(a.lesson);
  const std::string file = driveName(a, a.lessonName, SOURCE_EXTENSION);
  const bool saved = withRetry(a, "save " + file, true, [&] { a.pc.dos.replaceBytes(file, textBytes(source)); });
  if (!saved) return false;
  // Reached only after a successful write; until then the changed flag and the autosave remain, so
  // a failed save loses nothing.
  a.changed = false;
  removeAutosave(a);
  a.status = "Saved as " + file + ".";
  return true;
}

void prepareLesson(Author& a) {
  if (!saveLesson(a)) return;
  // Checked after the save, so the source is kept even when long lines stop the preparation.
  if (saidLongLines(a, "Preparation", "Not prepared: these lines are longer than the lesson's width holds:")) return;
  const std::string source = sourceOf(a.lesson);
  const std::string lessonFile = driveName(a, a.lessonName, LESSON_EXTENSION);
  titledScreen(a, TITLE);
  writeAt(a, 5, a.settings.messageColumn, "Preparing " + lessonFile + " ...");
  PreparedLesson done;
  if (!withRetry(a, "prepare " + lessonFile, true, [&] { done = prepareSource(source, a.lessonName, a.pc.dos, a.courseDrive); }))
    return;
  std::vector<std::string> lines = preparationReport(done, lessonFile);
  // Capitalises the report's opening; this relies on its first line having at least one character.
  lines.front()[0] = asciiUpper(lines.front()[0]);
  if (done.sourceError && done.mistakes.size() == 1) lines.push_back(lessonFile + " is as it was.");
  pagedText(a, "Preparation", lines);
}

void removeTryFiles(const Author& a, char drive) {
  for (std::string_view extension : {".CBT", ".NDX"}) {
    const std::string file = std::string(1, drive) + ":" + std::string(TRY_LESSON) + std::string(extension);
    // The try block sits inside the loop, so a failure on the .CBT file still lets the .NDX file
    // be attempted, and a drive that cannot be read is passed over silently.
    try {
      if (a.pc.dos.exists(file)) a.pc.dos.remove(file);
    } catch (const SystemError&) {
    }
  }
}

int runAuthor(Pc& pc) {
  Author author(pc);
  author.student = startInstructorScreens(author);
  // A try the Author was killed in left its lesson on a drive: no one else runs it.
  for (char drive = 'A'; drive <= 'Z'; ++drive) removeTryFiles(author, drive);
  for (;;) {
    // Relies on returnToMainMenu not coming back, since frameList follows without a check that a
    // lesson was chosen.
    if (!chooseLesson(author)) returnToMainMenu(author);
    frameList(author);
  }
}

}  // namespace ks
