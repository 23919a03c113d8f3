/*
 * Checks the record that one program hands to the next as a line of text. registeredLesson and
 * LINE are the same record as a structure and as bytes, so each test can write one and compare it
 * with the other, or damage LINE and look for the error number. The fixture gives every test its
 * own drive A.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"
#include "shared/handover_record.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

HandoverRecord registeredLesson() {
  HandoverRecord record;
  record.lessonPath = "B:ABC     .CBT";
  record.recordFileName = "B:CLASS1";
  record.studentRecordNumber = 4;
  record.studentNumber = 1003;
  record.foregroundColour = 7;
  record.backgroundColour = 0;
  record.borderColour = 0;
  record.screenColumns = 80;
  record.registrationRequired = 1;
  record.driveCount = 2;
  record.musicEnabled = 1;
  record.colourBurst = 1;
  record.horizontalSync = 44;
  record.verticalSync = 28;
  record.messageColumn = 22;
  record.activeDisplay = 1;
  record.displaysInstalled = 3;
  return record;
}

// Must stay in step with registeredLesson: seventeen fields in file order, the two names in
// quotes, the numbers bare.
const std::string LINE = "\"B:ABC     .CBT\",\"B:CLASS1\",4,1003,7,0,0,80,1,2,1,1,44,28,22,1,3\r\n";

class HandoverFile : public ::testing::Test {
 protected:
  test::TempFolder home;
  Dos dos{{{'A', home / "A"}}, 'A'};
  void SetUp() override { std::filesystem::create_directories(home / "A"); }
  // The file is made under a lower-case name and opened through HANDOVER_FILE, so each use also
  // relies on names matching whatever their case.
  HandoverRecord readBytes(std::string_view bytes) {
    test::writeFile(home / "A" / "vars2", bytes);
    return readHandoverFile(dos, HANDOVER_FILE);
  }
};

TEST_F(HandoverFile, WrittenAsOneLineOfSeventeenFields) {
  writeHandoverFile(dos, HANDOVER_FILE, registeredLesson());
  EXPECT_EQ(test::readFile(home / "A" / "VARS2"), LINE + "\x1A");
  EXPECT_EQ(readHandoverFile(dos, "A:VARS2"), registeredLesson());
}

TEST_F(HandoverFile, LineEndsSeparateFieldsLikeCommas) {
  EXPECT_EQ(readBytes("\"B:ABC     .CBT\",\"B:CLASS1\"\r\n4,1003,7,0,0,80,1,2,1,1,44,28,22,1,3\r\n\x1A"), registeredLesson());
  // Here every field has its own line, with a bare line feed, and the last one ends with the file:
  // neither a line end nor 1Ah is needed after it.
  EXPECT_EQ(readBytes("\"B:ABC     .CBT\"\n\"B:CLASS1\"\n4\n1003\n7\n0\n0\n80\n1\n2\n1\n1\n44\n28\n22\n1\n3"), registeredLesson());
}

TEST_F(HandoverFile, StudentNumbersComeBackExactly) {
  // 9999999999999999 is above 2^53, where doubles lie 2 apart, so the number held and expected
  // back is 10000000000000000.
  for (double number : {0.0, 1003.5, 123456789012.0, 9999999999999999.0, 0.1, -42.25}) {
    HandoverRecord record = registeredLesson();
    record.studentNumber = number;
    writeHandoverFile(dos, HANDOVER_FILE, record);
    EXPECT_EQ(readHandoverFile(dos, HANDOVER_FILE).studentNumber, number);
  }
}

TEST_F(HandoverFile, TooFewFieldsRaise62) {
  // Cut after each field: every shorter record is input past end.
  std::string line = LINE.substr(0, LINE.size() - 2);
  // The line end was cut off above, and neither name contains a comma, so the sixteen commas give
  // records of one to sixteen fields.
  for (std::size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', comma + 1))
    EXPECT_EQ(test::errorOf([&] { readBytes(line.substr(0, comma) + "\r\n\x1A"); }), ERR_INPUT_PAST_END) << comma;
}

TEST_F(HandoverFile, AValueOutsideItsRangeRaises5) {
  // The 200 stands in the fifteenth place, the message column, where LINE has 22.
  EXPECT_EQ(test::errorOf([&] { readBytes("\"B:ABC     .CBT\",\"B:CLASS1\",4,1003,7,0,0,80,1,2,1,1,44,28,200,1,3\r\n"); }),
            ERR_ILLEGAL_FUNCTION_CALL);
}

TEST_F(HandoverFile, MissingFileIs53) {
  EXPECT_EQ(test::errorOf([&] { readHandoverFile(dos, HANDOVER_FILE); }), ERR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace ks
