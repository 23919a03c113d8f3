// The lesson's index: the record length and terminator of its header, the label entries packed
// into its records, and the stop for an index the presenter cannot read.
#include <gtest/gtest.h>

#include "presenter/core/fold_case.h"
#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {
namespace {

// A lesson with one text frame per label, labels named as given.
std::string labelledLesson(std::string_view settings, const std::vector<std::string>& labels) {
  // Three records a label make the positions predictable: label n, counted from 1, points at
  // record 3(n - 1) + 1, so the second is at 4.
  std::string source(settings);
  for (const std::string& label : labels) source += "label " + label + "\nframe text\n1|" + label + "\ngen\n";
  return source + "eof\n";
}

std::vector<std::string> numberedLabels(int count, std::string_view prefix = "L") {
  std::vector<std::string> labels;
  for (int i = 1; i <= count; ++i) labels.push_back(std::string(prefix) + std::to_string(i));
  return labels;
}

std::vector<std::string> labelsRead(const Presenter& p) {
  std::vector<std::string> labels;
  for (const LabelEntry& entry : p.index.labelTable) labels.push_back(entry.label);
  return labels;
}

// An index record of 128 bytes holds 128 / (width + 2) entries, so widths 14, 1, 126 and 40 give
// 8, 42, 1 and 3. The label counts run past a full record, 9 being 8 plus 1 and 43 being 42 plus
// 1, so reading has to carry on into the next.
TEST(LessonIndex, EntriesArePackedByTheLabelFieldWidth) {
  struct Case {
    int fieldLength;
    int labels;
  } cases[] = {{14, 9}, {1, 43}, {126, 3}, {40, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fieldLength);
    PresenterMachine m;
    std::vector<std::string> labels;
    // A field of width 1 holds a single letter, and with 43 labels the letters repeat after z, so
    // entries are checked by position and not looked up by name.
    for (int i = 0; i < c.labels; ++i) labels.push_back(c.fieldLength == 1 ? std::string(1, static_cast<char>('a' + i % 26)) : "L" + std::to_string(i + 1));
    m.prepare(labelledLesson("label-field " + std::to_string(c.fieldLength) + "\n", labels));
    Presenter& p = m.startedUp();
    ASSERT_EQ(p.index.labelTable.size(), labels.size());
    // Each frame is three records: header, line, gen.
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(p.index.labelTable[i].recordNumber, static_cast<long>(3 * i + 1)) << i;
    }
    EXPECT_EQ(p.index.labelTable.back().label, foldCase(labels.back()));
    EXPECT_TRUE(p.index.haveLabels);
  }
}

// Blanks and a leading ! are dropped and capitals folded in the table, but findLabel takes the
// name as given. Callers must pass the normal form: skip is found at record 4, Skip is not.
TEST(LessonIndex, LabelsAreKeptInTheirNormalForm) {
  PresenterMachine m;
  m.prepare(labelledLesson("", {"Part Two", "!Skip", "A B C"}));
  Presenter& p = m.startedUp();
  EXPECT_EQ(labelsRead(p), (std::vector<std::string>{"parttwo", "skip", "abc"}));
  EXPECT_EQ(findLabel(p, "skip"), 4);
  EXPECT_EQ(findLabel(p, "Skip"), std::nullopt);
}

// abcde fills the field of 5 and leaves no room for a terminator, so the width has to end the
// label. The shorter ab is still cut at its terminator.
TEST(LessonIndex, AFieldWithoutTerminatorIsTakenWhole) {
  PresenterMachine m;
  m.prepare(labelledLesson("label-field 5\n", {"abcde", "ab"}));
  EXPECT_EQ(labelsRead(m.startedUp()), (std::vector<std::string>{"abcde", "ab"}));
}

// labelCount keeps the header's 5 while the table ends at 3 entries, so code that walks the table
// must go by its size and not by the count.
TEST(LessonIndex, TheEndLabelIsTheLastOneRead) {
  PresenterMachine m;
  m.prepare(labelledLesson("", {"one", "two", "End", "four", "five"}));
  Presenter& p = m.startedUp();
  EXPECT_EQ(p.index.labelCount, 5);
  EXPECT_EQ(labelsRead(p), (std::vector<std::string>{"one", "two", "end"}));
  EXPECT_EQ(findLabel(p, "four"), std::nullopt);
}

