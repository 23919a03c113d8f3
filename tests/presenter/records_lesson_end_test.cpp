// A registered student's lesson from start to end: the record file is checked at start-up, the
// run's counts reach the student's record when the lesson ends, and the summary comes back
// after the record file had to be asked for.
#include <gtest/gtest.h>

#include "shared/record_file.h"
#include "platform/dos/mbf.h"
#include "tests/presenter/support/presenter_machine.h"
#include "tests/support/file_limits.h"

#include <atomic>
#include <map>
#include <optional>
#include <thread>

namespace ks::test {
namespace {

constexpr std::string_view LESSON = R"(frame question
1|What is the capital of France?
16|paris
29|Right.
41|london
51|No.
gen
frame text
1|The end
eof
)";

std::string mbf(double value) {
  const auto bytes = toMbfDouble(value);
  return std::string(bytes.begin(), bytes.end());
}

// One student, record 2, with every total 1 and the registration text kept by the instructor.
std::string classFile() {
  std::string totals;
  for (int i = 0; i < 17; ++i) totals += std::string("\x01\x00", 2);
  return mbf(1) + std::string(64, ' ') + mbf(1003) + "01-01-1986" + totals + "Group B, morning    ";
}

HandoverRecord registered() {
  HandoverRecord record = monoHandover();
  record.recordFileName = "A:CLASS1";
  record.studentRecordNumber = 2;
  record.studentNumber = 1003;
  record.registrationRequired = 1;
  return record;
}

std::int16_t totalOf(const std::string& file, int counter, int recordNumber = 2) {
  const std::string record = file.substr(static_cast<std::size_t>(recordNumber - 1) * 72, 72);
  const auto at = static_cast<std::size_t>(2 * counter + 16);
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(record[at]) | (static_cast<std::uint8_t>(record[at + 1]) << 8));
}

TEST(RecordsLessonEnd, TheRunsCountsReachTheStudentsRecord) {
  PresenterMachine m("", registered());
  m.prepare(LESSON);
  writeFile(m.drive('B') / "CLASS1", classFile());
  // A wrong answer, the right one, the text frame, the summary.
  const Ending ending = m.run("london{Enter}paris{Enter}{Enter}{Enter}{Enter}");
  ASSERT_TRUE(ending.started) << m.screenText();
  const std::string file = readFile(m.drive('B') / "CLASS1");
  ASSERT_EQ(file.size(), 144u);
  EXPECT_EQ(file.substr(0, 72 + 8), classFile().substr(0, 72 + 8));
  EXPECT_EQ(file.substr(72 + 8, 10), "09-15-1986");
  EXPECT_EQ(file.substr(72 + 52), "Group B, morning    ");
  const std::pair<int, int> totals[] = {
      {SHOWN_QUESTION, 2}, {SHOWN_TEXT, 2},     {LESSONS_FINISHED, 2}, {QUESTION_RIGHT, 2},
      {QUESTION_WRONG, 2}, {QUESTION_UNANTICIPATED, 1}, {SHOWN_TRUE_FALSE, 1}, {SPARE_17, 1},
  };
  for (const auto& [counter, total] : totals) EXPECT_EQ(totalOf(file, counter), total) << "counter " << counter;
}

TEST(RecordsLessonEnd, TheSummaryComesBackAfterTheRecordFileIsFound) {
  for (const bool putBack : {false, true}) {
    SCOPED_TRACE(putBack ? "put back" : "still away");
    PresenterMachine m("", registered());
    m.prepare(LESSON);
    const auto path = m.drive('B') / "CLASS1";
    const auto away = m.drive('B') / "AWAY";
    writeFile(path, classFile());
    // The course diskette goes while the student reads the last frame (key 8 ends it) and comes
    // back at the prompt (key 9).
    m.onKey(8, [&] { std::filesystem::rename(path, away); });
    m.onKey(9, [&] { std::filesystem::rename(away, path); });
    ASSERT_TRUE(m.run(putBack ? "paris{Enter}{Enter}{Enter}{Enter}" : "paris{Enter}{Enter}{Enter}").waitingForKey);
    if (!putBack) {
      EXPECT_EQ(m.from(4, 22), "Registration file for the lesson");
      EXPECT_EQ(readFile(away), classFile());
      continue;
    }
    EXPECT_EQ(m.from(9, 27), "Summary of The Lesson");
    EXPECT_EQ(m.from(12, 27), "Number Correct  =   1");
    EXPECT_EQ(m.from(24, 27), "Press " + std::string(ENTER_PICTURE) + " to continue.");
    EXPECT_EQ(totalOf(readFile(path), QUESTION_RIGHT), 2);
  }
}

