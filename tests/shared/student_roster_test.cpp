// The roster from which a course's record file is made: what a line may hold, and the bytes of
// the record file the front end and the presenter read.
#include <gtest/gtest.h>

#include <sstream>

#include "shared/student_record.h"
#include "tests/support/temp_folder.h"
#include "shared/student_roster.h"

namespace ks::setup {
namespace {

// The roster mixes a comment, a blank line, spaces round a number, a carriage return and a tab.
// Three students come out of it, so four records with the count's.
TEST(StudentRoster, OneRecordAStudentAfterTheCount) {
  const auto bytes = recordFileBytes(parseRoster("# evening class\n1001 Robin Fairweather\n\n  1003  \r\n1002.5\tSam\n"));
  ASSERT_EQ(bytes.size(), 4u * STUDENT_RECORD_LENGTH);
  // Records are numbered from 1, so record n starts (n - 1) lengths in: record 3 begins after two
  // whole records, the count's and the first student's.
  const auto record = [&bytes](int n) { return std::span(bytes).subspan((n - 1) * STUDENT_RECORD_LENGTH, STUDENT_RECORD_LENGTH); };
  EXPECT_EQ(decodeRecordFileHeader(record(1)).registeredCount, 3);
  const StudentRecord robin = decodeStudentRecord(record(2));
  EXPECT_EQ(robin.recordStudentNumber, 1001);
  // The text is filled with spaces to 20 characters: 17 of the name and 3 after it.
  EXPECT_EQ(robin.registrationText, "Robin Fairweather   ");
  EXPECT_EQ(robin.lastSessionDate, std::string(10, ' '));
  EXPECT_EQ(robin.counterTotals, (std::array<std::int16_t, LESSON_COUNTER_COUNT>{}));
  EXPECT_EQ(decodeStudentRecord(record(3)).recordStudentNumber, 1003);
  EXPECT_EQ(decodeStudentRecord(record(3)).registrationText, std::string(20, ' '));
  // A number may have a fraction, and students stay in the roster's order: 1002.5 comes after
  // 1003.
  EXPECT_EQ(decodeStudentRecord(record(4)).recordStudentNumber, 1002.5);
  EXPECT_EQ(decodeStudentRecord(record(4)).registrationText, "Sam                 ");
  // 1003 as the MBF double the lookup compares.
  EXPECT_EQ(std::vector<std::uint8_t>(record(3).begin(), record(3).begin() + 8),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0xC0, 0x7A, 0x8A}));
  // With no students the count's record is still made.
  EXPECT_EQ(recordFileBytes({}).size(), std::size_t{STUDENT_RECORD_LENGTH});
}

TEST(StudentRoster, MistakesNameTheirLine) {
  struct Case {
    std::string_view roster;
    std::string_view message;
  } cases[] = {
      {"1001\nRobin 1002\n", "line 2: \"Robin\" is not a student number"},
      {"1001 A name far longer than twenty\n", "line 1: the text after the number is longer than 20 characters"},
      {"#\n1001 a\n1001 b\n", "line 3: student number 1001 is listed twice"},
      {"10x1\n", "line 1: \"10x1\" is not a student number"},
      {"1.0.1\n", "line 1: \"1.0.1\" is not a student number"},
  };
  for (const Case& c : cases) {
    try {
      parseRoster(c.roster);
      // Reached only when parseRoster threw nothing; without it an accepted roster would pass
      // unnoticed.
      ADD_FAILURE() << c.roster;
    } catch (const RosterError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST(StudentRoster, EveryMistakeOfTheRosterIsToldAtOnce) {
  test::TempFolder folder;
  test::writeFile(folder / "class.roster", "Robin 1001\n1002 Sam\n1002 Sam again\n# fine\n1e999\n1003 A name far longer than twenty\n");
  std::ostringstream out, err;
  // The paths are temporaries that live to the end of the full expression, so the c_str() pointers
  // hold for the whole call.
  EXPECT_EQ(runRosterTool({(folder / "class.roster").c_str(), (folder / "CLASS").c_str()}, out, err), 1);
  const std::string roster = "ks-roster: " + (folder / "class.roster").string() + ": ";
  EXPECT_EQ(err.str(), roster + "line 1: \"Robin\" is not a student number\n" + roster +
                           "line 3: student number 1002 is listed twice\n" + roster + "line 5: \"1e999\" is not a student number\n" +
                           roster + "line 6: the text after the number is longer than 20 characters\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "CLASS"));
}

TEST(StudentRoster, TheToolWritesTheFileOrSaysWhy) {
  test::TempFolder folder;
  test::writeFile(folder / "class.roster", "1003 Jo Marsh\n");
  std::ostringstream out, err;
  EXPECT_EQ(runRosterTool({(folder / "class.roster").c_str(), (folder / "CLASS").c_str()}, out, err), 0) << err.str();
  EXPECT_EQ(test::readFile(folder / "CLASS").size(), 2u * STUDENT_RECORD_LENGTH);
  test::writeFile(folder / "bad.roster", "x\n");
  // The target is the file written above, so the size check below can show that a refused roster
  // leaves it alone.
  EXPECT_EQ(runRosterTool({(folder / "bad.roster").c_str(), (folder / "CLASS").c_str()}, out, err), 1);
  EXPECT_NE(err.str().find("line 1"), std::string::npos);
  EXPECT_EQ(test::readFile(folder / "CLASS").size(), 2u * STUDENT_RECORD_LENGTH);  // the old file stays
  EXPECT_EQ(runRosterTool({(folder / "none.roster").c_str(), (folder / "NEW").c_str()}, out, err), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "NEW"));
  // Wrong arguments give 2, apart from the 1 of a roster that is missing or has mistakes.
  EXPECT_EQ(runRosterTool({"only-one"}, out, err), 2);
}

// The last student of a class must be in a record a lesson can be handed: 32,766 at most.
TEST(StudentRoster, AClassLargerThanALessonCanTakeIsRefused) {
  test::TempFolder folder;
  // The size that fits comes first: it writes BIG, and the refused one then aims at the same file.
  for (const int students : {32766, 32767}) {
    std::string roster;
    // The numbers are all different, so a repeated one cannot be the reason for the refusal.
    for (int n = 1; n <= students; ++n) roster += std::to_string(n) + "\n";
    test::writeFile(folder / "big.roster", roster);
    std::ostringstream out, err;
    const bool fits = students == 32766;
    EXPECT_EQ(runRosterTool({(folder / "big.roster").c_str(), (folder / "BIG").c_str()}, out, err), fits ? 0 : 1) << err.str();
    if (!fits) {
      EXPECT_NE(err.str().find("32767 students, more than the 32766 a lesson can find"), std::string::npos) << err.str();
    }
  }
  // 32767 records are the count's and 32766 students'.
  EXPECT_EQ(test::readFile(folder / "BIG").size(), 32767u * STUDENT_RECORD_LENGTH);  // the file that fits stays
}

}  // namespace
}  // namespace ks::setup
