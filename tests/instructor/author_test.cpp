// The Author as the instructor uses it: a lesson opened from its source or from the lesson
// itself, its frames listed, a frame typed on the screen where the presenter shows it, the
// source saved and the lesson prepared from it.
#include <gtest/gtest.h>

#include "instructor/author/author.h"
#include "instructor/author/character_picker.h"
#include "instructor/author/frame_flags.h"
#include "instructor/author/frame_marks.h"
#include "instructor/author/question_form.h"
#include "platform/cp437.h"
#include "tests/instructor/support/instructor_machine.h"
#include "tests/presenter/support/presenter_machine.h"
#include "lesson/lesson_compiler.h"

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

// The text with the first `from` in it replaced.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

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
                                                    "label nowhere (record 99) names no frame header; left out",
                                                    "no eof: the source may have been cut short; a save ends it with eof"}));
  // Prepared, the saved source shows the same frames as the original.
  const lesson::CompiledLesson saved = lesson::compile(sourceOf(lesson));
  EXPECT_EQ(saved.frames, 2);
  EXPECT_EQ(saved.labels, 1);
}

// Opened and saved without a change, each source of the sample course is the same bytes again,
// comments and layout included, and compiles to the same lesson.
TEST(AuthorLesson, EverySampleSourceComesBackByteForByte) {
  int sources = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KS_SOURCE_DIR) / "courses")) {
    if (entry.path().extension() != ".lesson") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++sources;
    const std::string source = readFile(entry.path());
    const AuthorLesson lesson = lessonFromSource(source);
    EXPECT_TRUE(lesson.notes.empty());
    EXPECT_EQ(sourceOf(lesson), source);
  }
  EXPECT_GE(sources, 2);
}

// Another writer's source keeps its comments, and a change is made where it stands: a changed
// line keeps its number's place, a new line takes the source's column, a frame's comments go
// with it when its label is taken away, and a copy carries none of them.
TEST(AuthorLesson, AChangeToAHandWrittenSourceTouchesOnlyWhatChanged) {
  constexpr const char* HAND_WRITTEN = R"(# Two frames, written by hand.
width 40

# The first.
label one
frame text 3|Third row
 1|First row   # a row, not a comment
frame question
 1|Question?
# the answers
16|yes
eof
# the end
)";
  AuthorLesson lesson = lessonFromSource(HAND_WRITTEN);
  ASSERT_TRUE(lesson.notes.empty());
  EXPECT_EQ(sourceOf(lesson), HAND_WRITTEN);
  EXPECT_EQ(lesson::compile(sourceOf(lesson)).lesson, lesson::compile(HAND_WRITTEN).lesson);
  EXPECT_EQ(frameRecord(lesson, 1), 3);

  lesson.frames[0].label.clear();
  lesson.frames[1].setLine(16, "yes y");
  lesson.frames[1].setLine(2, "Think.");
  AuthorFrame copy = lesson.frames[1];
  copy.forgetSource();
  lesson.frames.push_back(copy);
  EXPECT_EQ(sourceOf(lesson), R"(# Two frames, written by hand.
width 40

# The first.
frame text 3|Third row
 1|First row   # a row, not a comment
frame question
 1|Question?
 2|Think.
# the answers
16|yes y

frame question
 1|Question?
 2|Think.
16|yes y
gen
eof
# the end
)");
}

// Sources in forms the Author does not write itself come back as they stood and compile to the
// same lesson: an option block whose header carries its first option, one ended by the next
// header, and frame lines given out of number order.
TEST(AuthorLesson, OptionBlocksAndLineOrderAreSavedAsWritten) {
  const std::vector<std::string> sources = {
      "options 4||Keep case\n  7|two\ngen\nframe text\n1|a\ngen\neof\n",
      "options 4|x\nframe text\n1|a\ngen\neof\n",
      "options\n 4|x\nframe text\n1|a\ngen\neof\n",
      "frame text\n5|five\n1|one\n3|three\ngen\neof\n",
      "frame question 16|Paris\n 1|Capital?\n29|Right!\n 2|(one word)\ngen\neof\n",
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    const AuthorLesson lesson = lessonFromSource(source);
    const std::string saved = sourceOf(lesson);
    EXPECT_TRUE(lesson.notes.empty());
    EXPECT_EQ(saved, source);
    EXPECT_EQ(lesson::compile(saved).lesson, lesson::compile(source).lesson);
  }
}