// Another machine of the classroom holds the student's record (or the count's, as an instructor
// changing the file does) longer than the presenter waits: the prompt asks to try again, and
// the record counts the lesson once the other lets go.
TEST(RecordsLessonEnd, ARecordLockedElsewhereAsksToTryAgainAndCountsTheLessonAfterwards) {
  for (const long lockedRecord : {2L, 1L}) {
    SCOPED_TRACE(lockedRecord);
    PresenterMachine m("", registered());
    m.prepare(LESSON);
    const auto path = m.drive('B') / "CLASS1";
    writeFile(path, classFile());
    m.pc().dos.setLockPatience(std::chrono::milliseconds(0));
    RandomFile elsewhere(path, 72);
    RecordLock held = elsewhere.lock(lockedRecord, LockKind::Exclusive);
    std::string prompt;
    std::string fileAtPrompt;
    // Key 8 ends the last frame; key 9 is the first Enter at the prompt.
    m.onKey(9, [&] {
      prompt = m.from(2, 22) + "|" + m.from(4, 22);
      fileAtPrompt = readFile(path);
      held.release();
    });
    const Ending ending = m.run("paris{Enter}{Enter}{Enter}{Enter}{Enter}");
    ASSERT_TRUE(ending.started) << m.screenText();
    EXPECT_EQ(prompt, "Student records are in use.|Wait a moment, then try again.");
    EXPECT_EQ(fileAtPrompt, classFile());
    EXPECT_EQ(totalOf(readFile(path), QUESTION_RIGHT), 2);
    EXPECT_EQ(totalOf(readFile(path), LESSONS_FINISHED), 2);
  }
}

// The record cannot be written at the lesson's end: the folder and the file made read-only (as
// root too), the diskette's write-protect tab, another machine holding the record. The student
// sets it right and presses Enter at the prompt: the lesson is recorded, and the screen is the
// summary under its one continue prompt, as before the prompt came.
TEST(RecordsLessonEnd, AfterARefusedWriteTheSummaryComesBackUnderItsPrompt) {
  enum class Trouble { ReadOnly, Tab, Locked };
  const std::tuple<const char*, Trouble, const char*> cases[] = {
      {"a read-only folder", Trouble::ReadOnly, "Diskette is write-protected."},
      {"the write-protect tab", Trouble::Tab, "Diskette is write-protected."},
      {"a record locked elsewhere", Trouble::Locked, "Student records are in use."},
  };
  for (const auto& [name, trouble, words] : cases) {
    SCOPED_TRACE(name);
    PresenterMachine m("", registered());
    m.prepare(LESSON);
    const auto folder = m.drive('B');
    const auto path = folder / "CLASS1";
    writeFile(path, classFile());
    m.pc().dos.setLockPatience(std::chrono::milliseconds(0));
    RandomFile elsewhere(path, 72);
    std::optional<RecordLock> held;
    std::optional<PermissionsHold> permissions;
    using std::filesystem::perms;
    if (trouble == Trouble::ReadOnly) {
      std::filesystem::permissions(path, perms::owner_read);
      std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec);
      permissions.emplace();
    }
    if (trouble == Trouble::Tab) m.pc().dos.setWriteProtected('B', true);
    if (trouble == Trouble::Locked) held = elsewhere.lock(2, LockKind::Exclusive);
    std::string prompt;
    // Key 8 ends the last frame; key 9 is the Enter at the prompt, once the trouble is over.
    m.onKey(9, [&] {
      prompt = m.from(2, 22);
      permissions.reset();
      std::filesystem::permissions(folder, perms::owner_all);
      std::filesystem::permissions(path, perms::owner_read | perms::owner_write);
      m.pc().dos.setWriteProtected('B', false);
      held.reset();
    });
    // Key 10, the Enter that leaves the lesson, comes at the screen to look at.
    std::vector<std::string> rows;
    m.onKey(10, [&] {
      for (int row = 1; row <= 25; ++row) rows.push_back(m.row(row));
    });
    const Ending ending = m.run("paris{Enter}{Enter}{Enter}{Enter}{Enter}");
    ASSERT_TRUE(ending.started) << m.screenText();
    EXPECT_EQ(prompt, words);
    EXPECT_EQ(totalOf(readFile(path), LESSONS_FINISHED), 2);
    ASSERT_EQ(rows.size(), 25u);
    const std::string press = "Press " + std::string(ENTER_PICTURE) + " to continue.";
    const std::map<int, std::string> expected = {{9, "Summary of The Lesson"},  {12, "Number Correct  =   1"},
                                                 {14, "Number Questions =  1"}, {16, "         Score =  100  %"},
                                                 {24, press}};
    for (int row = 1; row <= 25; ++row) {
      const auto shown = expected.find(row);
      const std::string line = shown == expected.end() ? "" : std::string(26, ' ') + shown->second;
      EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)], line) << "row " << row;
    }
  }
}

