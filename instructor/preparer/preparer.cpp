/*
 * Lists lesson sources, lets the instructor choose among them and prepares them into lessons.
 * runPreparer loops from the drive questions through loadSources to sourcesScreen, which redraws
 * the list and acts on one key at a time until the instructor goes back to the drives. The
 * Preparer object carries the state between these steps; its pointer and chosen marks are indexes
 * into sources, so they have to be reset or clamped when that list is replaced. Preparing collects
 * report lines, pages through them and then loads the list again to show the new states.
 */
#include "instructor/preparer/preparer.h"

#include <algorithm>
#include <array>

#include "instructor/common/instructor_program.h"
#include "platform/dos/dos.h"
#include "platform/error.h"
#include "platform/keyboard.h"
#include "screens/keys.h"
#include "screens/pointer_list.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr std::string_view TITLE = "Kestrune Preparer";
constexpr int FIRST_ROW = 5;
// Rows 5 to 21, which leaves row 23 for the fault of the source pointed at.
constexpr int PAGE_ROWS = 17;
constexpr char CHOSEN_MARK = '*';

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

std::string dateOf(long long time) {
  const CalendarDate date = Dos::fileDate(time);
  return twoDigits(date.month) + "-" + twoDigits(date.day) + "-" + std::to_string(date.year);
}

// Cuts before it pads, so the subtraction of the unsigned sizes cannot go below zero.
std::string fitted(std::string text, std::size_t width) {
  if (text.size() > width) text.resize(width);
  return text + std::string(width - text.size(), ' ');
}

// Each answer is stored as soon as it is given and becomes the default next time, even if the
// instructor leaves at the second question.
bool askDrives(Preparer& p) {
  titledScreen(p, TITLE);
  const std::optional<char> sources = askDrive(p, 5, "Which drive holds the lesson sources?", p.sourceDrive, "for the main menu");
  if (!sources) return false;
  p.sourceDrive = *sources;
  const std::optional<char> course = askDrive(p, 10, "Which drive gets the lessons?", p.courseDrive, "for the main menu");
  if (!course) return false;
  p.courseDrive = *course;
  return true;
}

// The list is replaced only when the read succeeds; if the instructor gives up, the earlier one
// stays. Both drives are needed, as a source's state depends on its lesson on the course drive.
bool loadSources(Preparer& p) {
  return withRetry(p, std::string("read the lesson sources of drive ") + p.sourceDrive + ":", false,
                   [&] { p.sources = listLessonSources(p.pc.dos, p.sourceDrive, p.courseDrive); });
}

void drawSources(Preparer& p) {
  clearScreen(p);
  p.pc.console.locate(1, 1);
  writeIn(p, p.brightForeground,
          std::string("Preparer: sources on ") + p.sourceDrive + ":, lessons on " + p.courseDrive + ":");
  setColours(p, p.settings.foregroundColour);
  writeAt(p, 2, 1, "Space chooses a source, Enter prepares the one pointed at.");
  writeAt(p, 4, 3, "Source        State        Source date  Lesson date");
  // Whole pages, not a sliding window: with the pointer at 20, 20 / 17 * 17 gives 17, so sources
  // 17 to 33 are shown and the one pointed at stands on row 8.
  const int pageStart = p.pointer / PAGE_ROWS * PAGE_ROWS;
  for (int i = pageStart; i < static_cast<int>(p.sources.size()) && i < pageStart + PAGE_ROWS; ++i) {
    const LessonSource& s = p.sources[static_cast<std::size_t>(i)];
    const int row = FIRST_ROW + i - pageStart;
    // A count of 0 makes an empty string, so unmarked rows write nothing; the screen was cleared
    // above, so no old mark is left.
    writeAt(p, row, 1, std::string(i == p.pointer ? 1 : 0, POINTER));
    writeAt(p, row, 2, std::string(p.chosen.contains(static_cast<std::size_t>(i)) ? 1 : 0, CHOSEN_MARK));
    std::string line = fitted(s.sourceFile, 13) + " " + fitted(std::string(stateName(s.state)), 12);
    line += " " + fitted(dateOf(s.sourceTime), 12) + " " + (s.lessonTime ? dateOf(*s.lessonTime) : "");
    writeAt(p, row, 3, line);
  }
  if (p.sources.empty())
    writeAt(p, FIRST_ROW, 3, std::string("No lesson source (NAME.LES) on drive ") + p.sourceDrive + ":");
  const auto pointed = static_cast<std::size_t>(p.pointer);
  // The bounds test comes first because an empty list still has its pointer at 0.
  if (pointed < p.sources.size() && p.sources[pointed].state == SourceState::Faulty)
    writeAt(p, 23, 1, fitted(p.sources[pointed].fault, static_cast<std::size_t>(screenColumns(p) - 1)));
  // The labels count from 0 and the keys from 1, so index 9 is F10.
  p.prompt.fkeyLabels[0] = "Prepare";
  p.prompt.fkeyLabels[1] = "All";
  p.prompt.fkeyLabels[2] = "Drives";
  p.prompt.fkeyLabels[3] = "Anyway";
  p.prompt.fkeyLabels[9] = "Quit";
  functionKeyLine(p, LabelSpacing::Packed);
}