// A line given twice is shown with the later text, as the presenter shows it; the earlier record
// stays where it stood, so that a save keeps the source and the lesson made of it, and a save of
// the saved source changes nothing (the last input was found by the Author's fuzz harness).
TEST(AuthorLesson, ALineGivenTwiceKeepsBothRecordsAndASecondSaveChangesNothing) {
  struct Case {
    std::string source;
    std::string shown;  // line 1 (line 7 for the true/false frame)
    std::string saved;
  };
  const std::vector<Case> cases = {
      {"frame text\n1|first\n1|second\ngen\neof\n", "second", ""},
      {"frame text 1|first\n 1|second\ngen\neof\n", "second", ""},
      {"frame text\n1|a\n2|b\n1|c\n 1|d\ngen\neof\n", "d", ""},
      {"frame text\n1|\n2|b\ngen\neof\n", "", ""},
      {"frame tf 7|\n7|s", "s", "frame tf 7|\n7|s\neof\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const AuthorLesson lesson = lessonFromSource(c.source);
    const std::string expected = c.saved.empty() ? c.source : c.saved;
    EXPECT_EQ(lesson.frames.at(0).line(lesson.frames[0].type == lesson::TRUE_FALSE_FRAME ? 7 : 1), c.shown);
    const std::string saved = sourceOf(lesson);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(sourceOf(lessonFromSource(saved)), saved);
    if (c.saved.empty()) {
      EXPECT_EQ(lesson::compile(saved).lesson, lesson::compile(c.source).lesson);  // the last gains its eof
    }
  }
}

// A gen that ends nothing makes the lesson unusable for the presenter; the Author leaves it out
// and says so (found by the fuzz harness: saved, the lesson differed without a note).
TEST(AuthorLesson, AGenOutsideAnyFrameIsNoted) {
  const AuthorLesson lesson = lessonFromSource("gen\nframe text\n1|a\ngen\ngen\neof\n");
  EXPECT_EQ(lesson.notes, (std::vector<std::string>{"record 1: a gen outside any frame left out", "record 5: a gen outside any frame left out"}));
  EXPECT_EQ(sourceOf(lesson), "frame text\n1|a\ngen\neof\n");
}

// The earlier record goes with the line: a changed text is written as the later record, and a
// line taken away takes both away, so that the earlier text never comes back into sight.
TEST(AuthorLesson, ALineGivenTwiceChangedOrTakenAway) {
  for (const std::string source : {"frame text\n1|first\n2|two\n1|second\ngen\neof\n", "frame text 1|first\n2|two\n1|second\ngen\neof\n"}) {
    SCOPED_TRACE(source);
    AuthorLesson lesson = lessonFromSource(source);
    lesson.frames[0].setLine(1, "third");
    std::string changed = source;
    changed.replace(changed.find("1|second"), 8, "1|third");
    EXPECT_EQ(sourceOf(lesson), changed);
    lesson.frames[0].setLine(1, "");
    EXPECT_EQ(sourceOf(lesson), "frame text\n2|two\ngen\neof\n");
  }
}

// A change to such a frame rewrites only the line it changes; a new line goes before the first
// line with a higher number, and a removed one leaves the others where they stood.
TEST(AuthorLesson, AChangeToALineOutOfOrderRewritesOnlyThatLine) {
  constexpr const char* SOURCE = "options 4|x\n 7|y\ngen\nframe text\n 5|five\n 1|one\n 9|nine\n 3|three\ngen\neof\n";
  AuthorLesson lesson = lessonFromSource(SOURCE);
  ASSERT_TRUE(lesson.notes.empty());
  lesson.frames[0].setLine(1, "ONE");
  lesson.frames[0].setLine(9, "");
  lesson.frames[0].setLine(4, "four");
  EXPECT_EQ(sourceOf(lesson), "options 4|x\n 7|y\ngen\nframe text\n 4|four\n 5|five\n 1|ONE\n 3|three\ngen\neof\n");

  // The option the header carries, changed, is written as a line of a plain block.
  lesson.options.front().text = "z";
  EXPECT_EQ(sourceOf(lesson), "options\n 4|z\n 7|y\ngen\nframe text\n 4|four\n 5|five\n 1|ONE\n 3|three\ngen\neof\n");
}

// A setting written after records the Author leaves out still stands in the saved source.
TEST(AuthorLesson, ASettingAfterRecordsLeftOutIsKept) {
  const AuthorLesson lesson = lessonFromSource("frame text\n1|a\ngen\n5|outside\n6|outside\nwidth 40\neof\n");
  const std::string saved = sourceOf(lesson);
  EXPECT_EQ(saved, "frame text\n1|a\ngen\neof\nwidth 40\n");
  EXPECT_EQ(lessonFromSource(saved).width(), 40);
}

struct AuthorScene : test::InstructorMachine {
  // The course drive B (Enter), then the keys. Each run ends where its keys do, as a run killed
  // there would, so the autosave an earlier run left goes first unless the test is about it.
  test::Ending open(std::string_view keys, bool keepAutosave = false) {
    if (!keepAutosave) std::filesystem::remove(b("INTRO.$AS"));
    return run(runAuthor, "{Enter}" + std::string(keys));
  }
  std::string source(std::string_view name) const { return readFile(b(name)); }
  // The presenter reads ks.vid at its start: a try needs one.
  void videoTable() {
    std::string table;
    for (int n = 1; n <= 56; ++n) table += std::to_string(n) + (n % 28 == 0 ? "\r\n" : ",");
    writeFile(machine.drive('A') / "ks.vid", table);
  }
};

TEST(Author, ListsTheFramesOfALesson) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  s.open("{Enter}");
  EXPECT_EQ(s.row(1), "Author: INTRO");
  EXPECT_EQ(s.row(4), "\x10 1     intro          text       Welcome");
  EXPECT_EQ(s.row(5), "  2     quiz           question   Capital of France?");
  EXPECT_EQ(s.row(25), "F1Insert F2Copy F3Delete F4Label F5Up F6Down F7Save F8Prepare F9Form F10Quit");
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
  // The save says so, and where, until the next key.
  EXPECT_EQ(s.row(23), "  Saved as B:INTRO.LES.");
  s.open("{Enter}{F7}{Down}");
  EXPECT_EQ(s.row(23), "  T tries the lesson from the frame pointed at, W changes its width.");
}

// A full row takes no more: in insert mode nothing is pushed off its end, and past its last
// cell a character is refused instead of laid over the last one; each refusal beeps.
TEST(Author, AFullRowRefusesCharactersWithABeep) {
  const std::string full(38, 'x');
  struct Case {
    std::string keys;
    std::string row1;
    std::size_t beeps;
  };
  const std::vector<Case> cases = {
      {"{Ins}ab", full, 2},
      {"{End}ab", full.substr(0, 37) + "a", 1},
      {"{End}{Right}ab{Del}", full.substr(0, 37) + "a", 2},
      {"{End}{Right}ab{Bksp}{Ins}c", full.substr(0, 37) + "c", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    AuthorScene s;
    writeFile(s.b("INTRO.LES"), "width 40\nframe text\n1|" + full + "\ngen\neof\n");
    s.open("{Enter}{Enter}" + c.keys);
    EXPECT_EQ(s.row(1), std::string(20, ' ') + c.row1) << s.screen();
    EXPECT_EQ(s.machine.tones().size(), c.beeps);
  }
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), "width 40\nframe text\n1|" + full + "\ngen\neof\n");
  s.open("{Enter}{Enter}{Ins}");
  EXPECT_EQ(s.row(25).substr(0, 8), "F1Insert");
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
  // F9 new, name, 40 columns, no record file; frame 1 typed; F1 inserts a question after it.
  s.open("{F9}first{Enter}4{Enter}{Enter}Hello{F10}{F1}Q{Enter}Why?{F10}{F4}why{Enter}{F7}");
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

// A run that ends without saving leaves the changes it had for a minute in NAME.$AS; the next
// opening of the lesson offers them back, and a save takes the autosave away.
TEST(Author, ChangesNotSavedAreOfferedBackAtTheNextOpening) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  s.open("{Enter}{Enter}Lost?");  // the keys end here: a minute passes, then the run is killed
  EXPECT_NE(readFile(s.b("INTRO.$AS")).find("1|Lost?me"), std::string::npos);
  EXPECT_EQ(s.source("INTRO.LES"), TWO_FRAMES);

  s.open("{Enter}", true);
  EXPECT_EQ(s.row(5), std::string(21, ' ') + "Changes to INTRO were not saved") << s.screen();
  s.open("{Enter}Y{F7}", true);
  EXPECT_NE(s.source("INTRO.LES").find("1|Lost?me"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(s.b("INTRO.$AS")));
}

// The autosave comes a minute after the first change however busy the instructor is: here a key
// every 40 seconds, and the run killed at the question whether to leave the changes.
TEST(Author, AutosavesEveryMinuteWhileTheChangesGoOn) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  std::filesystem::remove(s.b("INTRO.$AS"));
  const std::chrono::milliseconds start = s.machine.pc().clock.steady();
  s.machine.keys("{Enter}{Enter}{Enter}A");
  s.machine.keyAt(start + std::chrono::seconds(40), "B");
  s.machine.keyAt(start + std::chrono::seconds(80), "C");
  s.machine.keyAt(start + std::chrono::seconds(85), "{F10}{F10}");
  test::runUntilEnding([&] { runAuthor(s.machine.pc()); });
  // The question has its two rows to itself: nothing of the list's hint line is left beside it.
  EXPECT_EQ(s.row(22), std::string(21, ' ') + "Leave without saving the changes?") << s.screen();
  EXPECT_EQ(s.row(23), std::string(21, ' ') + "Press Y for yes, any other key for no.");
  EXPECT_NE(readFile(s.b("INTRO.$AS")).find("1|ABlcome\n"), std::string::npos);
  EXPECT_EQ(s.source("INTRO.LES"), TWO_FRAMES);
}

