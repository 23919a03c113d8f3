// The Preparer's check: each kind of finding on a small source made to show it, and none on
// a lesson that is sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lesson/lesson_preparation.h"
#include "platform/backends/headless/headless_pc.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

// Runs the lesson check over small sources held in a table, over the sample course, and over files
// placed on a simulated drive B. A table row passes when the findings agree with its Expected
// entries in number, order, kind, source line and part of the text. The check helper demands a
// source that compiles, so the test with arbitrary bytes calls checkSource itself. Where the exact
// wording matters, findings are joined by listed and compared as one string.
struct Expected {
  FindingKind kind;
  int line;
  const char* words;  // part of the finding's text
};

// One row of the table. The findings are in the order the check must report them, and an empty
// list demands that the check stays silent.
struct CheckCase {
  const char* what;
  std::string source;
  std::vector<Expected> findings;
};

// Puts one finding on each line, both for failure messages and for comparing a whole report at
// once.
std::string listed(const std::vector<LessonFinding>& findings) {
  std::string text;
  for (const LessonFinding& f : findings) text += findingLine(f) + "\n";
  return text;
}

// GoogleTest builds a new fixture for each test, so files written to drive B in one test are not
// there in the next.
class LessonCheck : public testing::Test {
 protected:
  HeadlessPc machine;
  // Checks the source as a lesson called LESSON against drive B. That name matters to the demo
  // file, which is looked for as LESSON.DMO.
  std::vector<LessonFinding> check(const std::string& source) {
    const PreparedLesson checked = checkSource(source, "LESSON", machine.pc().dos, 'B');
    // The message dereferences sourceError, which is possible because GoogleTest evaluates it just
    // when the expectation fails, and then the error is present.
    EXPECT_FALSE(checked.sourceError) << *checked.sourceError;
    return checked.findings;
  }
};

