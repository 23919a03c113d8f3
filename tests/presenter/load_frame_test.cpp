// The lesson line interpreter: every record kind of the lesson file, the records it refuses, the
// option block, the end of the lesson, and the prompt for the course diskette.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {
namespace {

// Frames are kept as copies, because loadAll loads into slot 1 again and again and a reference
// would show the last frame loaded.
struct Loaded {
  std::vector<FrameSlot> frames;
  bool emptyLesson = false;  // the first load met the end marker
};

// Loads frame after frame, as the frame cycle does, until the end marker.
Loaded loadAll(Presenter& p) {
  Loaded loaded;
  p.loader.loadSlot = 1;
  // The limit turns a loader that does not report the end into a failed test instead of an endless
  // loop.
  for (int guard = 0; guard < 100; ++guard) {
    loadFrame(p);
    // firstLoad tells an end met at once from an end after some frames, so it is looked at before
    // endReached. It is set to 0 once a frame is loaded, so that a later end does not pass for an
    // empty lesson.
    if (p.loader.firstLoad == 2) {
      loaded.emptyLesson = true;
      return loaded;
    }
    if (p.loader.endReached) return loaded;
    p.loader.firstLoad = 0;
    loaded.frames.push_back(p.loader.slot(1));
  }
  ADD_FAILURE() << "the lesson did not end";
  return loaded;
}

Loaded loadLesson(PresenterMachine& m, std::string_view source) {
  m.prepare(source);
  return loadAll(m.startedUp());
}

// A header names the type and may carry a line of its own, such as 7|Head. Lines can be numbered
// past the rows shown: 150 is stored although a tf frame shows 15. In the raw header the character
// between mc and tf does not matter, nor do the words after it. frameStart is the number of
// records before the header.
TEST(LoadFrame, HeadersGiveTheFrameTypeAndItsRows) {
  struct Case {
    const char* header;
    int type;
    int rows;
    int headerLine;  // the line the header itself holds, 0 for none
  } cases[] = {
      {"frame text", 4, 24, 0},       {"frame ques", 1, 15, 0},         {"frame match", 3, 12, 0},
      {"frame tf", 2, 15, 0},         {"raw mc?tf and more", 2, 15, 0}, {"frame question 7|Head", 1, 15, 7},
      {"frame tf 150|Head", 2, 15, 150}, {"frame matching 1|Head", 3, 12, 1}, {"frame text 24|Head", 4, 24, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    PresenterMachine m;
    const Loaded loaded = loadLesson(m, "register CLASS1\n" + std::string(c.header) + "\n2|Body\neof\n");
    ASSERT_EQ(loaded.frames.size(), 1u);
    const FrameSlot& frame = loaded.frames[0];
    EXPECT_EQ(frame.frameType, c.type);
    EXPECT_EQ(frame.displayRows, c.rows);
    EXPECT_EQ(frame.frameStart, 1);  // the header is record 2, after the registration record
    EXPECT_EQ(frame.line(2), "Body");
    if (c.headerLine != 0) {
      EXPECT_EQ(frame.line(c.headerLine), "Head");
    }
  }
}

// Inside a frame the line numbers must lie from 1 to 150. The lessons that open with a number or
// with gen meet it where a header is due. In a raw header the type must stand one character after
// mc and be a whole word: mctext and tfx are both refused.
TEST(LoadFrame, RecordsThatContradictTheFormatStopTheLesson) {
  const char* lessons[] = {
      "1000|x\neof\n",           "2000|x\neof\n",         "6000|x\neof\n",           "0|x\neof\n",
      "999|x\neof\n",            "-4001|x\neof\n",        "gen\neof\n",              "raw mc xyzzy\neof\n",
      "raw mc tfx\neof\n",       "raw mctext\neof\n",     "frame text 151|x\neof\n", "frame text\n151|x\neof\n",
      "frame text\n0|x\neof\n",  "frame text\n-5|x\neof\n", "frame text\n1000|x\neof\n",
  };
  for (const char* lesson : lessons) {
    SCOPED_TRACE(lesson);
    PresenterMachine m;
    m.prepare(lesson);
    ASSERT_TRUE(m.run("").waitingForKey);
    EXPECT_EQ(m.from(5, 22), "contains unusable information.") << m.screenText();
    EXPECT_EQ(m.run("{Enter}").status, 1);
    EXPECT_EQ(m.runState(), 0);
  }
}

// The header that ends a frame is left for the next load, so frame two starts at 2, with two
// records before it. The register record inside that frame adds no line but takes up a record,
// which puts frame three at 5.
TEST(LoadFrame, ANextHeaderEndsTheFrameAndIsReadAgain) {
  PresenterMachine m;
  const Loaded loaded = loadLesson(m, "frame text\n1|One\nframe text 2|Two\n3|Three\nregister inside\nframe text\n1|Four\neof\n");
  ASSERT_EQ(loaded.frames.size(), 3u);
  EXPECT_EQ(loaded.frames[0].line(1), "One");
  EXPECT_EQ(loaded.frames[1].line(2), "Two");
  EXPECT_EQ(loaded.frames[1].line(3), "Three");
  EXPECT_EQ(loaded.frames[1].frameStart, 2);
  EXPECT_EQ(loaded.frames[2].line(1), "Four");
  EXPECT_EQ(loaded.frames[2].frameStart, 5);
}

// gen belongs to the frame it ends: after three records the pointer is 3 and the next load begins
// at the following header. Left unread, gen would be met where a header is due, and that stops the
// lesson.
TEST(LoadFrame, GenEndsTheFrameAndIsConsumed) {
  PresenterMachine m;
  m.prepare("frame text\n1|One\ngen\nframe text\n1|Two\ngen\neof\n");
  Presenter& p = m.startedUp();
  p.loader.loadSlot = 1;
  loadFrame(p);
  EXPECT_EQ(p.loader.recordPointer, 3);
  p.loader.firstLoad = 0;
  loadFrame(p);
  EXPECT_EQ(p.loader.slot(1).line(1), "Two");
  EXPECT_EQ(p.loader.slot(1).frameStart, 3);
  EXPECT_EQ(p.loader.recordPointer, 6);
  EXPECT_EQ(p.loader.slot(1).line(2), "");
}

TEST(LoadFrame, LinesAreCutAtTheTerminatorOrKeepTheirPadding) {
  PresenterMachine m;
  const Loaded loaded = loadLesson(m, "width 20\nframe text\n1|short\n2||padded\n3|first\n3|second\n4|\neof\n");
  const FrameSlot& frame = loaded.frames.at(0);
  EXPECT_EQ(frame.line(1), "short");
  EXPECT_EQ(frame.line(2), "padded" + std::string(12, ' '));
  EXPECT_EQ(frame.line(3), "second");
  EXPECT_EQ(frame.line(4), "");
  EXPECT_EQ(frame.line(5), "");
}

// A registration record is not a frame, so an end marker right after it still makes the lesson
// empty, and the frame behind the marker is not loaded.
TEST(LoadFrame, TheFirstRecordBeingTheEndMakesAnEmptyLesson) {
  PresenterMachine m;
  EXPECT_TRUE(loadLesson(m, "register CLASS1\neof\nframe text\n1|never\neof\n").emptyLesson);

  PresenterMachine whole;
  whole.prepare("eof\n");
  // Straight to the summary, and from there to the front end.
  const Ending ending = whole.run("{Enter}");
  ASSERT_TRUE(ending.started);
  EXPECT_EQ(whole.runState(), 3);
}

// An options header can carry an option, as a frame header can carry a line. Numbers 12 and 0 are
// counted as defects without stopping the lesson, while 10 is kept. The first block takes six
// records with its gen, so the frame starts at 6; the second has no gen.
TEST(LoadFrame, OptionBlocksSetTheLessonOptions) {
  PresenterMachine m;
  m.prepare(
      "width 20\noptions 4||Keep case\n2||two\n12||defect\n0||defect\n10||x\ngen\nframe text\n1|One\ngen\n"
      "options\n7||seven\nframe text\n1|Two\neof\n");
  Presenter& p = m.startedUp();
  const Loaded loaded = loadAll(p);
  ASSERT_EQ(loaded.frames.size(), 2u);
  EXPECT_EQ(loaded.frames[0].frameStart, 6);
  EXPECT_EQ(loaded.frames[1].line(1), "Two");  // the header ended the second block
  EXPECT_EQ(p.loader.option(4), "Keep case" + std::string(9, ' '));
  EXPECT_EQ(p.loader.option(2), "two" + std::string(15, ' '));
  EXPECT_EQ(p.loader.option(10).substr(0, 1), "x");
  EXPECT_EQ(p.loader.option(7).substr(0, 5), "seven");
  EXPECT_EQ(p.loader.option(1), "");
  EXPECT_FALSE(p.loader.caseFolding);
  EXPECT_EQ(p.stats.counters[DEFECT_COUNT], 2);
}

// The first character of option 4 decides: a leading blank leaves folding on even with text after
// it, and an empty option is nothing but padding. Text in option 3 has no say in it.
TEST(LoadFrame, CaseFoldingStaysOnUnlessOptionFourIsSet) {
  for (const char* option : {"4|| keep", "4||", "3||Keep"}) {
    SCOPED_TRACE(option);
    PresenterMachine m;
    m.prepare("options\n" + std::string(option) + "\ngen\nframe text\n1|One\neof\n");
    Presenter& p = m.startedUp();
    loadAll(p);
    EXPECT_TRUE(p.loader.caseFolding);
  }
}

// A file may end where a frame search begins (after "gen"), or in the end marker's record once
// the marker itself is whole: the lesson ends there as at the marker.
TEST(LoadFrame, ALessonWithoutAnEndMarkerEndsWithItsFileAfterAWholeFrame) {
  // In the second lesson, 405 bytes are five records of 80 and the first 5 bytes of the sixth,
  // which holds the end marker.
  const std::string lessons[] = {
      "frame text\n1|One\ngen\nframe text\n1|Last\ngen\n",
      "frame text\n1|One\ngen\nframe text\n1|Last\neof\nlesson-size 405\n",
  };
  for (const std::string& lesson : lessons) {
    SCOPED_TRACE(lesson);
    PresenterMachine m;
    const Loaded loaded = loadLesson(m, lesson);
    ASSERT_EQ(loaded.frames.size(), 2u);
    EXPECT_EQ(loaded.frames[1].line(1), "Last");

    PresenterMachine whole;
    whole.prepare(lesson);
    // Two Enters pass the two frames and the third leaves the summary.
    EXPECT_TRUE(whole.run("{Enter}{Enter}{Enter}").started);
  }
}

// The pointer is set by hand to stand for a jump that lands before the file. Loading must stop at
// the message instead of reading from there.
TEST(LoadFrame, AJumpBeforeTheFirstRecordStopsTheLesson) {
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  Presenter& p = m.startedUp();
  p.loader.loadSlot = 1;
  p.loader.recordPointer = -3;
  ASSERT_TRUE(m.call("", [&] { loadFrame(p); }).waitingForKey);
  EXPECT_EQ(m.from(5, 22), "contains unusable information.");
}

// The key callbacks drive the scene. The first copies the rows while the prompt is up, since they
// are blank again after the load; the second reopens the file before Enter takes effect. The
// pointer is already 1 when the first read fails, so the retry must not advance it, or the header
// would be skipped and the frame would lose its type.
TEST(LoadFrame, AReadErrorAsksForTheCourseDisketteAndReadsTheSameRecordAgain) {
  PresenterMachine m;
  m.prepare("frame text\n1|One\n2|Two\neof\n");
  Presenter& p = m.startedUp();
  p.loader.loadSlot = 1;
  closeLessonFile(p);  // the diskette is out of the drive
  std::string alertRow, promptRow;
  std::uint8_t alertLook = 0;
  long pointerAtPrompt = 0;
  m.onKey(1, [&] {
    alertRow = m.from(24, 2);
    alertLook = m.attribute(24, 2);
    promptRow = m.from(25, 22);
    pointerAtPrompt = p.loader.recordPointer;
  });
  m.onKey(2, [&] { openLessonFile(p); });  // the student puts it back and presses Enter
  const Ending ending = m.call("x{Enter}", [&] { loadFrame(p); });
  EXPECT_FALSE(ending.waitingForKey);
  EXPECT_EQ(alertRow, "Insert the Course Diskette");
  EXPECT_EQ(alertLook, REVERSE);
  EXPECT_EQ(promptRow, "Press " + std::string(ENTER_PICTURE) + " to continue.");
  EXPECT_EQ(pointerAtPrompt, 1);
  EXPECT_EQ(m.beeps(), 2);  // the alert, and the x that is not Enter
  EXPECT_EQ(p.loader.slot(1).frameType, TEXT_FRAME);
  EXPECT_EQ(p.loader.slot(1).line(1), "One");
  EXPECT_EQ(p.loader.slot(1).line(2), "Two");
  EXPECT_EQ(m.from(24, 2), "");
  EXPECT_EQ(m.from(25, 2), "");
  EXPECT_EQ(p.errors.handlerInForce, ErrorHandler::General);
}

// The reads this process has made of any file (read, pread...), as the operating system counts
// them; none when it does not say.
std::optional<long> readCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "syscr:") return value;
  return std::nullopt;
}