// NAME.$AS holds the lesson as a save would write it: a minute after the first change, and at
// once before a try (which runs the presenter's code in this process), the run killed in the try.
TEST(Author, TheAutosaveHoldsTheSourceAfterAMinuteAndAtOnceBeforeATry) {
  const std::string changed = replaced(TWO_FRAMES, "1|Welcome", "1|Hilcome");
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  s.videoTable();
  const std::chrono::milliseconds start = s.machine.pc().clock.steady();
  s.open("{Enter}{Enter}Hi{F10}T");
  EXPECT_EQ(s.row(1), std::string(20, ' ') + "Hilcome") << s.screen();  // the presenter's frame, in the try
  EXPECT_EQ(s.row(25).find("F10Done"), std::string::npos);
  EXPECT_LT(s.machine.pc().clock.steady() - start, std::chrono::seconds(60));
  EXPECT_EQ(readFile(s.b("INTRO.$AS")), changed);

  s.open("{Enter}{Enter}Hi");
  EXPECT_GE(s.machine.pc().clock.steady() - start, std::chrono::seconds(60));
  EXPECT_EQ(readFile(s.b("INTRO.$AS")), changed);
  EXPECT_EQ(s.source("INTRO.LES"), TWO_FRAMES);
}

// T runs the lesson as it stands, unsaved changes too, in the presenter from the frame pointed
// at, without registration; when it ends the Author's frame list is back and nothing is left of
// the try on the course drive.
TEST(Author, TriesTheLessonFromAFrameInThePresenter) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  writeFile(s.b("CLASS1"), test::recordFileBytes(1, {}));
  const std::string classBefore = readFile(s.b("CLASS1"));
  s.videoTable();
  s.open("{Enter}{Down}{Enter}Which capital?{F10}T");
  EXPECT_EQ(s.row(1), std::string(20, ' ') + "Which capital?nce?") << s.screen();
  s.open("{Enter}{Down}{Enter}Which capital?{F10}TParis{Enter}{Enter}");
  EXPECT_TRUE(s.shows("Number Correct  =   1")) << s.screen();
  // The summary names the lesson tried, not the file the try runs from.
  EXPECT_EQ(s.row(5), std::string(34, ' ') + "INTRO") << s.screen();
  // The try over, the frame tried is back in the editor; leaving it shows the list.
  s.open("{Enter}{Down}{Enter}Which capital?{F10}TParis{Enter}{Enter}{Enter}");
  EXPECT_EQ(s.row(1), std::string(20, ' ') + "Which capital?nce?") << s.screen();
  EXPECT_NE(s.row(25).find("F10Done"), std::string::npos);
  s.open("{Enter}{Down}{Enter}Which capital?{F10}TParis{Enter}{Enter}{Enter}{F10}");
  EXPECT_EQ(s.row(1), "Author: INTRO (changed)") << s.screen();
  EXPECT_EQ(s.row(5), "\x10 2     quiz           question   Which capital?nce?");
  EXPECT_FALSE(std::filesystem::exists(s.b("$TRY.CBT")));
  EXPECT_EQ(readFile(s.b("CLASS1")), classBefore);
  EXPECT_EQ(s.source("INTRO.LES"), TWO_FRAMES);
}

// A try the Author is killed in leaves its lesson on the course drive; the next start of the
// Author takes it away, on whichever drive it stands.
TEST(Author, ATryLeftByAKilledAuthorIsTakenAwayAtTheNextStart) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  s.videoTable();
  s.open("{Enter}T");  // killed in the try
  ASSERT_TRUE(std::filesystem::exists(s.b("$TRY.CBT")));
  ASSERT_TRUE(std::filesystem::exists(s.b("$TRY.NDX")));
  std::filesystem::create_directories(s.machine.drive('C'));
  writeFile(s.machine.drive('C') / "$try.cbt", "left");
  s.open("");
  EXPECT_TRUE(s.shows("Lessons on B:")) << s.screen();
  EXPECT_FALSE(std::filesystem::exists(s.b("$TRY.CBT")));
  EXPECT_FALSE(std::filesystem::exists(s.b("$TRY.NDX")));
  EXPECT_FALSE(std::filesystem::exists(s.machine.drive('C') / "$try.cbt"));
  EXPECT_TRUE(std::filesystem::exists(s.b("INTRO.LES")));
}

// F5 tries the lesson from the frame being edited; the try over, the editor is back at the same
// frame with the cursor where it stood.
TEST(Author, TriesFromTheEditorAndComesBackToIt) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  s.videoTable();
  s.open("{Enter}{Down}{Enter}{Down}{Down}{F5}");
  EXPECT_EQ(s.row(1), std::string(20, ' ') + "Capital of France?") << s.screen();
  EXPECT_EQ(s.row(25), "") << s.screen();
  s.open("{Enter}{Down}{Enter}{Down}{Down}{F5}Paris{Enter}{Enter}{Enter}X");
  EXPECT_EQ(s.row(3), std::string(20, ' ') + "X") << s.screen();
  EXPECT_EQ(s.row(25), "F1Over F2Flags F3Marks F4Mark F5Try F6Chars F10Done");
  EXPECT_FALSE(std::filesystem::exists(s.b("$TRY.CBT")));
}

// A question whose right answer shows row 1 again in bright and row 3 in reverse video, on a
// green-on-blue screen; its answer field is in reverse video too.
constexpr const char* MARKED = R"(width 40
terminator ~
label-field 14

frame question
    1|Which planet is red?
    2|Think of the night sky.
    3|Not the Earth.
   16|mars
   24|q1 q32
   29|Right!
  111|hlt 2
gen
eof
)";

struct CellsOfRow {
  std::string text;
  std::vector<std::uint8_t> attributes;
  bool operator==(const CellsOfRow&) const = default;
};

// The 38 cells of a 40-column lesson's line, from column 21 of the 80-column screen.
CellsOfRow lessonLine(const AuthorScene& s, int row) {
  CellsOfRow cells{s.machine.text(row, 21, 38), {}};
  for (int c = 21; c < 21 + 38; ++c) cells.attributes.push_back(s.machine.attribute(row, c));
  return cells;
}