TEST(LessonIndex, NoLabelsWhenTheCountIsZeroOrLess) {
  for (int count : {0, -3}) {
    PresenterMachine m;
    m.prepare(labelledLesson("label-count " + std::to_string(count) + "\n", {"one"}));
    Presenter& p = m.startedUp();
    EXPECT_FALSE(p.index.haveLabels);
    EXPECT_TRUE(p.index.labelTable.empty());
  }
}

// With 135 labels the last 5 are dropped without stopping the lesson; l130 is still found, at
// record 388.
TEST(LessonIndex, MoreThanTheTableHoldsKeepsTheFirstEntries) {
  PresenterMachine m;
  m.prepare(labelledLesson("", numberedLabels(135)));
  Presenter& p = m.startedUp();
  ASSERT_EQ(p.index.labelTable.size(), 130u);
  EXPECT_EQ(findLabel(p, "l130"), 3 * 129 + 1);
  EXPECT_EQ(findLabel(p, "l131"), std::nullopt);
}

// Lengths 0, -1 and 200 fall back to 80. The field limits are the length used less 2, so 40 gives
// 38, and of the lengths listed just 40 changes the screen width.
TEST(LessonIndex, TheHeaderGivesTheRecordLength) {
  struct Case {
    int stored;
    int used;
    int screenWidth;
  } cases[] = {{0, 80, 80}, {200, 80, 80}, {-1, 80, 80}, {40, 40, 40}, {64, 64, 80}, {128, 128, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PresenterMachine m("", colourHandover());
    m.prepare("width " + std::to_string(c.stored) + "\nterminator |\n" + std::string(ONE_FRAME));
    Presenter& p = m.startedUp();
    EXPECT_EQ(p.index.lessonRecordLength, c.used);
    EXPECT_EQ(p.index.terminatorChar, '|');
    EXPECT_EQ(p.display.field.colMax, c.used - 2);
    EXPECT_EQ(p.display.field.lenMax, c.used - 2);
    EXPECT_EQ(m.screen().width, c.screenWidth);
  }
}

// Widths 1 to 126 give 42 down to 1 entries a record; 127 gives 128 / 129, which is 0. The patch
// writes the width low byte first, so FE FF is -2.
TEST(LessonIndex, EntriesPerRecordOutsideOneToFortyTwoStopTheLesson) {
  // Field lengths 0 and -1 give 64 and 128 entries a record; -2 would divide by nothing.
  for (std::string_view field : {"\\x00\\x00", "\\xFF\\xFF", "\\xFE\\xFF", "\\x7F\\x00"}) {
    SCOPED_TRACE(field);
    PresenterMachine m;
    m.prepare(labelledLesson("index-patch 3 " + std::string(field) + "\n", {"one"}));
    // Starting from a state other than 0 makes the final check for 0 show that stopping the lesson
    // resets it.
    m.pc().bios.setRunState(2);
    ASSERT_TRUE(m.run("").waitingForKey);
    EXPECT_EQ(m.from(3, 22), "Please tell your instructor that");
    EXPECT_EQ(m.from(4, 22), "the lesson file for ABC");
    // ABC starts at column 42, which is 22 plus the 20 characters before it.
    EXPECT_EQ(m.attribute(4, 42), BRIGHT);
    EXPECT_EQ(m.from(5, 22), "contains unusable information.");
    EXPECT_EQ(m.row(6), "");
    EXPECT_EQ(m.from(7, 22), "Sorry, but I am unable to proceed.");
    EXPECT_EQ(m.from(20, 22), "Press " + std::string(ENTER_PICTURE) + " to continue.");
    const Ending ending = m.run("{Enter}");
    EXPECT_EQ(ending.status, 1);
    EXPECT_FALSE(ending.started);
    EXPECT_EQ(m.runState(), 0);
  }
}

// A short index does not stop the lesson: the table still gets the 20 entries of the count, and
// the labels that are there can be found.
TEST(LessonIndex, AnIndexShorterThanItsCountReadsEmptyEntries) {
  PresenterMachine m;
  m.prepare(labelledLesson("label-count 20\nindex-size 160\n", {"one", "two"}));
  Presenter& p = m.startedUp();
  EXPECT_EQ(findLabel(p, "two"), 4);
  EXPECT_EQ(p.index.labelTable.size(), 20u);
}

}  // namespace
}  // namespace ks::test