TEST_F(LessonCheck, FindsEachKindAtItsSourceLine) {
  // Line numbers follow the block layout: a block starting at 24, 32 or 46 has its Advanced line
  // at +2, its branch at +3 and its finish line at +4. So 27, 35 and 49 are branches, while 50 is
  // the finish line of the block at 46. Labels are compared in lower case without blanks, so
  // "Somewhere Else" is reported as "somewhereelse" and "One" repeats "one". A return is reported
  // when a frame can run into it in order, even if a jump reaches it too.
  const std::vector<CheckCase> cases = {
      {"sound", "label a\nframe text\n 1|Hi\n25|b\ngen\nlabel b\nframe question\n 1|Q\n16|yes\neof\n", {}},
      {"missing branch label", "frame text\n 1|Hi\n25|nowhere\neof\n",
       {{FindingKind::MissingLabel, 3, "branches to \"nowhere\""}}},
      {"missing feedback label, first label-field characters only",
       "label a\nframe question\n 1|Q\n16|x\n27|a\n49|Somewhere Else\neof\n",
       {{FindingKind::MissingLabel, 6, "\"somewhereelse\""}}},
      {"typed-goto hint", "label a\nframe question\n 1|Q\n16|x\n97|Type GO TO LABEL Review.\n98|or goto a\neof\n",
       {{FindingKind::MissingLabel, 5, "goto \"review\""}}},
      {"special targets need no label",
       "frame text\n 1|Hi\n25|!\ngen\nframe question\n 1|Q\n16|x\n27|end\n35|end\n41|help\n49|again\ngen\n"
       "label again\nframe text\n 1|Look again\n25|return\neof\n",
       {}},
      {"duplicate label", "label one\nframe text\n 1|A\ngen\nlabel One\nframe text\n 1|B\neof\n",
       {{FindingKind::DuplicateLabel, 5, "\"one\" is defined again"}}},
      {"unreachable after a branch", "label a\nframe text\n 1|A\n25|c\ngen\nframe text\n 1|B\ngen\nlabel c\nframe text\n 1|C\neof\n",
       {{FindingKind::UnreachableFrame, 6, "text frame"}}},
      {"reached through a feedback branch",
       "frame question\n 1|Q\n16|x\n27|c\ngen\nframe text\n 1|B\n25|end\ngen\nframe text\n 1|never\ngen\nlabel c\nframe text\n 1|C\neof\n",
       {{FindingKind::UnreachableFrame, 10, "text frame"}}},
      {"no right answers", "frame question\n 1|Q\n16| x\ngen\nframe truefalse\n 1|T\ngen\nframe matching\n 1|M\neof\n",
       {{FindingKind::NoRightAnswer, 1, "question frame"},
        {FindingKind::NoRightAnswer, 5, "line 16 nor line 19"},
        {FindingKind::NoRightAnswer, 8, "matching frame"}}},
      {"false is a key", "frame truefalse\n 1|T\n19|f\neof\n", {}},
      {"line wider than the screen", "width 100\nframe text\n 1|" + std::string(80, 'x') + "\n 2|" + std::string(79, 'y') + "\neof\n",
       {{FindingKind::LineTooLong, 3, "80 characters long; the screen row holds 79"}}},
      // Up to 41 wide a lesson is shown at 40 columns, where a record's 39 characters just fit
      // from column 2; from 42 on at 80 columns.
      {"lines as wide as the 40-column row", "width 41\nframe text\n 1|" + std::string(39, 'x') + "\n24|" +
       std::string(39, 'y') + "\neof\n", {}},
      {"a 42-wide lesson is shown at 80 columns", "width 42\nframe text\n 1|" + std::string(40, 'x') + "\neof\n", {}},
      {"unknown Advanced line", "frame question\n 1|Q\n16|x\n26|X:THING\neof\n",
       {{FindingKind::UnknownAdvanced, 4, "\"X:THING\""}}},
      {"unusable header", "frame text\n 1|A\ngen\ngen\neof\n",
       {{FindingKind::Unusable, 4, "frame header was expected"}}},
      {"unusable label field", "label-field 127\nlabel-count 1\nframe text\n 1|A\neof\n",
       {{FindingKind::Unusable, 0, "label field is 127 characters wide"}}},
      {"the label on the finish line of a wrong-answer block, and the return frame it falls into",
       "frame matching\n 1|M\n16|a\n22|1\n27|ending\n46|q1\n50|ending\ngen\n"
       "label back\nframe text\n 1|Back\n25|return\ngen\nlabel ending\nframe text\n 1|End\neof\n",
       {{FindingKind::MisplacedLabel, 7, "Line 50 is the finish line of the wrong-answer block (lines 46-53)"},
        {FindingKind::ReturnWithoutJump, 12, "in order from the matching frame at line 1"}}},
      {"labels on the other lines of a block",
       "label b\nframe question\n 1|Q\n16|x\n24|b\n25|B\n26|b\n27|end\n28|b\n35|end\ngen\nframe text\n 1|B\n26|b\neof\n",
       {{FindingKind::MisplacedLabel, 5, "highlight line of the right-answer block"},
        {FindingKind::MisplacedLabel, 6, "music line"},
        {FindingKind::MisplacedLabel, 7, "Advanced line"},
        {FindingKind::MisplacedLabel, 9, "finish line"},
        {FindingKind::MisplacedLabel, 14, "a text frame's branch line is 25"}}},
      {"a return with no jump before it", "frame text\n 1|A\n25|return\ngen\nframe text\n 1|B\neof\n",
       {{FindingKind::ReturnWithoutJump, 3, "text frame goes back"}}},
      {"a return that only jumps reach, the question's every way on leading elsewhere",
       "label q\nframe question\n 1|Q\n16|x\n27|end\n35|end\n54|y\n62|help\ngen\n"
       "label help\nframe text\n 1|Help\n25|!return\neof\n",
       {}},
      {"a return the final block falls into",
       "frame question\n 1|Q\n16|x\n27|end\n41|y\n49|help\ngen\nlabel help\nframe text\n 1|Help\n25|return\neof\n",
       {{FindingKind::ReturnWithoutJump, 11, "question frame at line 1"}}},
      {"a branch its block's finish line keeps from being taken",
       "frame truefalse\n 1|T\n16|t\n27|help\n28|x\n49|end\ngen\nlabel help\nframe text\n 1|Help\n25|return\neof\n",
       {{FindingKind::ReturnWithoutJump, 11, "true/false frame at line 1"}}},
      {"a return after a return",
       "frame question\n 1|Q\n16|x\n27|end\n35|end\n41|y\n49|help\ngen\n"
       "label help\nframe text\n 1|Help\n25|back\ngen\nlabel back\nframe text\n 1|Back\n25|return\neof\n",
       {}},
      {"a label behind end", "label end\nframe text\n 1|A\n25|later\ngen\nlabel later\nframe text\n 1|B\neof\n",
       {{FindingKind::MissingLabel, 4, "after the label \"end\""}}},
  };
  for (const CheckCase& c : cases) {
    const std::vector<LessonFinding> findings = check(c.source);
    const std::string all = listed(findings);
    // The sizes must agree before the loop indexes both lists. A mismatch ends the test here, so
    // the rows after it are not run.
    ASSERT_EQ(findings.size(), c.findings.size()) << c.what << "\n" << all;
    for (std::size_t i = 0; i < findings.size(); ++i) {
      EXPECT_EQ(findings[i].kind, c.findings[i].kind) << c.what << "\n" << all;
      EXPECT_EQ(findings[i].sourceLine, c.findings[i].line) << c.what << "\n" << all;
      // Searching for a part of the text leaves the rest of the wording free to change.
      EXPECT_NE(findings[i].text.find(c.findings[i].words), std::string::npos) << c.what << "\n" << all;
    }
  }
}