// F3 shows the frame as the student sees it after the right answer: the presenter itself, tried
// on the same frame and answered, shows the same cells.
TEST(Author, TheEditorShowsAFeedbackBlocksMarksAsThePresenterDoes) {
  AuthorScene s;
  writeFile(s.machine.drive('A') / "VARS", "1,1,44,28,2,1,1,22,1\r\n\x1a");
  writeFile(s.b("INTRO.LES"), MARKED);
  s.videoTable();
  s.open("{Enter}{Enter}{F3}");
  EXPECT_EQ(s.row(23), std::string(20, ' ') + "Marks after the right answer") << s.screen();
  EXPECT_EQ(s.row(24), std::string(20, ' ') + "Row 1: bright");
  std::vector<CellsOfRow> editor;
  for (int row : {1, 2, 3, 17}) editor.push_back(lessonLine(s, row));
  EXPECT_EQ(editor[0].attributes, std::vector<std::uint8_t>(38, 0x1A));  // bright green on blue
  EXPECT_EQ(editor[1].attributes, std::vector<std::uint8_t>(38, 0x12));
  EXPECT_EQ(editor[2].attributes, std::vector<std::uint8_t>(38, 0x21));  // reverse
  EXPECT_EQ(editor[3].text, fitted("Right!", 38));

  s.open("{Enter}{Enter}{F5}mars{Enter}");
  std::vector<CellsOfRow> presenter;
  for (int row : {1, 2, 3, 17}) presenter.push_back(lessonLine(s, row));
  EXPECT_EQ(editor, presenter) << s.screen();

  // The answer field, as the presenter asks.
  s.open("{Enter}{Enter}");
  const CellsOfRow field = lessonLine(s, 16);
  std::vector<std::uint8_t> reverse(37, 0x21);  // line 111 set, the field is cut to W - col - 2
  reverse.push_back(0x12);
  EXPECT_EQ(field.attributes, reverse);
  s.open("{Enter}{Enter}{F5}");
  EXPECT_EQ(lessonLine(s, 16), field) << s.screen();
}

// F4 takes the row the cursor is on to its next mark, written into the block's highlight list.
TEST(Author, TheMarkKeyWritesTheRowIntoTheHighlightList) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), MARKED);
  s.open("{Enter}{Enter}{F3}{Down}{F4}{F4}{Down}{F4}{F4}{F4}{F4}");
  EXPECT_EQ(s.row(24), std::string(20, ' ') + "Row 3: not marked") << s.screen();
  std::string downs;
  for (int i = 0; i < 9; ++i) downs += "{Down}";
  // Wrong answer 1's block is empty: row 12 gets a list of its own there.
  s.open("{Enter}{Enter}{F3}{Down}{F4}{F4}{Down}{F4}{F4}{F4}{F4}" + downs + "{F3}{F4}{F10}{F7}");
  std::string expected = MARKED;
  expected = replaced(replaced(expected, "24|q1 q32", "24|q1 q22"), "29|Right!\n", "29|Right!\n   46|q121\n");
  EXPECT_EQ(s.source("INTRO.LES"), expected);
}

// Every cell of a screen row, 80 columns.
CellsOfRow screenRow(const AuthorScene& s, int row) {
  CellsOfRow cells{s.machine.text(row, 1, 80), {}};
  for (int c = 1; c <= 80; ++c) cells.attributes.push_back(s.machine.attribute(row, c));
  return cells;
}

// A matching frame's twelve rows, its item prompt below them and its answer field, cell for
// cell as the presenter shows them when it asks for the first item; after an answer (a block's
// marks shown) the prompt is gone, as it is for the student.
TEST(Author, TheEditorShowsAMatchingFramesPromptAsThePresenterDoes) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), "width 40\nframe matching\n 1|Match the capitals:\n 2|1 France   a Rome\n 3|2 Italy    b Paris\n"
                              "12|Last row\n16|b\n17|a\n111|hlt 2\neof\n");
  s.videoTable();
  s.open("{Enter}{Enter}");
  EXPECT_EQ(s.row(14), std::string(21, ' ') + "Which letter matches Item #  1") << s.screen();
  std::vector<CellsOfRow> editor;
  for (int row = 1; row <= 16; ++row) editor.push_back(screenRow(s, row));
  s.open("{Enter}{Enter}{F5}");
  for (int row = 1; row <= 16; ++row) EXPECT_EQ(editor[static_cast<std::size_t>(row - 1)], screenRow(s, row)) << "row " << row << "\n" << s.screen();

  s.open("{Enter}{Enter}{F3}");
  EXPECT_EQ(s.row(14), "") << s.screen();
}

// With the right answer's marks shown, a matching frame's rows below the frame are the
// student's after that answer: the block's feedback, "Correct Answers" (line 40 set) and the
// letters typed; the editor says which marks it shows after the letters.
TEST(Author, AMatchingFramesAnswerRowsAreShownWithItsMarks) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), "width 40\nframe matching\n 1|Match the capitals:\n16|b\n17|a\n29|Well done!\n40|y\n51|Not quite.\neof\n");
  s.videoTable();
  s.open("{Enter}{Enter}{F3}");
  EXPECT_EQ(s.row(21), std::string(20, ' ') + "Correct Answers 1=b 2=a") << s.screen();
  EXPECT_EQ(s.row(23), std::string(20, ' ') + "ba  Marks after the right answer");
  std::vector<CellsOfRow> editor;
  for (int row = 17; row <= 22; ++row) editor.push_back(screenRow(s, row));
  const CellsOfRow letters = screenRow(s, 23);
  s.open("{Enter}{Enter}{F5}ba{Enter}");
  ASSERT_TRUE(s.shows("Correct Answers")) << s.screen();
  for (int row = 17; row <= 22; ++row) EXPECT_EQ(editor[static_cast<std::size_t>(row - 17)], screenRow(s, row)) << "row " << row << "\n" << s.screen();
  const CellsOfRow presenter = screenRow(s, 23);
  EXPECT_EQ(letters.text.substr(0, 22), presenter.text.substr(0, 22));
  EXPECT_EQ(std::vector(letters.attributes.begin(), letters.attributes.begin() + 22),
            std::vector(presenter.attributes.begin(), presenter.attributes.begin() + 22));
  // After a wrong answer the student sees the key too; the letters typed are not known here.
  s.open("{Enter}{Enter}{F3}{F3}");
  EXPECT_EQ(s.row(17), std::string(20, ' ') + "Not quite.");
  EXPECT_EQ(s.row(21), std::string(20, ' ') + "Correct Answers 1=b 2=a");
  EXPECT_EQ(s.row(23), std::string(20, ' ') + "Marks after a wrong answer");
}

