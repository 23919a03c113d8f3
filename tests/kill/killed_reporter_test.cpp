// The Reporter killed (SIGKILL) half way through a change of the roster, as by a power cut or a
// closed terminal: before each file operation of a student's removal from the middle of the
// class, which moves the last student into the gap and lowers the count. After each kill the
// record file holds the old roster or the new one, whole, and the Reporter started afterwards
// changes it as if nothing had happened, leaving nothing of the killed change behind.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "instructor/reporter/reporter.h"
#include "lesson/lesson_compiler.h"
#include "platform/backends/headless/headless_pc.h"
#include "shared/record_file.h"
#include "tests/kill/support/traced_child.h"
#include "tests/support/program_ending.h"
#include "tests/support/temp_folder.h"

namespace ks::test {
namespace {

constexpr int STUDENTS = 4;

// A course with registration on drive B, its record file of four students with their totals.
void makeMachine(const std::filesystem::path& home) {
  std::filesystem::create_directories(home / "A");
  std::filesystem::create_directories(home / "B");
  writeFile(home / "A/VARS", "1,1,44,28,7,0,0,22,1\r\n\x1a");
  writeFile(home / "A/KSMENU.EXE", "front end");
  lesson::compileToDrive("register CLASS1\nframe text\n 1|Hi\neof\n", home / "B", "ONE");
  std::vector<StudentRecord> students;
  for (int s = 0; s < STUDENTS; ++s) {
    StudentRecord student = newStudentRecord(1001.0 + s, "Student " + std::to_string(s + 1));
    student.lastSessionDate = "01-0" + std::to_string(s + 1) + "-1986";
    for (int i = 0; i < LESSON_COUNTER_COUNT; ++i) student.counterTotals[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(10 * s + i);
    students.push_back(student);
  }
  const std::vector<std::uint8_t> bytes = newRecordFileBytes(students);
  writeFile(home / "B/CLASS1", std::string(bytes.begin(), bytes.end()));
}

// The roster a reader of the file finds: the students in record order, whole.
struct Roster {
  bool whole = false;
  std::vector<StudentRecord> students;
  bool operator==(const Roster&) const = default;
};

Roster rosterOf(const std::filesystem::path& file) {
  const std::string text = readFile(file);
  const RecordFileContents contents = readRecordFile(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  Roster roster{contents.whole && contents.notes.empty(), {}};
  for (const RecordedStudent& student : contents.students) roster.students.push_back(student.record);
  return roster;
}

std::set<std::string> listing(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (!entry.is_directory()) names.insert(entry.path().lexically_relative(folder).generic_string());
  return names;
}

// The Reporter on the machine folder: drive B, its one record file, then the keys.
Ending runReporterOn(const std::filesystem::path& home, std::string_view keys) {
  HeadlessPc machine(home);
  machine.pc().console.setKeyLine(false);
  machine.keys("{Enter}{Enter}" + std::string(keys));
  return runUntilEnding([&] { runReporter(machine.pc()); });
}

// The first student of the list (record 2) removed: the last one takes the place.
constexpr std::string_view REMOVE_FIRST = "{F6}y";

struct Trial {
  TempFolder folder;
  std::filesystem::path home = std::filesystem::canonical(folder.path());
  Trial() { makeMachine(home); }
};

TEST(KilledReporter, ARemovalKilledAnywhereLeavesTheOldRosterOrTheNew) {
  const std::filesystem::path file = "B/CLASS1";
  Trial reference;
  const Roster before = rosterOf(reference.home / file);
  const std::set<std::string> files = listing(reference.home);
  const ChildEnd whole = runTraced(reference.home, [&](const QuietMark&) { runReporterOn(reference.home, REMOVE_FIRST); }, {});
  ASSERT_FALSE(whole.killed);
  ASSERT_EQ(whole.status, 0);
  const Roster after = rosterOf(reference.home / file);
  ASSERT_TRUE(before.whole && after.whole);
  ASSERT_EQ(after.students.size(), STUDENTS - 1u);
  EXPECT_EQ(after.students.front(), before.students.back());
  ASSERT_FALSE(whole.operations.empty());

  std::size_t kills = 0;
  for (std::size_t k = 1; k <= whole.operations.size(); ++k) {
    Trial trial;
    TraceWatch watch;
    watch.killBefore = [k](std::size_t n, const FileOperation&) { return n == k; };
    const ChildEnd end = runTraced(trial.home, [&](const QuietMark&) { runReporterOn(trial.home, REMOVE_FIRST); }, watch);
    const std::string where = "killed before " + whole.operations[k - 1].text() + " (operation " + std::to_string(k) + ")";
    ASSERT_TRUE(end.killed) << where;
    ++kills;
    const Roster now = rosterOf(trial.home / file);
    EXPECT_TRUE(now == before || now == after) << where << ": " << now.students.size() << " students, whole "
                                               << now.whole;
    // The Reporter afterwards: the removal once more if it had not happened, then another one;
    // what the kill left beside the file is gone with the first change.
    if (now == before) runReporterOn(trial.home, REMOVE_FIRST);
    EXPECT_EQ(rosterOf(trial.home / file), after) << where;
    runReporterOn(trial.home, REMOVE_FIRST);
    EXPECT_EQ(rosterOf(trial.home / file).students.size(), STUDENTS - 2u) << where;
    EXPECT_EQ(listing(trial.home), files) << where;
  }
  EXPECT_EQ(kills, whole.operations.size());
  std::cout << "  kills: " << kills << " before the Reporter's file operations\n";
}

}  // namespace
}  // namespace ks::test
