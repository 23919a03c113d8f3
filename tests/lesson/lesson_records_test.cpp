// The bytes the compiler writes for each kind of record and for the index.
#include <gtest/gtest.h>

#include <string>

#include "lesson/lesson_compiler.h"

namespace ks::lesson {
namespace {

// Compiles short sources and compares the resulting lesson and index bytes with literals written
// out by hand. Lesson records have the width the source sets, while the index is a 128-byte header
// followed by 128-byte records of label entries. The later tests turn to warnings, counts and
// source errors. Numbers are stored as two bytes, low byte first, in both files.
std::string bytesOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string lessonOf(const std::string& source) { return bytesOf(compile(source).lesson); }
std::string indexOf(const std::string& source) { return bytesOf(compile(source).index); }

// Fills a record up to its width. resize would also cut a longer text, so the text passed in must
// fit.
std::string padded(std::string text, std::size_t width, char padding = ' ') {
  text.resize(width, padding);
  return text;
}

struct RecordCase {
  const char* statement;
  std::string record;  // the start of the record; blanks fill it to 40
};

class RecordKinds : public testing::TestWithParam<RecordCase> {};

// The source holds the width and one statement, so the lesson must be exactly one record of 40
// bytes. A second record or a missing blank fails the comparison.
TEST_P(RecordKinds, WritesTheRecordTheLoaderReads) {
  const RecordCase& c = GetParam();
  EXPECT_EQ(lessonOf(std::string("width 40\n") + c.statement + "\n"), padded(c.record, 40));
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Statements, RecordKinds,
    testing::Values(
        RecordCase{"register CLASS1", "r=CLASS1,"},
        RecordCase{"eof", "//eof"},
        RecordCase{"gen", "gen"},
        RecordCase{"frame text", "mc text "},
        RecordCase{"frame question", "mc ques "},
        RecordCase{"frame ques", "mc ques "},
        RecordCase{"frame truefalse", "mc tf   "},
        RecordCase{"frame tf", "mc tf   "},
        RecordCase{"frame matching", "mc match"},
        RecordCase{"options", "mc cfmx "},
        // 1007 = 03EFh: a question frame whose header is also line 7
        RecordCase{"frame question 7|Hi", "\xEF\x03Hi~"s},
        RecordCase{"frame truefalse 150|x", "\x66\x08x~"s},   // 2150
        RecordCase{"frame matching 1|x", "\xB9\x0Bx~"s},      // 3001
        RecordCase{"frame text 24|x", "\xB8\x0Fx~"s},         // 4024
        RecordCase{"options 4|Keep", "\x8C\x13Keep~"s},       // 5004
        RecordCase{"options 4||Keep", "\x8C\x13Keep"s},
        RecordCase{"7|Paris", "\x07\x00Paris~"s},
        RecordCase{"111|row=12", "\x6F\x00row=12~"s},
        RecordCase{"16|", "\x10\x00~"s},
        RecordCase{"104|\\x20", "\x68\x00 ~"s},               // a single blank, still a text
        RecordCase{"3||abc", "\x03\x00" "abc"s},              // padding straight after the text
        RecordCase{"3|\\|bar", "\x03\x00|bar~"s},
        RecordCase{"10|x", "\x0A\x00x~"s},
        // numbers the loader refuses or skips, for tests of damaged lessons
        RecordCase{"0|x", "\x00\x00x~"s},
        RecordCase{"151|x", "\x97\x00x~"s},
        RecordCase{"1000|x", "\xE8\x03x~"s},
        RecordCase{"6000|x", "\x70\x17x~"s},
        RecordCase{"-5|x", "\xFB\xFFx~"s},
        RecordCase{"raw mcXtfq", "mcXtfq"},
        RecordCase{"raw \\x00\\x01gen", "\x00\x01gen"s},
        RecordCase{"raw  lead", " lead"}));

TEST(LessonRecords, RecordsFollowEachOtherInSourceOrderWithRepeats) {
  std::string lesson = lessonOf(
      "width 10\n"
      "frame text\n"
      " 2|second\n"
      " 1|first\n"
      " 2|again\n"
      "eof\n");
  EXPECT_EQ(lesson, padded("mc text ", 10) + padded("\x02\x00second~"s, 10) + padded("\x01\x00" "first~"s, 10) +
                        padded("\x02\x00" "again~"s, 10) + padded("//eof", 10));
}

TEST(LessonRecords, TerminatorIsLeftOutWhenTheTextFillsTheRecord) {
  // The number takes 2 of the 8 bytes, so six letters fill the record; the five below leave one
  // byte for the terminator.
  EXPECT_EQ(lessonOf("width 8\n1|abcdef\n"), "\x01\x00" "abcdef"s);
  EXPECT_EQ(lessonOf("width 8\n1|abcde\n"), "\x01\x00" "abcde~"s);
}

TEST(LessonRecords, TerminatorAndPaddingAreTheLessonsOwn) {
  // With a zero byte as terminator and stars as padding, the first record is the number, "ab", the
  // zero and three stars. eof is padded in the same way but gets no terminator.
  EXPECT_EQ(lessonOf("width 8\nterminator \\x00\npadding *\n1|ab\neof\n"), "\x01\x00" "ab\x00***" "//eof***"s);
  // The terminator is byte 60 of the index, at offset 59.
  EXPECT_EQ(indexOf("terminator \\x0D\n")[59], '\x0D');
}

TEST(LessonRecords, CodePageCharactersBecomeTheirBytes) {
  // The box characters, the accented letter and the face become one byte each, \x41 gives A and
  // the doubled backslash gives one. With the number and the terminator that makes exactly 10
  // bytes.
  EXPECT_EQ(lessonOf("width 10\n1|╔═╗é☺\\x41\\\\\n"), "\x01\x00\xC9\xCD\xBB\x82\x01" "A\\~"s);
}

struct WidthCase {
  const char* setting;
  std::string storedWidth;  // bytes 62-63 of the index
  std::size_t recordLength;
};

class Widths : public testing::TestWithParam<WidthCase> {};

TEST_P(Widths, StoredInTheIndexAndUsedForEveryRecord) {
  const WidthCase& c = GetParam();
  CompiledLesson compiled = compile(std::string(c.setting) + "frame text\n1|x\neof\n");
  // The stored width is at offsets 61 and 62, since the byte numbers above count from 1.
  EXPECT_EQ(bytesOf(compiled.index).substr(61, 2), c.storedWidth);
  // Header, line and eof make three records, so the size shows the width that was really used.
  EXPECT_EQ(compiled.lesson.size(), 3 * c.recordLength);
}

// The index keeps the number as it was set, even where the records cannot use it: 200 is stored as
// C8h 00h and -3 as FDh FFh, yet both lessons have records of 80 bytes.
INSTANTIATE_TEST_SUITE_P(Settings, Widths,
                         testing::Values(WidthCase{"", "\x50\x00"s, 80},  // the default
                                         WidthCase{"width 40\n", "\x28\x00"s, 40},
                                         WidthCase{"width 41\n", "\x29\x00"s, 41},
                                         WidthCase{"width 42\n", "\x2A\x00"s, 42},
                                         WidthCase{"width 128\n", "\x80\x00"s, 128},
                                         WidthCase{"width 0\n", "\x00\x00"s, 80},  // read as 80
                                         WidthCase{"width 200\n", "\xC8\x00"s, 80},
                                         WidthCase{"width -3\n", "\xFD\xFF"s, 80}));

TEST(LessonIndex, HeaderHoldsCountFieldLengthTerminatorAndWidth) {
  std::string index = indexOf("width 64\nlabel-field 10\nterminator ^\nlabel one\nframe text\nlabel two\neof\n");
  // One 128-byte header and one label record, because both entries fit into a single record.
  ASSERT_EQ(index.size(), 256u);
  EXPECT_EQ(index.substr(0, 4), "\x02\x00\x0A\x00"s);
  EXPECT_EQ(index[59], '^');
  EXPECT_EQ(index.substr(61, 2), "\x40\x00"s);
  // An entry is the 10-byte field and a 2-byte record number, 12 bytes in all. Label one names
  // record 1, the frame header, and label two names record 2, eof.
  EXPECT_EQ(index.substr(128, 24), "one^      \x01\x00" "two^      \x02\x00"s);
}

// Comments and blank lines take no record, so "Part Two" names record 2, the frame after register.
// label-at stores its number as given, even when no such record exists: 99 is 63h and -1 is FFFFh.
TEST(LessonIndex, LabelNamesTheRecordOfTheStatementAfterIt) {
  std::string index = indexOf(
      "register C\n"
      "label Part Two\n"
      "# a comment between the label and its frame\n"
      "\n"
      "frame text\n"
      "eof\n"
      "label-at 99 far\n"
      "label-at -1 odd\n"
      "label last\n");
  EXPECT_EQ(index.substr(128, 16), "Part Two~     \x02\x00"s);
  EXPECT_EQ(index.substr(144, 16), "far~          \x63\x00"s);
  EXPECT_EQ(index.substr(160, 16), "odd~          \xFF\xFF"s);
  EXPECT_EQ(index.substr(176, 16), "last~         \x04\x00"s);  // after the last record
}

TEST(LessonIndex, LabelFillingItsFieldHasNoTerminator) {
  std::string index = indexOf("label-field 4\nlabel abcd\nlabel abc\n");
  // There are no lesson records here, so both labels name record 1, where the next statement would
  // have gone.
  EXPECT_EQ(index.substr(128, 12), "abcd\x01\x00" "abc~\x01\x00"s);
  EXPECT_THROW(compile("label-field 4\nlabel abcde\n"), SourceError);
}

// perRecord is 128 divided by the field plus 2, rounded down: a field of 14 gives 8 entries, and a
// field of 1 gives 42 with two bytes left over.
struct PackingCase {
  int labelField;
  std::size_t perRecord;
};

class LabelPacking : public testing::TestWithParam<PackingCase> {};

TEST_P(LabelPacking, EntriesFillEachRecordAndRunOnIntoTheNext) {
  const PackingCase& c = GetParam();
  std::string source = "label-field " + std::to_string(c.labelField) + "\n";
  // The loop writes one label more than a record holds, to force a second label record. With a
  // field of 0 a name would not fit, so the label is left empty.
  for (std::size_t k = 0; k <= c.perRecord; ++k) source += c.labelField == 0 ? "label\n" : "label x\n";
  std::string index = indexOf(source);
  std::size_t entry = c.labelField + 2;
  // The header, one full label record and the one that takes the extra entry.
  ASSERT_EQ(index.size(), 3 * 128u);
  // the entry after a full record starts the next record at its first byte
  EXPECT_EQ(index.substr(256, entry), index.substr(128, entry));
  // What is left behind the last whole entry must be blank. With a field of 126 nothing is left,
  // and the comparison is between two empty strings.
  std::string unused = index.substr(128 + c.perRecord * entry, 128 - c.perRecord * entry);
  EXPECT_EQ(unused, std::string(unused.size(), ' '));
}

INSTANTIATE_TEST_SUITE_P(FieldLengths, LabelPacking,
                         testing::Values(PackingCase{14, 8}, PackingCase{1, 42}, PackingCase{0, 64},
                                         PackingCase{30, 4}, PackingCase{126, 1}));

TEST(LessonIndex, DamagedIndexesForTheUnusableLessonStop) {
  // a count that promises more entries than the index holds
  std::string counted = indexOf("label-count 5\nlabel a\n");
  EXPECT_EQ(counted.substr(0, 2), "\x05\x00"s);
  EXPECT_EQ(counted.size(), 256u);
  // a field length that gives no whole entry per record
  std::string wide = indexOf("label-field 200\nlabel-count 3\n");
  EXPECT_EQ(wide.substr(0, 4), "\x03\x00\xC8\x00"s);
  EXPECT_EQ(wide.size(), 128u);
  // bytes laid over anything, and a cut file
  std::string patched = indexOf("index-patch 62 \\x00\\x00\nindex-size 70\n");
  EXPECT_EQ(patched.size(), 70u);
  EXPECT_EQ(patched.substr(61, 2), "\x00\x00"s);
  EXPECT_EQ(indexOf("index-size 0\n"), "");
  EXPECT_EQ(lessonOf("width 10\nframe text\nlesson-size 4\n"), "mc t");
}

TEST(LessonCompile, WarnsOfWhatAnAuthorLikelyForgot) {
  EXPECT_TRUE(compile("frame text\n1|x\neof\n").warnings.empty());
  // Without eof at the end the compiler still succeeds and gives a warning; the next line does the
  // same for a register that is not the first record.
  EXPECT_EQ(compile("frame text\n1|x\n").warnings.size(), 1u);
  EXPECT_EQ(compile("frame text\nregister C\neof\n").warnings.size(), 1u);
}

// The terminator inside a text: the presenter cuts the line there.
TEST(LessonCompile, ATerminatorInAnUnterminatedTextOrALabelIsAWarning) {
  // Each source must give exactly one warning. A terminator that cannot be printed appears in its
  // escaped form, without quotes.
  const std::pair<const char*, const char*> cases[] = {
      {"frame text\n1||About ~5 times\neof\n", "line 2: the text holds the terminator \"~\": the presenter cuts the line there"},
      {"frame text 1||a~b\neof\n", "line 1: the text holds the terminator"},
      {"label a~b\nframe text\neof\n", "line 1: the label holds the terminator \"~\""},
      {"terminator \\x00\nframe text\n1||a\\x00b\neof\n", "the terminator \\x00"},
  };
  for (const auto& [source, says] : cases) {
    std::vector<std::string> warnings = compile(source).warnings;
    // The count is asserted first because the next line reads the first warning.
    ASSERT_EQ(warnings.size(), 1u) << source;
    EXPECT_NE(warnings[0].find(says), std::string::npos) << warnings[0];
  }
  // Options are not cut at the terminator, in either form; raw records are written as asked.
  EXPECT_TRUE(compile("options\n4|a~b\n4||a~b\ngen\noptions 4|x~y\nframe text\n1|a\nraw 1|b~c\neof\n").warnings.empty());
}

TEST(LessonCompile, CountsFramesAndLabelsAndTakesTheRecordFileNameAsTheFrontEndReadsIt) {
  // Two frame statements are counted, the numbered one included. The plain record 4001 has a
  // header's number but no frame statement, so it adds nothing.
  CompiledLesson compiled = compile("register ABCDEFGHIJKLMNOP\nlabel a\nframe text\nframe question 1|q\n4001|x\neof\n");
  EXPECT_EQ(compiled.frames, 2);
  EXPECT_EQ(compiled.labels, 1);
  // The name is cut to its first 12 characters. Below, a comma ends it earlier, and a register
  // after a frame gives no name.
  EXPECT_EQ(compiled.recordFileName, "ABCDEFGHIJKL");
  EXPECT_EQ(compile("register SKY,X\neof\n").recordFileName, "SKY");
  EXPECT_EQ(compile("frame text\nregister SKY\neof\n").recordFileName, "");
}

struct ErrorCase {
  const char* source;
  int line;
  const char* says;
};

class SourceErrors : public testing::TestWithParam<ErrorCase> {};

// The error must name both the line and the mistake. If compile returns normally, FAIL reports the
// source and leaves the test.
TEST_P(SourceErrors, NameTheLineAndTheMistake) {
  const ErrorCase& c = GetParam();
  try {
    compile(c.source);
    FAIL() << "no error for: " << c.source;
  } catch (const SourceError& error) {
    EXPECT_EQ(error.line(), c.line);
    EXPECT_NE(error.message().find(c.says), std::string::npos) << error.message();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, SourceErrors,
    testing::Values(ErrorCase{"eof\nfinish\n", 2, "unknown statement \"finish\""},
                    ErrorCase{"width 8\n1|abcdefg\n", 2, "longer than the 6 characters"},
                    ErrorCase{"width 4\nraw abcde\n", 2, "longer than the width"},
                    ErrorCase{"width 40\nwidth 80\n", 2, "width is set twice"},
                    ErrorCase{"width forty\n", 1, "whole number"},
                    ErrorCase{"width 40000\n", 1, "between -32768 and 32767"},
                    ErrorCase{"\n\n12 text\n", 3, "followed by |"},
                    ErrorCase{"1|ab\\\n", 1, "backslash ends the line"},
                    ErrorCase{"1|\\xZZ\n", 1, "two hex digits"},
                    ErrorCase{"1|\xE2\x82\xAC\n", 1, "not a character of the PC's code page"},
                    ErrorCase{"1|\xC3\n", 1, "not UTF-8"},
                    ErrorCase{"frame essay\n", 1, "unknown frame kind \"essay\": text, question, truefalse, matching"},
                    ErrorCase{"frame multiple\n", 1, "unknown frame kind \"multiple\""},
                    ErrorCase{"frame\n", 1, "frame needs a kind: text, question, truefalse, matching"},
                    ErrorCase{"\x1b[2J\n", 1, "unknown statement \"\\x1B[2J\""},
                    ErrorCase{"frame text\n1|About ~5 times\n", 2, "the text holds the terminator \"~\": the presenter would cut"},
                    ErrorCase{"frame text 1|a^b\nterminator ^\n", 1, "the terminator \"^\""},
                    ErrorCase{"options\n4||x\nframe text\n16|a~b\n", 4, "holds the terminator"},
                    ErrorCase{"frame question 1000|x\n", 1, "between 1 and 999"},
                    ErrorCase{"eof now\n", 1, "nothing may follow"},
                    ErrorCase{"terminator ab\n", 1, "exactly one character"},
                    ErrorCase{"label-field 4\n\nlabel toolong\n", 3, "longer than the label field"},
                    ErrorCase{"label-field 127\nlabel x\n", 2, "label-field of 0 to 126"},
                    ErrorCase{"width 1\n1|\n", 2, "no room for a number"},
                    ErrorCase{"labelx\n", 1, "unknown statement"},
                    ErrorCase{"label-at x y\n", 1, "whole number"},
                    ErrorCase{"index-patch 0 x\n", 1, "between 1 and"}));

}  // namespace
}  // namespace ks::lesson
