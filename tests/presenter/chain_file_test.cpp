// The chain file's bytes: what the presenter writes, what it takes from any course program's
// file, and where a resumed lesson goes on.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "presenter/chain/chain_file.h"
#include "tests/support/temp_folder.h"

namespace ks::test {
namespace {

// The length comes from the view, so NUL and \x1A bytes inside a case reach the reader instead of
// ending the text.
std::optional<ChainRecord> read(std::string_view bytes) {
  return readChainRecord(FieldReader(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
}

// A line of the 21 fields with these counters, then whatever follows them.
std::string line21(std::string_view frame, std::string_view record, std::string_view counters,
                   std::string_view after = "\r\n") {
  // No comma is added before the counters or the tail, so both must bring their own. Two fixed
  // fields, frame, record and seventeen counters make the 21.
  return "ABC     .CBT,none," + std::string(frame) + "," + std::string(record) + std::string(counters) +
         std::string(after);
}
// Each counter holds its own number, so a field read one place off shows up as a wrong value.
constexpr std::string_view SEVENTEEN = ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17";

TEST(ChainFile, TheLineHasTheTwentyOneFieldsAndTheDemoAfterThem) {
  ChainRecord record;
  record.lesson = "BIRDS.CBT";
  record.label = "second";
  record.frame = " 57";
  record.record = " 60";
  // The two counters set here are the fifth and the fourteenth of the seventeen, which pins their
  // places in the line.
  record.counters[LESSONS_FINISHED] = 1;
  record.counters[DEFECT_COUNT] = -1;
  TempFolder disk;
  Dos dos({{'B', disk.path()}}, 'B');
  writeChainFile(dos, "B:CBTCHAIN.CAI", record);
  // A number that is not negative is written with a blank where the minus sign would stand, as in
  // " 0" beside "-1". Without a demo the three demo fields are still written, as nodemo, an empty
  // name and 0.
  EXPECT_EQ(readFile(disk / "CBTCHAIN.CAI"),
            "BIRDS.CBT,second, 57, 60, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,-1, 0, 0, 0,nodemo,, 0\r\n\x1A");

  record.demo = ChainDemo{"prep", "A:BIRDS.DMO", 12};
  EXPECT_TRUE(chainLine(record).ends_with(", 0,prep,A:BIRDS.DMO, 12"));
  // A label of a damaged index cannot break the line into more fields.
  record.label = "a,b\"c\r\n";
  EXPECT_TRUE(chainLine(record).starts_with("BIRDS.CBT,abc, 57,"));
}

TEST(ChainFile, ItReadsBackWhatItWrote) {
  ChainRecord record;
  record.lesson = "ABC     .CBT";
  record.label = "none";
  record.frame = " 12";
  record.record = " 0";
  // The values run from -800 for counter 1 through 0 for counter 9 to 800 for counter 17, so both
  // signs are covered and no two counters are alike.
  for (int k = 1; k <= COUNTERS; ++k) record.counters[k] = static_cast<std::int16_t>(k * 100 - 900);
  record.demo = ChainDemo{"demo", "B:ABC.DMO", 7};
  // chainLine gives the bare line; the line end and the \x1A that writeChainFile puts after it are
  // added here by hand.
  const std::optional<ChainRecord> back = read(chainLine(record) + "\r\n\x1A");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->lesson, "ABC     .CBT");
  // The blank written before the number is dropped on reading, while the blanks inside the lesson
  // name above are kept.
  EXPECT_EQ(back->frame, "12");
  EXPECT_EQ(back->counters.counts, record.counters.counts);
  ASSERT_TRUE(back->demo);
  EXPECT_EQ(back->demo->word, "demo");
  EXPECT_EQ(back->demo->fileName, "B:ABC.DMO");
  EXPECT_EQ(back->demo->entryCount, 7);
}

// Counters are rounded, so -16.6 reads as -17, and one that does not fit 16 bits refuses the whole
// record. The demo fields are judged apart from them: two of the three give no demo but a whole
// record, and empty fields or a count of "x" still give one.
TEST(ChainFile, AnyBytesReadAsAWholeRecordOrNone) {
  struct Case {
    const char* name;
    std::string bytes;
    bool whole;
    int counter17;   // when whole
    bool demo;       // the three fields after the counters were there
  };
  // Sixteen counters instead of seventeen, so the record stops one field short.
  const std::string fields20 = line21(" 5", " 0", ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16");
  const Case cases[] = {
      {"21 fields, as any course program writes them", line21(" 5", " 0", SEVENTEEN), true, 17, false},
      {"no line end", line21(" 5", " 0", SEVENTEEN, ""), true, 17, false},
      {"two lines", line21(" 5", " 0", ", 1, 2, 3, 4, 5, 6, 7, 8\r\n9, 10, 11, 12, 13, 14, 15, 16, 17"), true, 17, false},
      {"thousands of fields", line21(" 5", " 0", SEVENTEEN, std::string(4000, ',') + "\r\n"), true, 17, true},
      {"fractional and negative counters", line21(" 5", " 0", ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,-16.6"), true, -17, false},
      {"the demo fields", line21(" 5", " 0", SEVENTEEN, ",prep,B:ABC.DMO, 3\r\n"), true, 17, true},
      {"a demo count that is no number", line21(" 5", " 0", SEVENTEEN, ",demo,B:ABC.DMO,x\r\n"), true, 17, true},
      {"only two of the demo fields", line21(" 5", " 0", SEVENTEEN, ",demo,B:ABC.DMO\r\n"), true, 17, false},
      {"20 fields", fields20 + "\r\n\x1A", false, 0, false},
      {"the end of file before the last counter", line21(" 5", " 0", ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\x1A, 11, 12, 13, 14, 15, 16, 17"), false, 0, false},
      {"a counter too large", line21(" 5", " 0", ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 99999"), false, 0, false},
      {"a counter too large for any number", line21(" 5", " 0", ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1e999"), false, 0, false},
      {"nothing", "", false, 0, false},
      {"NUL bytes", std::string(300, '\0'), false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ChainRecord> record = read(c.bytes);
    ASSERT_EQ(record.has_value(), c.whole);
    // A refused record has no counters or demo to look at.
    if (!record) continue;
    EXPECT_EQ(record->counters[1], 1);
    EXPECT_EQ(record->counters[17], c.counter17);
    EXPECT_EQ(record->demo.has_value(), c.demo);
  }
  // A field of more than 255 characters is cut where a string ends; the rest is the next field.
  const std::optional<ChainRecord> long_label = read("L," + std::string(300, 'x') + "," + line21(" 5", " 0", SEVENTEEN));
  // The cut moves the later fields along by one: the 45 characters left over become field 3, and
  // "none" lands on counter 1. The record is still whole, so a counter that is no number does not
  // refuse it.
  ASSERT_TRUE(long_label);
  EXPECT_EQ(long_label->label.size(), 255u);
}

// Field 4 is used unless it reads as zero, and text that is no number reads as zero: "12.6" with
// "x" falls back to field 3 and rounds to 13. A negative field 4 still counts as given, so 12 with
// -3 resumes at 0, not at 12.
TEST(ChainFile, TheLessonGoesOnAfterFieldFourElseFieldThree) {
  struct Case {
    const char* frame;
    const char* record;
    // Empty means the number is too large to be a place in the lesson, which is not the same as 0,
    // the lesson's start.
    std::optional<long> resume;
  };
  const Case cases[] = {
      {" 12", " 0", 12},  {" 12", " 60", 60}, {" 0", " 0", 0},     {"-5", " 0", 0},
      {" 12", "-3", 0},   {"demo", " 0", 0},  {"12.6", "x", 13},   {" 12", "1e99", std::nullopt},
      {"1e999", " 0", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frame) + " / " + c.record);
    const std::optional<ChainRecord> record = read(line21(c.frame, c.record, SEVENTEEN));
    // Even "1e999" passes here, because fields 3 and 4 are kept as text and become numbers only in
    // chainResumePoint.
    ASSERT_TRUE(record);
    EXPECT_EQ(chainResumePoint(*record), c.resume);
  }
}

}  // namespace
}  // namespace ks::test
