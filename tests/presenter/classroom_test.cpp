// A classroom: many machines, each with a machine folder of its own, on one course folder that
// holds the lesson and the student record file. Lessons finished at the same moment, by the
// same students or others, all reach the record file; nothing else in it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {
namespace {

constexpr std::string_view LESSON = R"(label start
frame question
2|Which planet has the moons Phobos and Deimos?
16|mars
29|Right: Mars.
37|It is Mars.
41|venus
51|Venus has no moons.
105|It is red.
gen
frame truefalse
2|The Moon is larger than Mars.
30|Right: Mars is about twice as wide.
gen
frame text
2|The end.
eof
)";

// Ways through the lesson: right at once, wrong then right, given up after the hint, quit.
constexpr std::array<std::string_view, 4> ROADS = {
    "mars{Enter}{Enter}false{Enter}{Enter}{Enter}{Enter}",
    "venus{Enter}mars{Enter}{Enter}true{Enter}{Enter}{Enter}{Enter}",
    "moon{Enter}pluto{Enter}{Enter}f{Enter}{Enter}{Enter}{Enter}",
    "quit{Enter}{Enter}",
};

constexpr int STUDENTS = 8;
constexpr int PRESENTERS = 32;
constexpr int ROUNDS = 4;
constexpr std::string_view TODAY = "09-15-1986";

using Totals = std::array<std::int16_t, LESSON_COUNTER_COUNT>;

double studentNumber(int student) { return 4001 + 7 * student; }

