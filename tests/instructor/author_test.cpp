// The Author as the instructor uses it: a lesson opened from its source or from the lesson
// itself, its frames listed, a frame typed on the screen where the presenter shows it, the
// source saved and the lesson prepared from it.
#include <gtest/gtest.h>

#include "instructor/author/author.h"
#include "tests/instructor/support/instructor_machine.h"
#include "tools/lesson/lesson_compiler.h"

namespace ks {
namespace {

using test::readFile;
using test::writeFile;

// A lesson in the form the Author writes: every frame ended by gen, labels before their frames.
constexpr const char* TWO_FRAMES = R"(width 40
terminator ~
label-field 14

register CLASS1

options
    4||Keep case
gen

label intro
frame text
    1|Welcome
   25|quiz
gen

label quiz
frame question
    1|Capital of France?
   16|Paris
   29|Right!
gen
eof
)";

std::string bytesOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(AuthorLesson, ASourceInTheAuthorsFormComesBackAsTheSameSource) {
  const AuthorLesson lesson = lessonFromSource(TWO_FRAMES);
  EXPECT_TRUE(lesson.notes.empty());
  EXPECT_EQ(lesson.recordFile, "CLASS1");
  ASSERT_EQ(lesson.frames.size(), 2u);
  EXPECT_EQ(lesson.frames[0].label, "intro");
  EXPECT_EQ(lesson.frames[1].type, lesson::QUESTION_FRAME);
  EXPECT_EQ(lesson.frames[1].line(16), "Paris");
  EXPECT_EQ(sourceOf(lesson), TWO_FRAMES);
}

// Another writer's lesson: headers in number form, frames ended by the next header, no "eof".
// The Author keeps what they mean; what has no place in its frames is named in a note.
TEST(AuthorLesson, OtherFormsKeepTheirMeaningAndWhatCannotBeKeptIsNoted) {
  const AuthorLesson lesson = lessonFromSource(R"(width 80
label one
frame text 3|Third row
1|First row
label-at 99 nowhere
frame question 1|Question?
16|yes
raw odd bytes
7|outside
)");
  ASSERT_EQ(lesson.frames.size(), 2u);
  EXPECT_EQ(lesson.frames[0].line(3), "Third row");
  EXPECT_EQ(lesson.frames[0].line(1), "First row");
  EXPECT_EQ(lesson.frames[1].line(1), "Question?");
  EXPECT_EQ(lesson.frames[1].line(16), "yes");
  EXPECT_EQ(lesson.notes, (std::vector<std::string>{"record 5: a raw record left out", "record 6: a line outside any frame left out",
                                                    "label nowhere (record 99) names no frame header; left out"}));
  // Prepared, the saved source shows the same frames as the original.
  const lesson::CompiledLesson saved = lesson::compile(sourceOf(lesson));
  EXPECT_EQ(saved.frames, 2);
  EXPECT_EQ(saved.labels, 1);
}

struct AuthorScene : test::InstructorMachine {
  // The course drive B (Enter), then the keys.
  test::Ending open(std::string_view keys) { return run(runAuthor, "{Enter}" + std::string(keys)); }
  std::string source(std::string_view name) const { return readFile(b(name)); }
};

TEST(Author, ListsTheFramesOfALesson) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  s.open("{Enter}");
  EXPECT_EQ(s.row(1), "Author: INTRO");
  EXPECT_EQ(s.row(4), "\x10 1     intro          text       Welcome");
  EXPECT_EQ(s.row(5), "  2     quiz           question   Capital of France?");
  EXPECT_EQ(s.row(25), "F1Insert F2Copy F3Delete F4Label F5Up F6Down F7Save F8Prepare F10Quit");
}

