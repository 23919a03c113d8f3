/*
 * Pins down how field files are written and read back through Dos, FieldWriter and FieldReader.
 * The fixture's cases use a drive folder on disk and mostly compare raw bytes, while the
 * FieldReaderText cases hand bytes straight to a reader. In both, byte 0x1A ends the data, and
 * reading beyond it raises ERR_INPUT_PAST_END. A replaced file takes its new content only when its
 * writer is closed or destroyed, so the order of close and check matters.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

FieldReader readerOf(std::string_view bytes) { return FieldReader(std::vector<std::uint8_t>(bytes.begin(), bytes.end())); }

using test::errorOf;

class FieldFiles : public ::testing::Test {
 protected:
  test::TempFolder home;
  // Must stay below home: members are initialised in order of declaration, and the drive map is
  // built from home's path.
  Dos dos{{{'A', home / "A"}}, 'A'};
  void SetUp() override { std::filesystem::create_directories(home / "A"); }
  std::string bytesOf(const char* name) { return test::readFile(home / "A" / name); }
};

TEST_F(FieldFiles, WriterPutsCommasQuotesCrLfAndOneEndByte) {
  auto out = dos.openOutput("A:vars2");
  // The blanks inside the quoted name must survive, the empty string still gets its pair of
  // quotes, 0.5 loses its leading zero, and 1e16 changes to the exponent form with D.
  std::vector<Field> items{std::string("B:ABC     .CBT"), std::string(""), 3.0, 12345.0, -2.5, 0.5, 1e16};
  out->write(items);
  out->write(std::vector<Field>{1.0});
  out->close();
  EXPECT_EQ(bytesOf("VARS2"), "\"B:ABC     .CBT\",\"\",3,12345,-2.5,.5,1D+16\r\n1\r\n\x1A");
}

TEST_F(FieldFiles, WholeLinesPassEveryByteThrough) {
  // The characters after the escapes are not hex digits, so each escape ends after two; a letter
  // such as B there would become part of it.
  std::string line = "a b\x81Kx\x80 7";
  {
    auto out = dos.openOutput("A:DEMO.DMO");
    out->writeLine(line);
    out->writeLine("\x80 3");
  }  // closing by the destructor adds the end byte too
  EXPECT_EQ(bytesOf("DEMO.DMO"), line + "\r\n\x80 3\r\n\x1A");
  FieldReader in = dos.openInput("A:demo.dmo");
  EXPECT_EQ(in.readLine(), line);
  EXPECT_EQ(in.readLine(), "\x80 3");
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(errorOf([&] { in.readLine(); }), ERR_INPUT_PAST_END);
}

TEST_F(FieldFiles, OutputReplacesTheOldFileWhenClosed) {
  test::writeFile(home / "A" / "VARS", "old\r\n\x1A");
  auto out = dos.openOutput("A:VARS");
  out->write(std::vector<Field>{1.0, 2.0});
  EXPECT_EQ(bytesOf("VARS"), "old\r\n\x1A");  // a run that dies here leaves the old settings
  out->close();
  EXPECT_EQ(bytesOf("VARS"), "1,2\r\n\x1A");
  EXPECT_EQ(dos.list("A:*.*"), (std::vector<std::string>{"VARS"}));
}

// Every name in drive A's folder, the hidden ones too.
std::set<std::string> folderNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A program killed while it replaced VARS left its new file beside the old one, under the name
// the file had then: the next replacement of VARS, or removeLeftovers at a start, takes it away.
// Other files' leftovers, and a folder of that name, stay.
TEST_F(FieldFiles, LeftoversOfAKilledReplacementGoAtTheNextWriteOrStart) {
  for (bool atStart : {false, true}) {
    SCOPED_TRACE(atStart ? "at a start" : "at the next write");
    test::TempFolder drive;
    Dos a{{{'A', drive.path()}}, 'A'};
    test::writeFile(drive / "vars", "old\r\n\x1A");
    test::writeFile(drive / ".vars.new", "half");
    // The two spellings can lie side by side only on a case-sensitive file system. Both must go,
    // because leftovers are matched without regard to case.
    test::writeFile(drive / ".VARS.new", "half");
    test::writeFile(drive / ".VARS2.new", "other file's");
    std::filesystem::create_directory(drive / ".Vars.new");
    if (atStart) {
      a.removeLeftovers("VARS");
    } else {
      // The writer is a temporary, so it is destroyed at the end of this statement, and that puts
      // the new file in place.
      a.openOutput("A:VARS")->write(std::vector<Field>{1.0});
    }
    EXPECT_EQ(folderNames(drive.path()), (std::set<std::string>{".VARS2.new", ".Vars.new", "vars"}));
    // Clearing leftovers at a start does not touch the content. The write replaces it, yet the
    // file keeps its lower case name although it was opened as VARS.
    EXPECT_EQ(test::readFile(drive / "vars"), atStart ? "old\r\n\x1A" : "1\r\n\x1A");
  }
  Dos none{{}, 'A'};
  none.removeLeftovers("A:VARS");  // a drive that is not ready: nothing to do, nothing raised
}

TEST_F(FieldFiles, AppendGoesOnBeforeTheOldEndByte) {
  test::writeFile(home / "A" / "DEMO.DMO", "one\r\n\x1A");
  // The new line has to take the place of the old 0x1A. Left where it was, that byte would end the
  // file for a reader before "two".
  dos.openOutput("A:DEMO.DMO", true)->writeLine("two");
  dos.openOutput("A:NEW.DMO", true)->writeLine("first");
  EXPECT_EQ(bytesOf("DEMO.DMO"), "one\r\ntwo\r\n\x1A");
  EXPECT_EQ(bytesOf("NEW.DMO"), "first\r\n\x1A");
}

TEST(FieldWriterDevice, DiskFullIs61AtTheWrite) {
  // Linux answers every write to this device with ENOSPC, so the error has to come out of
  // writeLine itself and not wait for a close.
  FieldWriter out("/dev/full", true);
  EXPECT_EQ(errorOf([&] { out.writeLine("x"); }), ERR_DISK_FULL);
}

TEST(FieldReaderText, FieldsEndAtCommasLineEndsAndClosingQuotes) {
  // Blanks before a field are skipped, and so are those between a closing quote and the comma, but
  // an unquoted field keeps its trailing blank. CR, LF and CR LF each end one field, so no empty
  // field shows up between z and q.
  FieldReader in = readerOf("  \"a, b\" , plain text ,x\ry\nz\r\n\"q\"\r\n\"open");
  EXPECT_EQ(in.readString(), "a, b");
  EXPECT_EQ(in.readString(), "plain text ");
  EXPECT_EQ(in.readString(), "x");
  EXPECT_EQ(in.readString(), "y");
  EXPECT_EQ(in.readString(), "z");
  EXPECT_EQ(in.readString(), "q");
  EXPECT_EQ(in.readString(), "open");  // a quote the file never closes ends with the file
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(errorOf([&] { in.readString(); }), ERR_INPUT_PAST_END);
}

TEST(FieldReaderText, EndByteEndsTheFile) {
  // The literal is split after \x1A because the 3 would otherwise be read as another hex digit.
  // The fields behind that byte must not be delivered.
  FieldReader in = readerOf("1,2\r\n\x1A" "3,4\r\n");
  EXPECT_EQ(in.readInteger(), 1);
  EXPECT_EQ(in.readInteger(), 2);
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(errorOf([&] { in.readInteger(); }), ERR_INPUT_PAST_END);
  EXPECT_EQ(errorOf([&] { readerOf("").readString(); }), ERR_INPUT_PAST_END);
  EXPECT_EQ(errorOf([&] { readerOf("\x1A").readLine(); }), ERR_INPUT_PAST_END);
  // Blanks and empty lines are skipped in the search for a number, so this is the end of the file
  // and not a 0.
  EXPECT_EQ(errorOf([&] { readerOf("  \r\n \x1A").readNumber(); }), ERR_INPUT_PAST_END);
}

TEST(FieldReaderText, NumbersEndAtBlanksCommasAndLineEnds) {
  // A blank ends a number, so ".5 7" gives two, and the empty line before 1D+16 is skipped.
  // Between commas an empty field counts: it reads as 0, as does the x, while the quoted 42 reads
  // as 42.
  FieldReader in = readerOf(" 12 , -3.5E2\r\n.5 7\n\n1D+16,x,\"42\",,9");
  const double expected[] = {12, -350, 0.5, 7, 1e16, 0, 42, 0, 9};
  for (double value : expected) EXPECT_EQ(in.readNumber(), value);
  EXPECT_TRUE(in.atEnd());
}

TEST(FieldReaderText, IntegersRoundAndStayWithinSixteenBits) {
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The 40000 is used up even though
  // it raises, or the readNumber after it would return 40000 instead of failing on 1e999.
  FieldReader in = readerOf("2.5,-2.5,32767,-32768,40000,1e999");
  EXPECT_EQ(in.readInteger(), 3);
  EXPECT_EQ(in.readInteger(), -3);
  EXPECT_EQ(in.readInteger(), 32767);
  EXPECT_EQ(in.readInteger(), -32768);
  EXPECT_EQ(errorOf([&] { in.readInteger(); }), ERR_OVERFLOW);
  EXPECT_EQ(errorOf([&] { in.readNumber(); }), ERR_OVERFLOW);
}

TEST(FieldReaderText, AFieldHoldsAtMost255Characters) {
  // What goes beyond 255 characters is not dropped but becomes the next field or line: 300 splits
  // into 255 and 45, and 260 into 255 and 5.
  FieldReader in = readerOf(std::string(300, 'a') + "\r\n" + std::string(260, 'b'));
  EXPECT_EQ(in.readString(), std::string(255, 'a'));
  EXPECT_EQ(in.readString(), std::string(45, 'a'));
  EXPECT_EQ(in.readLine(), std::string(255, 'b'));
  EXPECT_EQ(in.readLine(), std::string(5, 'b'));
}

TEST(FieldReaderText, LineReaderTakesCrLfCrOrLfAsTheEnd) {
  FieldReader in = readerOf("one\r\ntwo\rthree\nfour");
  for (const char* line : {"one", "two", "three", "four"}) EXPECT_EQ(in.readLine(), line);
  EXPECT_TRUE(in.atEnd());
}

// Damaged files: every read either moves on or raises, so a reading loop always ends, and no
// byte outside the file is touched (the sanitizer build checks that part).
TEST(FieldReaderText, DamagedFilesNeverHangOrOverrun) {
  const std::string alphabet = ",\" \r\n\x1A" "a1.E-D+\x80";
  // A fixed seed gives the same 2000 inputs on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(random() % 40, ' ');
    for (char& c : bytes) c = alphabet[random() % alphabet.size()];
    FieldReader in = readerOf(bytes);
    int reads = 0;
    try {
      for (;; ++reads) {
        // An input has at most 39 bytes, so a reader that uses up at least one byte per read
        // raises well before this limit. The loop has no other regular way out than that
        // exception.
        ASSERT_LE(reads, 41) << bytes;
        switch (reads % 3) {
          case 0: in.readString(); break;
          case 1: in.readNumber(); break;
          default: in.readLine(); break;
        }
      }
    } catch (const SystemError& error) {
      EXPECT_TRUE(error.code() == ERR_INPUT_PAST_END || error.code() == ERR_OVERFLOW) << error.what();
    }
  }
}

}  // namespace
}  // namespace ks