// Eight students, each with totals of their own and a text the instructor keeps, and a record
// past the count that nobody may touch.
std::string classFile() {
  std::string bytes;
  const auto add = [&bytes](const RecordBytes& record) { bytes.append(record.begin(), record.end()); };
  RecordBytes header = encodeRecordFileHeader({STUDENTS});
  std::fill(header.begin() + 8, header.end(), 0xB1);
  add(header);
  for (int s = 0; s < STUDENTS; ++s) {
    StudentRecord record;
    record.recordStudentNumber = studentNumber(s);
    record.lastSessionDate = "01-0" + std::to_string(s + 1) + "-1986";
    for (int i = 0; i < LESSON_COUNTER_COUNT; ++i) record.counterTotals[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(s * 10 + i);
    record.registrationText = "Student " + std::to_string(s) + " \x01\xFE";
    add(encodeStudentRecord(record));
  }
  StudentRecord beyond;
  beyond.recordStudentNumber = 9999;
  beyond.lastSessionDate = "12-31-1985";
  beyond.registrationText = "left by the instructor";
  add(encodeStudentRecord(beyond));
  return bytes;
}

StudentRecord recordAt(const std::string& file, int record) {
  const auto* start = reinterpret_cast<const std::uint8_t*>(file.data()) + static_cast<std::size_t>(record - 1) * 72;
  return decodeStudentRecord(std::span<const std::uint8_t>(start, 72));
}

HandoverRecord studentHandover(int student) {
  HandoverRecord record = monoHandover();
  record.recordFileName = "B:CLASS1";
  record.studentRecordNumber = student + 2;
  record.studentNumber = studentNumber(student);
  record.registrationRequired = 1;
  return record;
}

std::string sharedCourse(const TempFolder& course) { return "drive.B = " + course.path().string() + "\n"; }

// One machine of the classroom taking one road through the lesson as the given student; with a
// latch, it starts only when every machine of the round is ready.
bool finishLesson(const TempFolder& course, int student, std::string_view road, std::latch* ready = nullptr) {
  PresenterMachine m(sharedCourse(course), studentHandover(student));
  m.writeProgramFiles();
  if (ready) ready->arrive_and_wait();
  return m.run(road).started.has_value();
}

// What each road adds to a student's totals, found by taking it alone on a course of its own.
Totals countsOf(std::string_view road) {
  TempFolder course;
  ks::lesson::compileToDrive(LESSON, course.path(), "ABC");
  writeFile(course / "CLASS1", classFile());
  EXPECT_TRUE(finishLesson(course, 0, road)) << road;
  const Totals before = recordAt(classFile(), 2).counterTotals;
  const Totals after = recordAt(readFile(course / "CLASS1"), 2).counterTotals;
  Totals counts{};
  for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = static_cast<std::int16_t>(after[i] - before[i]);
  return counts;
}

TEST(Classroom, ThirtyTwoPresentersAtOnceCountEveryLessonOfEveryStudent) {
  std::array<Totals, ROADS.size()> counts{};
  for (std::size_t road = 0; road < ROADS.size(); ++road) counts[road] = countsOf(ROADS[road]);
  const auto count = [&counts](std::size_t road, Counter counter) { return counts[road][counter - 1]; };
  // Each road counts what it did, so that a lesson lost or counted twice shows.
  EXPECT_EQ(count(0, TRUE_FALSE_RIGHT), 1);
  EXPECT_EQ(count(1, QUESTION_WRONG), 1);
  EXPECT_EQ(count(1, TRUE_FALSE_WRONG), 1);
  EXPECT_EQ(count(2, QUESTION_GIVEN_UP), 1);
  EXPECT_EQ(count(3, SHOWN_QUESTION), 0);
  for (std::size_t road = 0; road < ROADS.size(); ++road) EXPECT_EQ(count(road, LESSONS_FINISHED), 1) << road;

  TempFolder course;
  ks::lesson::compileToDrive(LESSON, course.path(), "ABC");
  const std::string original = classFile();
  writeFile(course / "CLASS1", original);

  // Four lessons for each student, on every road, in an order of chance.
  struct Run {
    int student;
    std::size_t road;
  };
  std::vector<Run> runs;
  for (int i = 0; i < PRESENTERS; ++i) runs.push_back({i % STUDENTS, static_cast<std::size_t>(i / STUDENTS) % ROADS.size()});
  std::mt19937 chance(20261224);

  // A few rounds, each starting all 32 at the same moment, so that lessons of one student end
  // together often.
  std::vector<Run> allRuns;
  for (int round = 0; round < ROUNDS; ++round) {
    std::shuffle(runs.begin(), runs.end(), chance);
    std::vector<char> finished(runs.size(), 0);
    std::latch ready(PRESENTERS);
    std::vector<std::thread> machines;
    for (std::size_t i = 0; i < runs.size(); ++i)
      machines.emplace_back(
          [&, i] { finished[i] = finishLesson(course, runs[i].student, ROADS[runs[i].road], &ready) ? 1 : 0; });
    for (std::thread& machine : machines) machine.join();
    EXPECT_EQ(std::count(finished.begin(), finished.end(), 1), PRESENTERS) << "round " << round;
    allRuns.insert(allRuns.end(), runs.begin(), runs.end());
  }

  // The file as it must be: each student's totals grown by the roads taken, today's date, and
  // not one other byte changed.
  std::string expected = original;
  for (int s = 0; s < STUDENTS; ++s) {
    StudentRecord record = recordAt(original, s + 2);
    for (const Run& run : allRuns) {
      if (run.student != s) continue;
      for (std::size_t c = 0; c < record.counterTotals.size(); ++c)
        record.counterTotals[c] = static_cast<std::int16_t>(record.counterTotals[c] + counts[run.road][c]);
    }
    record.lastSessionDate = std::string(TODAY);
    const RecordBytes bytes = encodeStudentRecord(record);
    expected.replace(static_cast<std::size_t>(s + 1) * 72, 72, std::string(bytes.begin(), bytes.end()));
  }
  const std::string file = readFile(course / "CLASS1");
  ASSERT_EQ(file.size(), expected.size());
  for (int record = 1; record <= STUDENTS + 2; ++record)
    EXPECT_EQ(file.substr(static_cast<std::size_t>(record - 1) * 72, 72), expected.substr(static_cast<std::size_t>(record - 1) * 72, 72))
        << "record " << record;
}

}  // namespace
}  // namespace ks::test