// A frame's records lie one after another: a load reads them with one read of the lesson file,
// not one read a record (on a network share each read is a round trip).
TEST(LoadFrame, AFrameIsReadWithOneReadOfTheLessonFile) {
  std::string source = "frame text\n";
  for (int line = 1; line <= 24; ++line) source += std::to_string(line) + "|Line " + std::to_string(line) + "\n";
  source += "gen\nframe question\n1|Next\n16|answer\n100|Its hint\neof\n";
  PresenterMachine m;
  m.prepare(source);
  Presenter& p = m.startedUp();
  const std::optional<long> first = readCalls();
  const std::optional<long> second = readCalls();
  if (!first || !second) GTEST_SKIP() << "the system does not count a process's reads";
  const long counting = *second - *first;  // the reads of counting itself

  p.loader.loadSlot = 1;
  for (const char* frame : {"the first frame", "the frame after it"}) {
    SCOPED_TRACE(frame);
    const long before = *readCalls();
    loadFrame(p);
    EXPECT_EQ(*readCalls() - before - counting, 1);
    p.loader.firstLoad = 0;
  }
  EXPECT_EQ(p.loader.slot(1).line(1), "Next");
  EXPECT_EQ(p.loader.slot(1).line(100), "Its hint");
  EXPECT_FALSE(p.loader.endReached);
}

}  // namespace
}  // namespace ks::test
