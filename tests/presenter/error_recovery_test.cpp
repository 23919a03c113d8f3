// What the student sees when something is wrong that no prompt can put right: the error screen
// with its code and location, and the end of the program with run state 0.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/dos/mbf.h"
#include "presenter/records/general_error_handler.h"
#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {
namespace {

// Fifteen numbers that follow the two names in a good vars2 line. The thirteenth, 22, is the one
// the "too large" case swaps for 99999.
constexpr const char* GOOD_VARS2_TAIL = "1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n";

// One damaged start-up file and the screen it leads to. code and location are compared as the text
// printed on row 3, and column tells how far start-up got: 3 while the files can't be read, 22
// once vars2 is good and its lesson name is what fails.
struct BadProgramFile {
  const char* name;
  std::string vars2;
  std::string videoTable;  // empty: the good one
  int code;
  int location;
  int column;  // where the error screen stands
};

TEST(ErrorRecovery, BadProgramFilesEndOnTheErrorScreen) {
  const std::string lesson = "\"B:ABC     .CBT\",\"A:STUDENTS\",";
  const BadProgramFile cases[] = {
      {"vars2 too short", "\"B:ABC     .CBT\",\"A:X\",1\r\n", "", ERR_INPUT_PAST_END, 110, 3},
      {"ks.vid too short", lesson + GOOD_VARS2_TAIL, "1,2,3\r\n", ERR_INPUT_PAST_END, 110, 3},
      {"a number too large", lesson + "1,0,7,0,0,80,0,2,1,1,44,28,99999,1,3\r\n", "", 6, 110, 3},
      {"a lesson name DOS refuses", "\"B:A*C     .CBT\",\"A:STUDENTS\"," + std::string(GOOD_VARS2_TAIL), "",
       ERR_BAD_FILE_NAME, 130, 22},
  };
  for (const BadProgramFile& c : cases) {
    SCOPED_TRACE(c.name);
    PresenterMachine m;
    m.prepare("width 40\n" + std::string(ONE_FRAME));
    // Written after prepare(), so the case's text is what the program reads.
    writeFile(m.pc().dos.resolve("A:vars2"), c.vars2);
    if (!c.videoTable.empty()) writeFile(m.pc().dos.resolve("A:ks.vid"), c.videoTable);
    // Starting from 2 makes the 0 checked at the end a change the program itself has made.
    m.pc().bios.setRunState(2);
    ASSERT_TRUE(m.run("").waitingForKey) << m.screenText();
    EXPECT_EQ(m.from(1, c.column), " There has been an error that") << m.screenText();
    const std::string code = std::to_string(c.code), location = std::to_string(c.location);
    EXPECT_EQ(m.from(3, c.column), " Kestrune error number " + code + "   " + location);
    EXPECT_EQ(m.from(20, c.column), "Press " + std::string(ENTER_PICTURE) + " to continue.");

    // run() starts the program afresh, so the same error comes up again and this time its prompt
    // is answered.
    const Ending ending = m.run("x{Enter}");
    EXPECT_EQ(ending.status, 1);
    EXPECT_FALSE(ending.started);
    EXPECT_EQ(m.runState(), 0);
  }
}

// A hand-over record with a value no front end writes stops the presenter at start-up, before
// the lesson: the error screen in 7 on 0 with code 5, and the registered student's record as it
// was.
TEST(ErrorRecovery, HandoverValuesOutOfRangeStopAtStartUpWithNothingRecorded) {
  using Field = int HandoverRecord::*;
  // Each case spoils one field of an otherwise good record. The message column is tried on both
  // sides of its range, 1 and 81. Student record 0 is refused here because the course is
  // registered; the next test starts a lesson with 0 where registration isn't switched on.
  const std::tuple<const char*, Field, int> cases[] = {
      {"foreground 99", &HandoverRecord::foregroundColour, 99},
      {"foreground -1", &HandoverRecord::foregroundColour, -1},
      {"background 8", &HandoverRecord::backgroundColour, 8},
      {"border 16", &HandoverRecord::borderColour, 16},
      {"message column 200", &HandoverRecord::messageColumn, 200},
      {"message column 81", &HandoverRecord::messageColumn, 81},
      {"message column 1", &HandoverRecord::messageColumn, 1},
      {"screen columns 60", &HandoverRecord::screenColumns, 60},
      {"registration 2", &HandoverRecord::registrationRequired, 2},
      {"music 7", &HandoverRecord::musicEnabled, 7},
      {"colour burst 0", &HandoverRecord::colourBurst, 0},
      {"horizontal sync 256", &HandoverRecord::horizontalSync, 256},
      {"vertical sync -1", &HandoverRecord::verticalSync, -1},
      {"displays installed 4", &HandoverRecord::displaysInstalled, 4},
      {"student record 0", &HandoverRecord::studentRecordNumber, 0},
  };
  // Packs a number into the eight bytes of a Microsoft Binary Format double, as a string that can
  // be joined to the text fields of the class file.
  const auto mbf = [](double value) {
    const auto bytes = toMbfDouble(value);
    return std::string(bytes.begin(), bytes.end());
  };
  // One student, 1003, in record 2.
  const std::string classFile = mbf(1) + std::string(64, ' ') + mbf(1003) + "01-01-1986" + std::string(62, ' ');
  for (const auto& [name, field, value] : cases) {
    SCOPED_TRACE(name);
    HandoverRecord record = monoHandover();
    record.recordFileName = "A:CLASS1";
    record.registrationRequired = 1;
    record.studentRecordNumber = 2;
    record.studentNumber = 1003;
    // Must come after the good values above, or the registration and student record cases would be
    // overwritten by 1 and 2.
    record.*field = value;
    PresenterMachine m("", record);
    m.prepare("frame question\n1|Say yes\n16|yes\n29|Right.\neof\n");
    writeFile(m.drive('B') / "CLASS1", classFile);
    m.pc().bios.setRunState(2);
    // The keys that would answer the question and leave the lesson: the first Enter ends the
    // program at the error screen.
    const Ending ending = m.run("yes{Enter}{Enter}{Enter}");
    // Column 3 is expected in every case, even where the record's message column is good: a
    // refused record doesn't place the screen.
    EXPECT_EQ(m.from(1, 3), " There has been an error that") << m.screenText();
    EXPECT_EQ(m.from(3, 3), " Kestrune error number 5   110");
    // The text starts with a blank in column 3, so column 4 is its first letter.
    EXPECT_EQ(m.attribute(1, 4), NORMAL);
    EXPECT_EQ(ending.status, 1);
    EXPECT_FALSE(ending.started);
    EXPECT_EQ(m.runState(), 0);
    // Compared byte for byte, so an answer or score stored for student 1003 would show.
    EXPECT_EQ(readFile(m.drive('B') / "CLASS1"), classFile);
  }
}

// The values at the edges of their ranges, and an active display past 2 (the colour adapter,
// not centred), start the lesson.
TEST(ErrorRecovery, HandoverValuesAtTheEdgesOfTheirRangesAreKept) {
  using Field = int HandoverRecord::*;
  const std::tuple<Field, int> cases[] = {
      {&HandoverRecord::foregroundColour, 15}, {&HandoverRecord::borderColour, 15}, {&HandoverRecord::backgroundColour, 7},
      {&HandoverRecord::messageColumn, 2},     {&HandoverRecord::messageColumn, 80}, {&HandoverRecord::horizontalSync, 255},
      {&HandoverRecord::verticalSync, 0},      {&HandoverRecord::activeDisplay, 3},  {&HandoverRecord::studentRecordNumber, 0},
  };
  for (const auto& [field, value] : cases) {
    HandoverRecord record = monoHandover();
    record.*field = value;
    // The display case moves the message column too, so that both fields describe the same
    // uncentred screen. The other cases change a single field.
    if (record.activeDisplay == 3) record.messageColumn = 3;
    PresenterMachine m("", record);
    m.prepare(ONE_FRAME);
    m.run("");
    EXPECT_NE(m.screenText().find("Hello"), std::string::npos) << value << "\n" << m.screenText();
  }
}

TEST(ErrorRecovery, TheErrorScreenHasSixLinesAtTheMessageColumn) {
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  Presenter& p = m.startedUp();
  // The handler is called directly here, so the place of the error is set by hand; it is printed
  // as 210, after code 72.
  p.errors.location = Location::LoadFrame;
  // Leaves nothing from start-up on the screen that could pass for the handler's text or spoil the
  // blank check at column 21.
  m.pc().console.clearScreen();
  ASSERT_TRUE(m.call("", [&] { generalErrorHandler(p, ERR_DISK_MEDIA); }).waitingForKey);
  const std::string expected[] = {
      " There has been an error that      ", " I can't fix.                      ",
      " Kestrune error number 72   210    ", " Find it in the manual's error list",
      " to see what the problem is, then  ", " restart the Kestrune program.",
  };
  for (int row = 1; row <= 6; ++row) {
    const std::string& line = expected[row - 1];
    // Reads exactly as many cells as the line has, so the blanks that pad the first five lines to
    // 35 characters are checked too.
    EXPECT_EQ(m.machine().text(row, 22, static_cast<int>(line.size())), line) << row;
    // A blank just left of the block shows that it starts at column 22 and no earlier.
    EXPECT_EQ(m.machine().text(row, 21, 1), " ") << row;
  }
  EXPECT_EQ(m.from(20, 22), "Press " + std::string(ENTER_PICTURE) + " to continue.");
}

TEST(ErrorRecovery, AChainedProgramThatCannotStartEndsTheChain) {
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  writeFile(m.drive('B') / "CBTCHAIN.CAI", "chain");
  Presenter& p = m.startedUp();
  // This flag together with the error code selects the chain message; the next test passes the
  // same code without it and gets the ordinary screen.
  p.chain.chainStartUnderway = true;
  // Names the drive holding CBTCHAIN.CAI, which the handler deletes so that the chain ends here.
  p.chain.chainDrive = "B:";
  const Ending ending = m.call("{Enter}", [&] { generalErrorHandler(p, ERR_RETURN_WITHOUT_CALL); });
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(m.from(1, 2), "Kestrune cannot start the next course");
  EXPECT_EQ(m.from(2, 3), "program.  I can't continue.");
  EXPECT_FALSE(std::filesystem::exists(m.drive('B') / "CBTCHAIN.CAI"));
  EXPECT_EQ(m.runState(), 0);
}

TEST(ErrorRecovery, ErrorThreeWithoutAChainStartIsAnOrdinaryError) {
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  Presenter& p = m.startedUp();
  ASSERT_TRUE(m.call("", [&] { generalErrorHandler(p, ERR_RETURN_WITHOUT_CALL); }).waitingForKey);
  EXPECT_EQ(m.from(1, 22), " There has been an error that");
}

TEST(ErrorRecovery, AFrontEndThatIsMissingIsAskedForAndEscEndsTheProgram) {
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  // Removed after prepare(), so the lesson runs normally and the loss is noticed when the program
  // hands over at its end.
  std::filesystem::remove(m.drive('A') / "KSMENU.EXE");
  // Enter at the frame, then at the summary.
  ASSERT_TRUE(m.run("{Enter}{Enter}").waitingForKey);
  EXPECT_EQ(m.from(6, 22), "Kestrune program.");
  // The run state is already 3 while the prompt waits, and Esc below leaves it so.
  EXPECT_EQ(m.runState(), 3);

  writeFile(m.drive('C') / "KSMENU.EXE", "front end");
  // A new run through the same lesson; c answers the prompt with the drive that now has the front
  // end.
  const Ending found = m.run("{Enter}{Enter}c");
  ASSERT_TRUE(found.started);
  // The started path lies in the host directory that stands for drive C.
  EXPECT_EQ(found.started->parent_path().filename(), "C");

  // Drive A still lacks the file, so the prompt returns although C has a copy. Esc ends with
  // status 0, where the error screens end with 1, and row 6 is wiped.
  const Ending ended = m.run("{Enter}{Enter}{Esc}");
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(m.row(6), "");
  EXPECT_EQ(m.runState(), 3);
}

}  // namespace
}  // namespace ks::test
