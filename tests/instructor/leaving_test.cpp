// Leaving the instructor's programs, one rule for all three: Esc or F10 on a program's list goes
// back to its drive question, and Esc or F10 there to KSMENU's main menu (run state 2); a key
// the drive question does not take beeps.
#include <gtest/gtest.h>

#include "instructor/author/author.h"
#include "instructor/preparer/preparer.h"
#include "instructor/reporter/reporter.h"
#include "lesson/lesson_compiler.h"
#include "tests/instructor/support/instructor_machine.h"

namespace ks {
namespace {

struct Program {
  std::string_view name;
  int (*run)(Pc&);
  std::string_view toList;         // from the start to the program's list
  std::string_view driveQuestion;  // what the first drive question asks
};

const Program PROGRAMS[] = {
    {"Reporter", runReporter, "{Enter}{Enter}", "Which drive holds the course?"},
    {"Author", runAuthor, "{Enter}{Enter}", "Which drive holds the course?"},
    {"Preparer", runPreparer, "B{Enter}", "Which drive holds the lesson sources?"},
};

// A course on drive B that each program has something of: a registered lesson with its record
// file and its source.
struct Course : test::InstructorMachine {
  Course() {
    constexpr std::string_view SOURCE = "register CLASS\nframe text\n 1|Hi\neof\n";
    lesson::compileToDrive(SOURCE, machine.drive('B'), "ONE");
    test::writeFile(b("ONE.LES"), SOURCE);
    test::writeFile(b("CLASS"), test::recordFileBytes(0, {}));
  }
};

TEST(LeavingTheInstructorsPrograms, EscOrF10GoesBackToTheDriveQuestionThenToTheMainMenu) {
  for (const Program& program : PROGRAMS) {
    for (const std::string_view fromList : {"{Esc}", "{F10}"}) {
      for (const std::string_view fromDrive : {"{Esc}", "{F10}"}) {
        SCOPED_TRACE(std::string(program.name) + " " + std::string(fromList) + std::string(fromDrive));
        Course list;
        ASSERT_TRUE(list.run(program.run, program.toList).waitingForKey);
        EXPECT_FALSE(list.shows(program.driveQuestion)) << list.screen();  // on the list
        const std::size_t beeps = list.machine.tones().size();

        Course drive;
        const test::Ending atDrive = drive.run(program.run, std::string(program.toList) + std::string(fromList) + "7{F9}");
        EXPECT_TRUE(atDrive.waitingForKey);
        EXPECT_TRUE(drive.shows(program.driveQuestion)) << drive.screen();
        EXPECT_TRUE(drive.shows("Or press Esc or F10 for the main menu."));
        EXPECT_EQ(drive.machine.tones().size(), beeps + 2);  // the digit and F9 beeped

        Course menu;
        const test::Ending left = menu.run(program.run, std::string(program.toList) + std::string(fromList) + std::string(fromDrive));
        ASSERT_TRUE(left.started) << menu.screen();
        EXPECT_EQ(left.started->filename(), "KSMENU.EXE");
        EXPECT_EQ(menu.machine.pc().bios.runState(), 2);
      }
    }
  }
}

}  // namespace
}  // namespace ks