// The feedback text of the block shown is typed where the student reads it, below the frame's
// rows (Down from the last of them), and saved as the block's lines.
TEST(Author, TheShownBlocksFeedbackIsTypedOnItsRows) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  s.open("{Enter}{Down}{Enter}{F3}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}Super{Down}{Home}Next");
  EXPECT_EQ(s.row(17), std::string(20, ' ') + "Super!") << s.screen();
  EXPECT_EQ(s.row(18), std::string(20, ' ') + "Next");
  EXPECT_EQ(s.row(24), std::string(20, ' ') + "Row 18: feedback text, line 30");
  // Down stops at the last feedback row; with no block shown, at the frame's last row.
  s.open("{Enter}{Down}{Enter}{F3}{PgDn}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}X");
  EXPECT_EQ(s.row(19), std::string(20, ' ') + "X") << s.screen();
  s.open("{Enter}{Down}{Enter}{F3}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}Super{Down}{Home}Next{F10}{F7}");
  std::string expected = replaced(TWO_FRAMES, "   29|Right!\n", "   29|Super!\n   30|Next\n");
  EXPECT_EQ(s.source("INTRO.LES"), expected);
  // The wrong answer's block is the next one: its rows hold its own lines.
  s.open("{Enter}{Down}{Enter}{F3}{F3}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}Oh");
  EXPECT_EQ(s.row(17), std::string(20, ' ') + "Oh") << s.screen();
  EXPECT_EQ(s.row(23), std::string(20, ' ') + "Marks after wrong answer 1");
}

// A field on one of the frame's rows covers the text there, as the student sees it, but not on
// the row the cursor is on: there the text under it shows in the field's colours and is typed
// on as anywhere else.
TEST(Author, AFieldOnAFrameRowCoversItExceptWhereTheCursorIs) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), replaced(MARKED, "111|hlt 2", "111|row 2 col 6 len 10 hlt 2"));
  s.videoTable();
  s.open("{Enter}{Enter}");
  const CellsOfRow covered = lessonLine(s, 2);
  EXPECT_EQ(covered.text, fitted("Think          ght sky.", 38)) << s.screen();
  std::vector<std::uint8_t> attributes(38, 0x07);
  std::fill_n(attributes.begin() + 5, 10, 0x70);
  EXPECT_EQ(covered.attributes, attributes);
  s.open("{Enter}{Enter}{F5}");
  EXPECT_EQ(lessonLine(s, 2), covered) << s.screen();

  s.open("{Enter}{Enter}{Down}{Right}{Right}{Right}{Right}{Right}{Right}X");
  const CellsOfRow typed = lessonLine(s, 2);
  EXPECT_EQ(typed.text, fitted("Think Xf the night sky.", 38)) << s.screen();
  EXPECT_EQ(typed.attributes, attributes);
  s.open("{Enter}{Enter}{Down}{Right}{Right}{Right}{Right}{Right}{Right}X{Down}");
  EXPECT_EQ(lessonLine(s, 2).text, fitted("Think          ght sky.", 38)) << s.screen();
  s.open("{Enter}{Enter}{Down}{Right}{Right}{Right}{Right}{Right}{Right}X{Enter}{F10}{F7}");
  EXPECT_NE(s.source("INTRO.LES").find("    2|Think Xf the night sky.\n"), std::string::npos) << s.source("INTRO.LES");
}

// The lists the mark key writes, read back with the presenter's own reading of a list.
TEST(FrameMarks, AMarkedRowIsReadByThePresenterAsMarked) {
  const struct {
    const char* list;
    int row;
    std::optional<char> code;
    const char* written;
    std::map<int, char> read;
  } cases[] = {
      {"q1 q32", 4, ' ', "q1 q32 q4", {{1, ' '}, {3, '2'}, {4, ' '}}},
      {"q1 q32", 3, std::nullopt, "q1", {{1, ' '}}},
      {"q1 q32", 12, ' ', "q1 q32 q121", {{1, ' '}, {3, '2'}, {12, '1'}}},  // rows 10-15 need a code
      {"q3,a2 q3", 3, '4', "q34 a2", {{3, '4'}}},
      {"", 7, '0', "q70", {{7, '0'}}},
      {"a", 1, ' ', "ans q1", {{1, ' '}}},
      // What the presenter never reads stays behind the marks, still unread.
      {"q5x q6", 2, ' ', "q2,q5x q6", {{2, ' '}}},
      {"q2 Q3", 4, ' ', "q4,q2 Q3", {{4, ' '}}},  // "Q" refuses q2 as well
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    const std::string written = withRowMark(c.list, c.row, c.code);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(rowMarks(written), c.read);
  }
  EXPECT_TRUE(rowMarks(" q1").empty());  // a list that is not set is not carried out
  std::optional<char> mark;
  std::string cycle;
  for (int i = 0; i < 6; ++i) cycle += (mark = nextMark(mark)) ? *mark : '-';
  EXPECT_EQ(cycle, " 2340-");
}

// F6 opens the picker; Down goes to the row below, Enter puts the character where the cursor is.
TEST(Author, TheCharacterPickerPutsACodePageCharacterInTheFrame) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  s.open("{Enter}{Enter}{F6}");
  EXPECT_EQ(s.row(3), "Faces, suits, notes, arrows") << s.screen();
  EXPECT_EQ(s.machine.text(4, 3, 5), "\x01 \x02 \x03");
  EXPECT_EQ(s.row(5), "Box lines, single");
  EXPECT_EQ(s.row(24), "  Character 1 (01h)");
  s.open("{Enter}{Enter}{F6}{Down}{Down}{Right}");
  EXPECT_EQ(s.row(24), "  Character 186 (BAh)") << s.screen();
  s.open("{Enter}{Enter}{F6}{Down}{Down}{Right}{Enter}{F6}{Enter}{F10}{F7}");
  std::string expected = TWO_FRAMES;
  // The picker stands where it was left; the source holds the character as the screen shows it.
  expected = replaced(expected, "1|We", "1|" + glyphUtf8(0xBA) + glyphUtf8(0xBA));
  EXPECT_EQ(s.source("INTRO.LES"), expected);
  for (const CharacterGroup& group : characterGroups()) EXPECT_FALSE(group.characters.empty()) << group.name;
}

// F2: the frame's flags. A next frame no frame is labelled is said, and kept only on Y; the
// continue prompt is the "!" before the label.
TEST(Author, TheFlagsFormChecksTheNextFrameAgainstTheLabels) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  s.open("{Enter}{Enter}{F2}");
  EXPECT_EQ(s.row(1), "Frame 1, text: its flags");
  EXPECT_EQ(s.row(4), "  Next frame                 quiz") << s.screen();
  EXPECT_EQ(s.row(5), "  Continue prompt first      Yes");
  s.open("{Enter}{Enter}{F2}{Down}{Enter}nowhere{Enter}");
  EXPECT_EQ(s.row(21), "No label nowhere in the lesson: the student sees \"Oops!  No nowhere found\".") << s.screen();
  s.open("{Enter}{Enter}{F2}{Down}{Enter}nowhere{Enter}N{Down}{Enter}{F10}{F10}{F7}");
  std::string expected = TWO_FRAMES;
  expected = replaced(expected, "25|quiz", "25|!quiz");
  EXPECT_EQ(s.source("INTRO.LES"), expected);
  // On an answer frame the flags are lines the presenter reads as set.
  s.open("{Enter}{Down}{Enter}{F2}{Down}{Down}{Enter}{F10}{F10}{F7}");
  EXPECT_NE(s.source("INTRO.LES").find("  103|y\n"), std::string::npos) << s.source("INTRO.LES");
}