// Typed where the presenter shows it: a 40-column lesson's rows start at column 21 of the
// 80-column screen, and what is typed on row 3 is line 3.
TEST(Author, TypingOnAFrameAndSavingWritesItsLinesToTheSource) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  s.open("{Enter}{Enter}{Down}{Down}Go on{Up}{Up}{End}!{Home}{Ins}Hi, {F10}");
  EXPECT_EQ(s.row(1), "Author: INTRO (changed)");
  s.open("{Enter}{Enter}{Down}{Down}Go on{Up}{Up}{End}!{Home}{Ins}Hi, ");
  EXPECT_EQ(s.row(1), std::string(20, ' ') + "Hi, Welcome!");
  EXPECT_EQ(s.row(3), std::string(20, ' ') + "Go on");

  s.open("{Enter}{Enter}{Down}{Down}Go on{Up}{Up}{End}!{Home}{Ins}Hi, {F10}{F7}");
  std::string expected = TWO_FRAMES;
  expected.replace(expected.find("    1|Welcome\n"), 14, "    1|Hi, Welcome!\n    3|Go on\n");
  EXPECT_EQ(s.source("INTRO.LES"), expected);
  EXPECT_EQ(s.row(1), "Author: INTRO");
}

TEST(Author, PreparesTheLessonFromWhatIsOnTheScreen) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  writeFile(s.b("CLASS1"), test::recordFileBytes(0, {}));
  s.open("{Enter}{Enter}Hello{F10}{F8}");
  EXPECT_EQ(s.row(4), "  Prepared as B:INTRO.CBT, 2 frames, nothing found.") << s.screen();
  std::string expected = TWO_FRAMES;
  expected.replace(expected.find("Welcome"), 7, "Hellome");
  const lesson::CompiledLesson made = lesson::compile(expected);
  EXPECT_EQ(readFile(s.b("INTRO.CBT")), bytesOf(made.lesson));
  EXPECT_EQ(readFile(s.b("INTRO.NDX")), bytesOf(made.index));
  EXPECT_EQ(s.source("INTRO.LES"), expected);
}

TEST(Author, MakesANewLessonAndBuildsItsFrames) {
  AuthorScene s;
  // F1 new, name, 40 columns, no record file; frame 1 typed; F1 inserts a question after it.
  s.open("{F1}first{Enter}4{Enter}{Enter}Hello{F10}{F1}Q{Enter}Why?{F10}{F4}why{Enter}{F7}");
  EXPECT_EQ(s.source("FIRST.LES"), R"(width 40
terminator ~
label-field 14

frame text
    1|Hello
gen

label why
frame question
    1|Why?
gen
eof
)");
}

TEST(Author, CopiesMovesAndDeletesFrames) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  s.open("{Enter}{F2}{F6}{F5}");
  EXPECT_EQ(s.row(4), "  1     intro          text       Welcome");
  EXPECT_EQ(s.row(5), "\x10 2                    text       Welcome");
  EXPECT_EQ(s.row(6), "  3     quiz           question   Capital of France?");
  s.open("{Enter}{F2}{F3}Y");
  EXPECT_EQ(s.row(5), "\x10 2     quiz           question   Capital of France?") << s.screen();
  s.open("{Enter}{F2}{F3}N");
  EXPECT_EQ(s.row(6), "  3     quiz           question   Capital of France?");
}

// A lesson without its source opens from the lesson and its index; leaving with changes asks
// first, and nothing is written unless the instructor saves.
TEST(Author, OpensALessonWithoutSourceAndWritesNothingUnlessSaved) {
  AuthorScene s;
  lesson::compileToDrive("frame text\n1|Old lesson\neof\n", s.machine.drive('B'), "OLD");
  const std::string lessonBefore = readFile(s.b("OLD.CBT"));
  s.open("{Enter}{Enter}x{F10}{F10}");
  EXPECT_TRUE(s.shows("Leave without saving the changes?")) << s.screen();
  const test::Ending ending = s.open("{Enter}{Enter}x{F10}{F10}Y{Esc}");
  EXPECT_TRUE(ending.started);
  EXPECT_FALSE(std::filesystem::exists(s.b("OLD.LES")));
  EXPECT_EQ(readFile(s.b("OLD.CBT")), lessonBefore);
}

}  // namespace
}  // namespace ks