// The sample course as it is shipped: the check finds no error in it, and would have found the
// label of the matching frame's wrong answer one line too low.
TEST_F(LessonCheck, TheSampleCourseHasNoErrors) {
  for (const char* name : {"nightsky", "themoon"}) {
    const std::string source = test::readFile(std::filesystem::path(KS_SOURCE_DIR) / "courses" / (std::string(name) + ".lesson"));
    // Findings without the error flag are let through, because the sample course is held to having
    // no errors, not to having no remarks.
    for (const LessonFinding& finding : check(source)) EXPECT_FALSE(finding.error) << name << ": " << findingLine(finding);
  }
  std::string moved = test::readFile(std::filesystem::path(KS_SOURCE_DIR) / "courses" / "nightsky.lesson");
  // The line breaks at both ends make the match a whole source line, so a longer label or another
  // line number cannot be taken for it.
  const std::size_t branch = moved.find("\n 49|ending\n");
  // Without this stop, a reworded course would hand npos to replace, which throws and hides the
  // real cause.
  ASSERT_NE(branch, std::string::npos);
  // Exchanges the four characters "\n 49" for "\n 50". The length and the number of line breaks
  // stay the same, so the expected line numbers still fit the shipped course.
  moved.replace(branch, 4, "\n 50");
  std::string errors;
  // Each error is cut to 40 characters, enough for the line number and the start of the sentence,
  // so the details behind it are not fixed here.
  for (const LessonFinding& finding : check(moved))
    if (finding.error) errors += findingLine(finding).substr(0, 40) + "\n";
  // One moved label gives two errors: the label stands on a finish line, and since the wrong
  // answer no longer branches, the lesson runs on in order into a frame that returns.
  EXPECT_EQ(errors, "line 109: Line 50 is the finish line of \nline 127: The text frame goes back with \n");
}

TEST_F(LessonCheck, FilesTheLessonNamesMustBeOnTheCourseDrive) {
  const char* source =
      "register CLASS\n"
      "frame question\n 1|Q\n16|x\n"
      "26|G:SCENES\n"  // line 5
      "34|V:CLIP\n"    // line 6
      "48|b:NEXT\n"    // line 7
      "27|demo\n"      // line 8
      "eof\n";
  // Drive B is still empty, so each of the five names must be reported, in source order.
  std::vector<LessonFinding> findings = check(source);
  EXPECT_EQ(listed(findings),
            "line 1: The lesson is registered, but its record file \"CLASS\" is not on drive B: it runs without "
            "asking for a student number.\n"
            "line 5: The Advanced line names the graphics control file \"SCENES.KSG\", which is not on drive B.\n"
            "line 6: The Advanced line names the video command file \"CLIP.KSV\", which is not on drive B.\n"
            "line 7: The Advanced line names the course program \"NEXT.EXE\", which is not on drive B.\n"
            "line 8: The lesson goes to \"demo\", but the demo file LESSON.DMO is not on drive B.\n");

  test::writeFile(machine.drive('B') / "CLASS", "x");
  // Now that the control file exists, its pictures are looked up too. SKY is missing; moon.pic is
  // found as MOON.PIC whatever the case; DLATER stands after the E and must not be reported.
  test::writeFile(machine.drive('B') / "SCENES.KSG", "* two pictures\r\nRM\r\nD    SKY\r\nd moon.pic\r\nE\r\nDLATER\r\n");
  test::writeFile(machine.drive('B') / "MOON.PIC", "x");
  test::writeFile(machine.drive('B') / "CLIP.KSV", "x");
  test::writeFile(machine.drive('B') / "NEXT.EXE", "x");
  test::writeFile(machine.drive('B') / "LESSON.DMO", "x");
  findings = check(source);
  // The line number is that of the Advanced line in the lesson, not of the line inside SCENES.KSG.
  EXPECT_EQ(listed(findings), "line 5: SCENES.KSG shows the picture \"SKY\", which is not on drive B.\n");
}

TEST_F(LessonCheck, AnyBytesGiveAMessageWithTheLineOrFindings) {
  const std::vector<std::string> sources = {std::string("frame text\n 1|\xff\xfe\n"), "\x1a\x00\x01", "frame bogus\n",
                                            "99999|x\n", std::string(300, '|'), "label\n", "width -5\nframe text\n 1|a\n"};
  for (const std::string& source : sources) {
    // Either outcome is accepted, a source error or a list of findings. The helper check would
    // count the first as a failure.
    const PreparedLesson checked = checkSource(source, "X", machine.pc().dos, 'B');
    if (checked.sourceError) {
      // A message must point to a real line, and lines start at 1.
      EXPECT_GT(checked.errorLine, 0) << *checked.sourceError;
    }
  }
}

}  // namespace
}  // namespace ks