// On the colour display's 40 columns every screen of the Author keeps to its width, key lines
// included; a 40-column lesson is typed from column 2, where the presenter writes it.
// On the colour display the Author's own screens take its 80 columns, as on the monochrome one;
// a 40-column lesson's frame is edited on the 40 columns the student sees it on, and what opens
// over it (flags, characters) fits them.
TEST(Author, ShowsEightyColumnsOnTheColourDisplayAndTheFrameAsTheStudentSeesIt) {
  AuthorScene s;
  s.machine.pc().console.selectAdapter(Adapter::Colour);
  writeFile(s.machine.drive('A') / "VARS", "2,2,44,28,7,1,1,3,1\r\n\x1a");
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  s.open("");
  EXPECT_EQ(s.row(5), std::string(21, ' ') + "Lessons on B:") << s.screen();
  s.open("{Enter}");
  EXPECT_EQ(s.machine.pc().console.width(), 80);
  EXPECT_EQ(s.row(4), "\x10 1     intro          text       Welcome") << s.screen();
  EXPECT_EQ(s.row(23), "  T tries the lesson from the frame pointed at, W changes its width.");
  EXPECT_EQ(s.row(25), "F1Insert F2Copy F3Delete F4Label F5Up F6Down F7Save F8Prepare F9Form F10Quit");
  s.open("{Enter}{Down}{F9}");
  EXPECT_EQ(s.row(3), "\x10 Right answer 1           Paris") << s.screen();
  s.open("{Enter}{Down}{Enter}{F3}");
  EXPECT_EQ(s.machine.pc().console.width(), 40);
  EXPECT_EQ(s.row(1), " Capital of France?") << s.screen();
  EXPECT_EQ(s.row(23), " Marks after the right answer");
  EXPECT_EQ(s.row(25), "F1OvrF2FlagF3BlkF4MarkF5TryF6ChrF10Done");
  for (const char* keys : {"{Enter}{Down}{Enter}{F2}", "{Enter}{Enter}{F6}", "{Enter}{Enter}{F2}"}) {
    SCOPED_TRACE(keys);
    const test::Ending ending = s.open(keys);
    EXPECT_TRUE(ending.waitingForKey) << s.screen();
    EXPECT_LE(s.row(25).size(), 40u);
  }
  // Back from the frame, the list is at 80 columns again.
  s.open("{Enter}{Down}{Enter}{F10}");
  EXPECT_EQ(s.machine.pc().console.width(), 80);
  EXPECT_EQ(s.row(25), "F1Insert F2Copy F3Delete F4Label F5Up F6Down F7Save F8Prepare F9Form F10Quit");
  // A try from the list runs on the student's 40 columns, and the list comes back at 80.
  s.videoTable();
  s.open("{Enter}T");
  EXPECT_EQ(s.machine.pc().console.width(), 40);
  EXPECT_EQ(s.row(1), " Welcome") << s.screen();
  s.open("{Enter}{Down}TParis{Enter}{Enter}{Enter}{F10}");
  EXPECT_EQ(s.machine.pc().console.width(), 80);
  EXPECT_EQ(s.row(5), "\x10 2     quiz           question   Capital of France?") << s.screen();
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

// Damaged sources and lessons open as far as they can be read, with a note that says what was
// not; leaving without saving leaves every byte of the course drive as it was.
TEST(Author, ADamagedSourceOrLessonOpensWithANoteAndStaysAsItWas) {
  const std::string cut = std::string(TWO_FRAMES).substr(0, std::string(TWO_FRAMES).find("Capital") + 4);
  const std::string binary("\x00\xff\x1b[2J\r\n\x89PNG\x1a\n\x80\x81 frame\n", 19);
  const std::string compiled = bytesOf(lesson::compile(TWO_FRAMES).lesson);
  const struct {
    const char* name;
    std::string les, cbt, ndx;
    const char* note;
  } cases[] = {
      {"cut", cut, "", "", "no eof: the source may have been cut short; a save ends it with eof"},
      {"binary", binary, "", "", "line 1 not read (unknown statement \"\\x00"},
      {"long line", "width 40\nframe text\n 1|" + std::string(45, 'x') + "\neof\n", "", "",
       "frame 1, line 1: 45 characters, 7 more than a line of"},
      {"unknown setting", "colour 5\nframe text\n1|Hi\neof\n", "", "", "line 1 not read (unknown statement \"colour\"); kept as a comment"},
      {"lesson cut, no index", "", compiled.substr(0, 100), "", "B:INTRO.NDX is missing: read at 80 columns, without labels"},
      {"lesson of any bytes", "", binary + binary, std::string(130, '\x07'), "the bytes laid over the index left out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AuthorScene s;
    const std::pair<const char*, const std::string*> files[] = {{"INTRO.LES", &c.les}, {"INTRO.CBT", &c.cbt}, {"INTRO.NDX", &c.ndx}};
    for (const auto& [name, bytes] : files)
      if (!bytes->empty()) writeFile(s.b(name), *bytes);
    s.open("{Enter}");
    EXPECT_TRUE(s.shows(c.note)) << s.screen();
    const test::Ending ending = s.open("{Enter}{Esc}{Esc}{Esc}");
    EXPECT_TRUE(ending.started) << s.screen();
    for (const auto& [name, bytes] : files) {
      if (bytes->empty()) EXPECT_FALSE(std::filesystem::exists(s.b(name))) << name;
      else EXPECT_EQ(readFile(s.b(name)), *bytes) << name;
    }
  }
}

// A narrower width keeps every line whole: the frames with longer lines are marked in the
// list, and the lesson is not prepared until they are shortened.
TEST(Author, ANarrowerWidthFlagsTheLinesItCannotHold) {
  AuthorScene s;
  std::string wide = TWO_FRAMES;
  wide.replace(wide.find("width 40"), 8, "width 80");
  wide.replace(wide.find("Capital of France?"), 18, "Which city is the capital of France, on the Seine?");
  writeFile(s.b("INTRO.LES"), wide);
  s.open("{Enter}W4");
  EXPECT_TRUE(s.shows("frame 2, line 1: 50 characters, 12 more than a line of this lesson holds")) << s.screen();
  s.open("{Enter}W4{Enter}");
  EXPECT_EQ(s.row(5), "  2!    quiz           question   Which city is the capital of France, on th");
  EXPECT_EQ(s.row(22), "  ! a frame with a line longer than the width holds (kept whole).");
  s.open("{Enter}W4{Enter}{Down}{Enter}");
  EXPECT_EQ(s.row(1), std::string(19, ' ') + "!Which city is the capital of France, o") << s.screen();
  s.open("{Enter}W4{Enter}{F8}");
  EXPECT_TRUE(s.shows("Not prepared: these lines are longer than the lesson's width holds:")) << s.screen();
  EXPECT_FALSE(std::filesystem::exists(s.b("INTRO.CBT")));
  std::string narrow = wide;
  narrow.replace(narrow.find("width 80"), 8, "width 40");
  EXPECT_EQ(s.source("INTRO.LES"), narrow);
}

// Each form names the lines the presenter reads for that meaning.
TEST(QuestionForm, FieldsNameTheLinesOfTheirMeaning) {
  struct Case {
    int frameType;
    const char* name;
    int line;
  } cases[] = {
      {lesson::QUESTION_FRAME, "Right answer 1", 16},   {lesson::QUESTION_FRAME, "Right answer 4", 19},
      {lesson::QUESTION_FRAME, "Right: highlight", 24}, {lesson::QUESTION_FRAME, "Right: go to", 27},
      {lesson::QUESTION_FRAME, "Right: text 1", 29},    {lesson::QUESTION_FRAME, "Final: finish", 36},
      {lesson::QUESTION_FRAME, "Wrong 1: answer", 41},  {lesson::QUESTION_FRAME, "Wrong 1: text 3", 53},
      {lesson::QUESTION_FRAME, "Wrong 4: answer", 80},  {lesson::QUESTION_FRAME, "Wrong 4: tune", 86},
      {lesson::QUESTION_FRAME, "Hint 2, line 1", 100},  {lesson::QUESTION_FRAME, "Automatic hint 1, line 1", 105},
      {lesson::QUESTION_FRAME, "Keep case", 103},       {lesson::QUESTION_FRAME, "Answer field", 111},
      {lesson::TRUE_FALSE_FRAME, "True is right (set)", 16}, {lesson::TRUE_FALSE_FRAME, "Wrong: text 1", 51},
      {lesson::TRUE_FALSE_FRAME, "False is right (set)", 19}, {lesson::TRUE_FALSE_FRAME, "Hint 2, line 3", 102},
      {lesson::MATCHING_FRAME, "Show right letters (set)", 40}, {lesson::MATCHING_FRAME, "Keep blanks", 94},
      {lesson::MATCHING_FRAME, "Item 6: letter", 21},   {lesson::MATCHING_FRAME, "Pass mark", 22},
      {lesson::MATCHING_FRAME, "Highest letter", 103},  {lesson::MATCHING_FRAME, "Right: Advanced", 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FormField> fields = formFields(c.frameType);
    const auto field = std::find_if(fields.begin(), fields.end(), [&](const FormField& f) { return f.name == c.name; });
    ASSERT_NE(field, fields.end());
    EXPECT_EQ(field->line, c.line);
  }
  EXPECT_TRUE(formFields(lesson::TEXT_FRAME).empty());
}

// Typed into its form, each field of each kind is its line in the saved source.
TEST(QuestionForm, EachKindsFieldsAreWrittenAsTheirLines) {
  const struct {
    int type;
    const char* field;
    const char* typed;
    const char* line;
  } cases[] = {
      {lesson::QUESTION_FRAME, "Right answer 2", "rome", "17|rome"},
      {lesson::QUESTION_FRAME, "Wrong 2: text 1", "Not that one.", "64|Not that one."},
      {lesson::QUESTION_FRAME, "Hint 2, line 1", "It is on the Tiber.", "100|It is on the Tiber."},
      {lesson::QUESTION_FRAME, "Automatic hint 1, line 2", "Think of Italy.", "106|Think of Italy."},
      {lesson::TRUE_FALSE_FRAME, "False is right (set)", "false", "19|false"},
      {lesson::MATCHING_FRAME, "Item 2: letter", "a", "17|a"},
      {lesson::MATCHING_FRAME, "Pass mark", "2", "22|2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    AuthorScene s;
    const std::string kind(frameKindName(c.type));
    writeFile(s.b("INTRO.LES"), "frame " + kind + "\n  1|Which?\neof\n");
    const std::vector<FormField> fields = formFields(c.type);
    const auto at = std::find_if(fields.begin(), fields.end(), [&](const FormField& f) { return f.name == c.field; });
    ASSERT_NE(at, fields.end());
    std::string keys = "{Enter}{F9}";
    for (auto i = fields.begin(); i != at; ++i) keys += "{Down}";
    s.open(keys + "{Enter}" + c.typed + "{Enter}{F10}{F7}");
    std::string line = c.line;
    line.insert(0, line.find('|') < 3 ? 3 - line.find('|') : 0, ' ');
    EXPECT_EQ(s.source("INTRO.LES"), "frame " + kind + "\n  1|Which?\n" + line + "\neof\n");
  }
}

// A matching frame's form says how the presenter takes its items: the run of key letters up to
// the first empty one, and the letters an entry may use.
TEST(QuestionForm, AMatchingFormSaysHowTheItemsAreTaken) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), "frame matching\n 1|Match\n16|c\n17|a\n19|d\neof\n");
  s.open("{Enter}{F9}");
  EXPECT_EQ(s.row(22), "2 items, key c a, letters a to d; item 4 after a gap does not count");
  s.open("{Enter}{F9}{Down}{Down}{Enter}b{Enter}");
  EXPECT_EQ(s.row(22), "4 items, key c a b d, letters a to f.") << s.screen();
}

// The tester says what the presenter does with the same answer to the same frame: the right
// block, an anticipated wrong answer's block, or the first automatic hint.
TEST(QuestionForm, TheAnswerTesterAgreesWithThePresentersJudge) {
  constexpr const char* QUESTION = R"(frame question
  1|Which planet is red?
 16|mars the&red&planet
 17|ares
 29|Right!
 41|venus *arth
 51|Not that one.
 93|./
105|Think again.
gen
eof
)";
  const AuthorLesson lesson = lessonFromSource(QUESTION);
  const struct {
    const char* answer;
    AnswerVerdict verdict;
    const char* feedback;
  } cases[] = {
      {"Mars", AnswerVerdict::Right, "Right!"},
      {"the red planet", AnswerVerdict::Right, "Right!"},
      {"ares.", AnswerVerdict::Right, "Right!"},
      {"VENUS", AnswerVerdict::AnticipatedWrong, "Not that one."},
      {"Earth", AnswerVerdict::AnticipatedWrong, "Not that one."},
      {"the earth", AnswerVerdict::Unanticipated, "Think again."},
      {"jupiter", AnswerVerdict::Unanticipated, "Think again."},
      {"marsh", AnswerVerdict::Unanticipated, "Think again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(judgeTypedAnswer(lesson, lesson.frames.at(0), c.answer).verdict, c.verdict);
    test::PresenterMachine presenter;
    presenter.prepare(QUESTION);
    presenter.run(std::string(c.answer) + "{Enter}");
    EXPECT_TRUE(presenter.screenText().find(c.feedback) != std::string::npos) << presenter.screenText();
  }
}

TEST(QuestionForm, AFieldTypedInTheFormIsItsLineInTheSource) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  std::string downs;
  for (int i = 0; i < 12; ++i) downs += "{Down}";
  s.open("{Enter}{Down}{F9}" + downs + "{Enter}london{Enter}{Down}{F2}london{Enter}");
  EXPECT_EQ(s.row(1), "Frame 2, question: its form");
  EXPECT_EQ(s.row(23), "\"london\": an anticipated wrong answer (line 41).") << s.screen();
  s.open("{Enter}{Down}{F9}" + downs + "{Enter}london{Enter}{F10}{F7}");
  std::string expected = TWO_FRAMES;
  expected.replace(expected.find("   29|Right!\n"), 13, "   29|Right!\n   41|london\n");
  EXPECT_EQ(s.source("INTRO.LES"), expected);
}