// Nothing to prepare only beeps. Otherwise the marks are cleared before the list is loaded again,
// because their indexes could then stand for other sources.
void prepareAndShow(Preparer& p, const std::vector<std::size_t>& which, bool force = false) {
  if (which.empty()) {
    beep(p);
    return;
  }
  const std::vector<std::string> lines = prepareSources(p, which, force);
  pagedText(p, "Preparation", lines);
  p.chosen.clear();
  loadSources(p);
}

// The sources chosen with Space, or the one pointed at.
std::vector<std::size_t> chosenSources(const Preparer& p) {
  // The set yields its indexes in ascending order, so sources are prepared in list order, whatever
  // order they were marked in.
  if (!p.chosen.empty()) return {p.chosen.begin(), p.chosen.end()};
  if (p.sources.empty()) return {};
  return {static_cast<std::size_t>(p.pointer)};
}

std::vector<std::size_t> allSources(const Preparer& p) {
  std::vector<std::size_t> all;
  for (std::size_t i = 0; i < p.sources.size(); ++i) all.push_back(i);
  return all;
}

// The sources screen until the instructor leaves it for the drive questions (F3, Esc or F10).
void sourcesScreen(Preparer& p) {
  for (;;) {
    // Brings the pointer back into a list that may have become shorter. It also mends the -1 that
    // Down or PgDn gives on an empty list, where last is -1.
    p.pointer = std::clamp(p.pointer, 0, std::max(0, static_cast<int>(p.sources.size()) - 1));
    drawSources(p);
    readKey(p);
    const int code = p.prompt.keyCode;
    const int last = static_cast<int>(p.sources.size()) - 1;
    if (p.prompt.extended && code == scan::UP) p.pointer = std::max(0, p.pointer - 1);
    else if (p.prompt.extended && code == scan::DOWN) p.pointer = std::min(last, p.pointer + 1);
    else if (p.prompt.extended && code == scan::PAGE_UP) p.pointer = std::max(0, p.pointer - PAGE_ROWS);
    else if (p.prompt.extended && code == scan::PAGE_DOWN) p.pointer = std::min(last, p.pointer + PAGE_ROWS);
    else if (code == ' ' && !p.sources.empty()) {
      const auto i = static_cast<std::size_t>(p.pointer);
      // erase returns how many it removed, so 0 means the source was unmarked and is marked now.
      if (!p.chosen.erase(i)) p.chosen.insert(i);
    } else if (code == key::ENTER && !p.sources.empty()) prepareAndShow(p, {static_cast<std::size_t>(p.pointer)});
    else if (p.prompt.fkey == 1) prepareAndShow(p, chosenSources(p));
    else if (p.prompt.fkey == 2) prepareAndShow(p, allSources(p));
    else if (p.prompt.fkey == 3 || isLeavingKey(p)) return;
    else if (p.prompt.fkey == 4) prepareAndShow(p, chosenSources(p), true);
    else beep(p);
  }
}

}  // namespace

std::vector<std::string> prepareSources(Preparer& p, const std::vector<std::size_t>& which, bool force) {
  std::vector<std::string> lines;
  for (const std::size_t i : which) {
    // This reference stays good because sources is not replaced inside the loop; the reload comes
    // after the whole run. An index outside the list makes at() throw.
    const LessonSource& source = p.sources.at(i);
    const std::string lessonName = std::string(1, p.courseDrive) + ":" + source.lessonName + ".CBT";
    titledScreen(p, TITLE);
    writeAt(p, 5, p.settings.messageColumn, "Preparing " + source.sourceFile + " ...");
    PreparedLesson done;
    const bool tried = withRetry(p, "prepare " + lessonName, true,
                                 [&] { done = prepareLessonSource(p.pc.dos, p.sourceDrive, source, p.courseDrive, force); });
    if (!tried) {
      lines.push_back(source.sourceFile + ": not prepared; " + lessonName + " is as it was.");
    } else {
      std::vector<std::string> report = preparationReport(done, lessonName);
      // Puts the source's name on the report's first line, so preparationReport has to return at
      // least one.
      report.front() = source.sourceFile + ": " + report.front();
      lines.insert(lines.end(), report.begin(), report.end());
      if (done.refused) lines.push_back("  F4 prepares the source all the same.");
    }
    lines.push_back("");
  }
  return lines;
}

// Does not return normally: leaving the drive questions goes to returnToMainMenu, which never
// comes back. A list that could not be read leads to the drive questions again.
int runPreparer(Pc& pc) {
  Preparer preparer(pc);
  startInstructorScreens(preparer);
  for (;;) {
    if (!askDrives(preparer)) returnToMainMenu(preparer);
    preparer.chosen.clear();
    preparer.pointer = 0;
    if (!loadSources(preparer)) continue;
    sourcesScreen(preparer);
  }
}

}  // namespace ks
