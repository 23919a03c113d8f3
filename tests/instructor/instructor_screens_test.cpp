// The pieces of the screens layer the instructor's programs add: the packed label line, a typed
// line that Esc gives up, and the retry prompt of a failed file operation.
#include <gtest/gtest.h>

#include <string>

#include "instructor/common/instructor_program.h"
#include "platform/backends/headless/headless_pc.h"
#include "screens/keys.h"
#include "screens/number_input.h"
#include "screens/prompts.h"
#include "screens/screen_characters.h"
#include "screens/screen_writing.h"
#include "platform/dos/dos.h"
#include "platform/error.h"
#include "tests/instructor/support/instructor_machine.h"

namespace ks {
namespace {

// Checks how the instructor's screen routines draw and answer, by running each one on a headless
// machine and reading back its rows, its return value and the beeps it made. A test queues its
// keys first, calls the routine, which takes them in order, and then compares rows counted from 1.
// A routine that wants a key after the queue is empty throws ScriptExhausted, and the screen stays
// as it was for reading. Most tests use one Scene throughout, so a second call starts from the
// screen, settings and tone count the first one left.
struct Scene {
  HeadlessPc machine;
  Screens screens{machine.pc()};
  // The key line is turned off and the screen cleared, so that text found on a row comes from the
  // routine under test.
  Scene() {
    machine.pc().console.setKeyLine(false);
    clearScreen(screens);
  }
};

TEST(InstructorScreens, PackedLabelsStandOneBlankApartAndSideBySideAt40) {
  Scene s;
  s.screens.prompt.fkeyLabels[0] = "Number";
  s.screens.prompt.fkeyLabels[1] = "Date";
  s.screens.prompt.fkeyLabels[9] = "Quit";
  // Label n belongs to key n+1, so index 9 shows as F10. The empty labels between take no room,
  // not even a blank.
  functionKeyLine(s.screens, LabelSpacing::Packed);
  EXPECT_EQ(s.machine.rowTrimmed(25), "F1Number F2Date F10Quit");
  // Drawing the line empties the labels, which is why they are set again before the second call.
  EXPECT_TRUE(s.screens.prompt.fkeyLabels[0].empty());

  // At 40 columns the blank between labels goes: "F1Number" is followed at once by "F2Date".
  s.screens.settings.activeDisplay = 2;
  s.machine.pc().console.setWidth(40);
  s.screens.prompt.fkeyLabels[0] = "Number";
  s.screens.prompt.fkeyLabels[1] = "Date";
  functionKeyLine(s.screens, LabelSpacing::Packed);
  EXPECT_EQ(s.machine.rowTrimmed(25), "F1NumberF2Date");
}

TEST(InstructorScreens, TypedLineKeepsToItsLengthAndEscGivesItUp) {
  Scene s;
  // With a limit of 4 the line stops at ABCD, and E, F and G are dropped. Backspace then takes
  // away the D and Z fills its place, giving ABCZ. Had the extra letters been kept, the backspace
  // would have removed the G instead.
  s.machine.keys("ABCDEFG{Bksp}Z{Enter}");
  s.machine.pc().console.locate(5, 10);
  EXPECT_EQ(typeLine(s.screens, 4), std::optional<std::string>("ABCZ"));
  // Typing began at column 10, hence nine blanks before the text.
  EXPECT_EQ(s.machine.rowTrimmed(5), "         ABCZ");

  s.machine.keys("XY{Esc}");
  s.machine.pc().console.locate(6, 1);
  // Giving up yields nullopt, which a caller can tell from an empty line, and XY is wiped from the
  // row.
  EXPECT_EQ(typeLine(s.screens, 8), std::nullopt);
  EXPECT_EQ(s.machine.rowTrimmed(6), "");
}

TEST(InstructorScreens, RetryPromptNamesTheTroubleAndWaitsForEnterOrEsc) {
  Scene s;
  // The x is no answer to the prompt: it beeps and the prompt waits on until Enter.
  s.machine.keys("x{Enter}");
  EXPECT_TRUE(retryPrompt(s.screens, "write the report", ERR_DISK_FULL));
  EXPECT_NE(s.machine.rowTrimmed(4).find("I could not write the report."), std::string::npos);
  EXPECT_NE(s.machine.rowTrimmed(6).find("error number 61"), std::string::npos);
  EXPECT_EQ(s.machine.tones().size(), 1u);  // the x beeped

  s.machine.keys("{Esc}");
  EXPECT_FALSE(retryPrompt(s.screens, "read the file", ERR_FILE_NOT_FOUND));
}

TEST(InstructorScreens, WriteRetryOnAWriteProtectedDisketteOffersEsc) {
  Scene s;
  s.machine.keys("{Esc}");
  EXPECT_FALSE(writeRetryPrompt(s.screens, "save", ERR_WRITE_PROTECTED));
  EXPECT_FALSE(s.screens.prompt.escReturns);  // put back as it was
  // The same prompt is asked again in the same scene, now answered with Enter, so both answers are
  // covered.
  s.machine.keys("{Enter}");
  EXPECT_TRUE(writeRetryPrompt(s.screens, "save", ERR_WRITE_PROTECTED));
}

TEST(InstructorScreens, ARecordLockedElsewhereAsksToTryAgainNotToRemoveASticker) {
  // A locked record gives the same prompt for reading and for writing, so each expectation is run
  // with both values.
  for (const bool writing : {true, false}) {
    Scene s;
    int tries = 0;
    s.machine.keys("x{Enter}");
    // The first try throws, the prompt beeps at the x and takes Enter, and the second try returns
    // normally. That makes two tries and a true result.
    EXPECT_TRUE(withRetry(s.screens, "write the record file B:CLASS1", writing, [&] {
      if (++tries == 1) throw RecordLocked("B:CLASS1: record 3 is locked by another program");
    }));
    EXPECT_EQ(tries, 2);
    // The message column counts from 1, so a text there has one blank fewer than the column number
    // before it.
    const std::string at(static_cast<std::size_t>(s.screens.settings.messageColumn - 1), ' ');
    EXPECT_EQ(s.machine.rowTrimmed(2), at + "Student records are in use.");
    EXPECT_EQ(s.machine.rowTrimmed(4), at + "Wait a moment, then try again.");
    EXPECT_EQ(s.machine.rowTrimmed(22), at + "Press " + std::string(ENTER_GLYPH) + " to try again.");
    EXPECT_EQ(s.machine.rowTrimmed(23), at + "Or press " + std::string(ESC_QUOTED) + " to quit.");
    for (int row : {6, 7}) EXPECT_EQ(s.machine.rowTrimmed(row), "");  // no error 70, no "write-protected"
    EXPECT_EQ(s.machine.tones().size(), 1u);  // the x beeped

    // This operation throws at each try, so Esc is what ends the loop, with false.
    s.machine.keys("{Esc}");
    EXPECT_FALSE(withRetry(s.screens, "read the record file B:CLASS1", writing,
                           [] { throw RecordLocked("B:CLASS1: record 0 is locked by another program"); }));
  }
}

TEST(InstructorScreens, PagedTextWrapsLongLinesAndPages) {
  Scene s;
  std::vector<std::string> lines;
  for (int n = 1; n <= 30; ++n) lines.push_back("finding " + std::to_string(n));
  // The first finding wraps into "finding 1", the 70 x's with "and", and "the end". The 30
  // findings therefore fill 32 rows: page 1 holds 3 + 15 = 18 of them, up to finding 16, and page
  // 2 the other 14, on rows 4 to 17.
  lines[0] += " " + std::string(70, 'x') + " and the end";
  s.machine.keys("{PgDn}");
  EXPECT_THROW(pagedText(s.screens, "Findings", lines), ScriptExhausted);
  EXPECT_EQ(s.machine.rowTrimmed(4), "  finding 17");  // the first finding took three rows
  EXPECT_EQ(s.machine.rowTrimmed(17), "  finding 30");
  EXPECT_EQ(s.machine.rowTrimmed(23).substr(0, 24), "  Page 2 of 2: PgUp PgDn");
  // The second call starts afresh, and PgUp leaves it on the first page.
  s.machine.keys("{PgUp}");
  EXPECT_THROW(pagedText(s.screens, "Findings", lines), ScriptExhausted);
  EXPECT_EQ(s.machine.rowTrimmed(4), "  finding 1");
  EXPECT_EQ(s.machine.rowTrimmed(5), "    " + std::string(70, 'x') + " and");
  EXPECT_EQ(s.machine.rowTrimmed(6), "    the end");
}

// The drive question on each display in use, whichever display VARS names: 80 columns, every
// line whole on its own row at the message column, the default drive at the end of the second.
TEST(InstructorScreens, DriveQuestionAtEightyColumnsOnEitherDisplay) {
  struct Case {
    std::string_view vars;
    Adapter inUse;
    std::vector<std::string> rows;  // rows 5 to 8
  };
  const std::string enter = "Press a drive letter, or \x11\xc4\xc4\xd9 for B:";
  // Two VARS texts are each paired with both adapters. The expected rows are the same in all four
  // cases: 21 blanks put the text at column 22, and row 8 stays empty.
  const std::vector<Case> cases = {
      {test::INSTRUCTOR_VARS, Adapter::Mono,
       {std::string(21, ' ') + "Which drive holds the course?", std::string(21, ' ') + enter,
        std::string(21, ' ') + "Or press Esc or F10 for the main menu.", ""}},
      {"2,2,44,28,7,1,1,3,0\r\n\x1a", Adapter::Mono,
       {std::string(21, ' ') + "Which drive holds the course?", std::string(21, ' ') + enter,
        std::string(21, ' ') + "Or press Esc or F10 for the main menu.", ""}},
      {"2,2,44,28,7,1,1,3,0\r\n\x1a", Adapter::Colour,
       {std::string(21, ' ') + "Which drive holds the course?", std::string(21, ' ') + enter,
        std::string(21, ' ') + "Or press Esc or F10 for the main menu.", ""}},
      {test::INSTRUCTOR_VARS, Adapter::Colour,
       {std::string(21, ' ') + "Which drive holds the course?", std::string(21, ' ') + enter,
        std::string(21, ' ') + "Or press Esc or F10 for the main menu.", ""}},
  };
  for (const Case& c : cases) {
    test::InstructorMachine m;
    // VARS is written and the adapter selected before startInstructorScreens runs, so that the
    // start meets both.
    test::writeFile(m.machine.drive('A') / "VARS", c.vars);
    m.machine.pc().console.selectAdapter(c.inUse);
    Screens screens{m.machine.pc()};
    startInstructorScreens(screens);
    // Enter alone takes the default drive, B.
    m.machine.keys("{Enter}");
    EXPECT_EQ(askDrive(screens, 5, "Which drive holds the course?", 'B', "for the main menu"), std::optional<char>('B'));
    std::vector<std::string> rows;
    for (int r = 5; r <= 8; ++r) rows.push_back(m.row(r));
    EXPECT_EQ(rows, c.rows) << c.vars << (c.inUse == Adapter::Colour ? " colour" : " monochrome");
    EXPECT_EQ(m.machine.pc().console.width(), 80);
  }
}

}  // namespace
}  // namespace ks