// In the question's form (frame 2), the right block's tune (5 fields down), Advanced line and
// branch target, each one field further.
constexpr const char* RIGHT_TUNE = "{Enter}{Down}{F9}{Down}{Down}{Down}{Down}{Down}";

// F3 plays the tune on the speaker as the presenter would; F4 chooses the Advanced line's file
// among the course drive's control files and the branch target among the lesson's labels.
TEST(QuestionForm, PlaysTheTuneAndChoosesFilesAndLabels) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  writeFile(s.b("PLOUGH.KSG"), "R M\r\nE\r\n");
  writeFile(s.b("MOON.KSG"), "R M\r\nE\r\n");
  constexpr const char* TUNE = "T200L16O4CEGO5C8";
  s.open(std::string(RIGHT_TUNE) + "{Enter}" + TUNE + "{Enter}{F3}");
  MusicState state;
  const std::vector<Tone> tune = parseMusic(TUNE, state);
  std::vector<Tone> played;
  for (const PlayedTone& tone : s.machine.tones()) played.push_back(tone.tone);
  EXPECT_EQ(played, tune);
  EXPECT_EQ(s.row(23), "Played as the student hears it while music is on.");

  s.open(std::string(RIGHT_TUNE) + "{Down}{F4}G");
  EXPECT_EQ(s.row(1), "Right: Advanced: which of the pictures on B:?");
  EXPECT_EQ(s.row(3), "\x10 MOON.KSG");
  EXPECT_EQ(s.row(4), "  PLOUGH.KSG");
  s.open(std::string(RIGHT_TUNE) + "{Down}{F4}G{Down}{Enter}{Down}{F4}");
  EXPECT_EQ(s.row(3), "\x10 intro           frame 1, text") << s.screen();
  EXPECT_EQ(s.row(5), "  end             the end of the lesson");
  s.open(std::string(RIGHT_TUNE) + "{Down}{F4}G{Down}{Enter}{Down}{F4}{Enter}{F10}{F7}");
  std::string expected = TWO_FRAMES;
  expected.replace(expected.find("   16|Paris\n"), 12, "   16|Paris\n   26|G:PLOUGH\n   27|intro\n");
  EXPECT_EQ(s.source("INTRO.LES"), expected);
}