// The disk fills up as the student's record is written (the file ended inside it): an error no
// prompt mends, on a screen of its own rather than over the summary; the file keeps its bytes.
TEST(RecordsLessonEnd, ADiskFullAtTheRecordIsAnErrorScreenOfItsOwn) {
  PresenterMachine m("", registered());
  m.prepare(LESSON);
  const auto path = m.drive('B') / "CLASS1";
  const std::string cut = classFile().substr(0, 72 + 40);
  writeFile(path, cut);
  std::vector<std::string> rows;
  {
    const FileSizeLimit full(cut.size() + 10);
    ASSERT_TRUE(m.run("paris{Enter}{Enter}{Enter}").waitingForKey);
    for (int row = 1; row <= 25; ++row) rows.push_back(m.row(row));
  }
  const std::map<int, std::string> expected = {
      {1, " There has been an error that"}, {2, " I can't fix."}, {3, " Kestrune error number 61   290"},
      {4, " Find it in the manual's error list"}, {5, " to see what the problem is, then"},
      {6, " restart the Kestrune program."}, {20, "Press " + std::string(ENTER_PICTURE) + " to continue."}};
  for (int row = 1; row <= 25; ++row) {
    const auto shown = expected.find(row);
    EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)], shown == expected.end() ? "" : std::string(21, ' ') + shown->second)
        << "row " << row;
  }
  EXPECT_EQ(readFile(path), cut);
}

// A lesson ending on another machine holds the count's record for a moment: the leaving screen
// says what is waited for, and the word goes once the record is had.
TEST(RecordsLessonEnd, AWaitForTheRecordsIsShownWhileItLasts) {
  PresenterMachine m("", registered());
  m.prepare(LESSON);
  const auto path = m.drive('B') / "CLASS1";
  writeFile(path, classFile());
  m.pc().dos.setLockPatience(std::chrono::seconds(60));
  RandomFile elsewhere(path, 72);
  RecordLock held = elsewhere.lock(1, LockKind::Exclusive);
  std::atomic<bool> seen = false;
  // The other machine lets go once the presenter has said that it waits (and in any case
  // within the presenter's patience, so that a presenter that says nothing fails, not hangs).
  std::thread other([&] {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!seen && std::chrono::steady_clock::now() < giveUp) {
      seen = m.from(20, 27) == "Waiting for the student records...";
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    held.release();
  });
  const Ending ending = m.run("paris{Enter}{Enter}{Enter}");
  other.join();
  EXPECT_TRUE(seen);
  ASSERT_TRUE(ending.waitingForKey) << m.screenText();
  EXPECT_EQ(m.row(20), "");
  EXPECT_EQ(m.from(9, 27), "Summary of The Lesson");
  EXPECT_EQ(totalOf(readFile(path), LESSONS_FINISHED), 2);
}

// An instructor removes a student from the class while another one is in a lesson, through the
// Reporter's locked change: the last student's record (this one's) moves into the removed one's
// place. The lesson is counted where the student's record is now; the record left behind past
// the count, and every other record, keep their bytes. A student who was removed himself is told
// that the file is not his, and nothing is written.
TEST(RecordsLessonEnd, AStudentMovedByAnInstructorDuringTheLessonKeepsTheLesson) {
  for (const double removed : {777.0, 1003.0}) {
    SCOPED_TRACE(removed);
    HandoverRecord handover = registered();
    handover.studentRecordNumber = 4;
    PresenterMachine m("", handover);
    m.prepare(LESSON);
    const auto path = m.drive('B') / "CLASS1";
    const std::string own = classFile().substr(72);
    const std::string before = mbf(3) + std::string(64, '*') + mbf(777) + own.substr(8, 64) + mbf(555) + own.substr(8, 64) + own;
    writeFile(path, before);
    std::string afterRemoval;
    // Key 2 is the first Enter, after the right answer: the student is in the lesson.
    m.onKey(2, [&] {
      changeRecordFile(m.pc().dos, "B:CLASS1", [&](const RecordFileContents& now) { return removeStudent(now, *findStudent(now, removed)); });
      afterRemoval = readFile(path);
    });
    const Ending ending = m.run("paris{Enter}{Enter}{Enter}{Enter}");
    const std::string file = readFile(path);
    ASSERT_EQ(afterRemoval.substr(0, 8), mbf(2));
    if (removed == 1003.0) {
      EXPECT_EQ(m.from(1, 22), "Student number does not match");
      EXPECT_EQ(ending.status, 1);
      EXPECT_FALSE(ending.started);
      EXPECT_EQ(file, afterRemoval);
      continue;
    }
    ASSERT_TRUE(ending.started) << m.screenText();
    EXPECT_EQ(file.substr(0, 72), mbf(2) + std::string(64, '*'));
    EXPECT_EQ(file.substr(72, 8), mbf(1003));
    EXPECT_EQ(file.substr(72 + 8, 10), "09-15-1986");
    EXPECT_EQ(file.substr(72 + 52, 20), "Group B, morning    ");
    EXPECT_EQ(totalOf(file, QUESTION_RIGHT, 2), 2);
    EXPECT_EQ(totalOf(file, LESSONS_FINISHED, 2), 2);
    EXPECT_EQ(file.substr(144), before.substr(144));  // the record of 555 and the one left behind
  }
}

}  // namespace
}  // namespace ks::test