// Typed by hand, a target the lesson has no label for, or an Advanced line whose file is not on
// the course drive, is said; N leaves the field as it was, Y keeps what was typed.
TEST(QuestionForm, ATargetOrFileTheLessonLacksIsSaidBeforeItIsKept) {
  const struct {
    const char* field;
    const char* typed;
    const char* said;
  } cases[] = {
      {"{Down}{Down}", "Sum Mary", "No label summary in the lesson: the student sees \"Oops!  No summary found\"."},
      {"{Down}", "G:NOPE", "B:NOPE.KSG is not on the course drive."},
      {"{Down}", "picture", "The student sees \"Oops!  Error in the `Advanced' line\": not G:, V: or b:."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    AuthorScene s;
    writeFile(s.b("INTRO.LES"), TWO_FRAMES);
    const std::string keys = std::string(RIGHT_TUNE) + c.field + "{Enter}" + c.typed + "{Enter}";
    s.open(keys);
    EXPECT_EQ(s.row(22), c.said) << s.screen();
    s.open(keys + "N{F10}{F7}");
    EXPECT_EQ(s.source("INTRO.LES"), TWO_FRAMES);
    s.open(keys + "Y{F10}{F7}");
    EXPECT_NE(s.source("INTRO.LES").find(std::string("|") + c.typed + "\n"), std::string::npos);
  }
  // The lesson's own labels, in any case and spacing, and the presenter's targets pass.
  const AuthorLesson lesson = lessonFromSource(TWO_FRAMES);
  for (const char* target : {"QUIZ", "!intro", "end", "Return", "!"}) EXPECT_EQ(targetProblem(lesson, target), std::nullopt) << target;
}

// On the 40 columns of the colour display, a problem with a long target takes the rows it needs
// above the question (three here, where two cut off its end), in the question form and in the
// flags form alike.
// A problem said before a typed target is kept stands below the form's fields, the question on
// the last row: every field stays in sight while the instructor answers.
TEST(QuestionForm, AProblemLeavesTheFieldsInSight) {
  AuthorScene s;
  writeFile(s.b("INTRO.LES"), TWO_FRAMES);
  const std::string toBranch = std::string(RIGHT_TUNE) + "{Down}{Down}";
  s.open(toBranch);
  std::vector<std::string> fields;
  for (int row = 3; row <= 21; ++row) fields.push_back(s.row(row));
  ASSERT_EQ(fields.back().substr(0, 10), "  Wrong 1:") << s.screen();
  s.open(toBranch + "{Enter}ThereIsNoSuchFrame{Enter}");
  for (int row = 3; row <= 21; ++row) EXPECT_EQ(s.row(row), fields[static_cast<std::size_t>(row - 3)]) << s.screen();
  EXPECT_EQ(s.row(22), "No label thereisnosuchf in the lesson: the student sees \"Oops!  No");
  EXPECT_EQ(s.row(23), "  thereisnosuchf found\".");
  EXPECT_EQ(s.row(24), "Keep it all the same? Press Y for yes, any other key for no.");
}

// The frame's flags, opened from a 40-column frame on the colour display.
TEST(Author, ALongProblemTakesTheRowsItNeedsOnFortyColumns) {
  for (const std::string& form : {std::string("{Enter}{Enter}{F2}{Down}")}) {
    SCOPED_TRACE(form);
    AuthorScene s;
    s.machine.pc().console.selectAdapter(Adapter::Colour);
    writeFile(s.machine.drive('A') / "VARS", "2,2,44,28,7,1,1,3,1\r\n\x1a");
    writeFile(s.b("INTRO.LES"), TWO_FRAMES);
    s.open(form + "{Enter}ThereIsNoSuchFrame{Enter}");
    EXPECT_EQ(s.row(20), "No label thereisnosuchf in the lesson:") << s.screen();
    EXPECT_EQ(s.row(21), "  the student sees \"Oops!  No");
    EXPECT_EQ(s.row(22), "  thereisnosuchf found\".");
    EXPECT_EQ(s.row(23), "  Keep it all the same?");
  }
}

}  // namespace
}  // namespace ks
