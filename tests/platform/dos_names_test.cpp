/*
 * Checks how DOS file names are parsed and how the drives they name are mapped to folders of the
 * host. The first tests call parseDosName alone; the DosDrives tests give a Dos object three
 * drives under a temporary folder and go through resolve, list, remove and the open calls; the
 * last one checks the table from operating system errors to error codes. Failures are compared as
 * codes, which errorOf takes from the action it runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "tests/support/error_of.h"
#include "tests/support/file_limits.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

using test::errorOf;

// A drive of 0 means that the text named none. The extension is held without its dot and is empty
// when there is none.
struct NameCase {
  const char* text;
  char drive;
  const char* name;
  const char* extension;
};

TEST(DosNames, ParsedAsDosReadsThem) {
  // Names are cut to 8 characters and extensions to 3, so "longfilename.text" becomes LONGFILE and
  // TEX. The literal with \x8E is split in two because B and E are hexadecimal digits and would
  // otherwise be read as part of the escape.
  const NameCase cases[] = {
      {"B:ABC     .CBT", 'B', "ABC", "CBT"},     // blanks padding the name part
      {"abc.cbt", 0, "ABC", "CBT"},              // upper case, current drive
      {"b:longfilename.text", 'B', "LONGFILE", "TEX"},  // cut as DOS cuts
      {"VARS", 0, "VARS", ""},
      {"ks.vid", 0, "KS", "VID"},
      {" A:x.y ", 'A', "X", "Y"},
      {"ABC.", 0, "ABC", ""},
      {"\x8E" "BER.TXT", 0, "\x8E" "BER", "TXT"},  // code page 437 letters are kept
      {"A:K$#!-_~.@{}", 'A', "K$#!-_~", "@{}"},
  };
  for (const auto& c : cases) {
    DosName parsed = parseDosName(c.text);
    EXPECT_EQ(parsed.drive, c.drive) << c.text;
    EXPECT_EQ(parsed.name, c.name) << c.text;
    EXPECT_EQ(parsed.extension, c.extension) << c.text;
  }
}

TEST(DosNames, RefusedNamesRaise64) {
  // Blanks are accepted around the text and before the dot, but not between letters, as in "A
  // B.CBT". Too long a name is cut, while a second dot, a second colon, a wildcard, a path
  // separator or a control character is refused.
  const char* refused[] = {"", "B:", ".CBT", "..", "../A/VARS", "A/B", "A\\B", "A.B.C", "X*.CBT", "A?.B",
                           "C:AB:C", "1:ABC", "A B.CBT", "AB.C D", "AB\x01", "A<B", "\"A\"", "A|B", "A>B"};
  for (const char* text : refused) EXPECT_EQ(errorOf([&] { parseDosName(text); }), ERR_BAD_FILE_NAME) << text;
}

TEST(DosNames, ListingFormFillsNameAndExtension) {
  // The form is 12 characters wide: 8 for the name, one for the dot, 3 for the extension. Without
  // an extension the dot's place is blank too, so "VARS" is followed by 8 blanks.
  EXPECT_EQ(parseDosName("B:ABC.CBT").listingForm(), "ABC     .CBT");
  EXPECT_EQ(parseDosName("VARS").listingForm(), "VARS        ");
  EXPECT_EQ(parseDosName("LESSON12.X").listingForm(), "LESSON12.X  ");
}

class DosDrives : public ::testing::Test {
 protected:
  // Has to be declared before dos, whose initializer builds the drive folders from it.
  test::TempFolder home;
  // C is mapped, but SetUp makes no folder for it, which gives the tests a drive that is not
  // ready. A is the current drive, used for names without a drive letter.
  Dos dos{{{'A', home / "A"}, {'B', home / "B"}, {'C', home / "C"}}, 'A'};

  void SetUp() override {
    std::filesystem::create_directories(home / "A");
    std::filesystem::create_directories(home / "B");
  }
};

TEST_F(DosDrives, LookupIgnoresCaseAndPadding) {
  test::writeFile(home / "B" / "abc.cbt", "x");
  EXPECT_EQ(dos.resolve("B:ABC     .CBT"), home / "B" / "abc.cbt");
  EXPECT_EQ(dos.resolve("b:Abc.Cbt"), home / "B" / "abc.cbt");
  EXPECT_TRUE(dos.exists("B:ABC.CBT"));
  EXPECT_FALSE(dos.exists("A:ABC.CBT"));
}

TEST_F(DosDrives, NewFilesGetUpperCaseNamesOnTheCurrentDrive) {
  // Resolving a missing file raises nothing: it gives the path the file would have, in upper case.
  EXPECT_EQ(dos.resolve("vars2"), home / "A" / "VARS2");
  EXPECT_EQ(dos.resolve("b:new.txt"), home / "B" / "NEW.TXT");
  dos.openOutput("b:new.txt")->close();
  EXPECT_TRUE(std::filesystem::exists(home / "B" / "NEW.TXT"));
}

// Needs a file system that tells case apart; otherwise both writes would go to one file.
TEST_F(DosDrives, OfTwoSpellingsTheUpperCaseOneWins) {
  test::writeFile(home / "B" / "x.dat", "lower");
  test::writeFile(home / "B" / "X.DAT", "upper");
  EXPECT_EQ(dos.resolve("B:x.dat"), home / "B" / "X.DAT");
}

TEST_F(DosDrives, DriveWithoutFolderIsNotReady) {
  EXPECT_EQ(errorOf([&] { dos.resolve("C:VARS"); }), ERR_DISK_NOT_READY);   // mapped, no folder
  EXPECT_EQ(errorOf([&] { dos.resolve("Q:VARS"); }), ERR_DISK_NOT_READY);   // not mapped
  EXPECT_EQ(errorOf([&] { dos.list("C:*.CBT"); }), ERR_DISK_NOT_READY);
  EXPECT_EQ(errorOf([&] { dos.openInput("C:VARS"); }), ERR_DISK_NOT_READY);
  // An ordinary file where the drive's folder should be counts as not ready as well.
  test::writeFile(home / "C", "a file, not a folder");
  EXPECT_EQ(errorOf([&] { dos.resolve("C:VARS"); }), ERR_DISK_NOT_READY);
}

TEST_F(DosDrives, NothingOutsideADriveFolderIsReached) {
  // The file lies beside the drive folders, so "../SECRET" taken as a path from A would find it.
  // The expected code shows that the name itself is refused, not that the file was missing.
  test::writeFile(home / "SECRET", "x");
  for (const char* text : {"A:../SECRET", "..\\SECRET", "A:/etc/passwd", "A:..", "A:."})
    EXPECT_EQ(errorOf([&] { dos.openInput(text); }), ERR_BAD_FILE_NAME) << text;
}

TEST_F(DosDrives, ListingIsSortedAndHoldsOnlyDosNames) {
  for (const char* name : {"zeta.cbt", "Alpha.CBT", "b.cbt", "B.CBT", "notes.txt", "toolongname.cbt", "NOEXT"})
    test::writeFile(home / "B" / name, "x");
  // A folder is left out of listings even when its name fits the pattern.
  std::filesystem::create_directories(home / "B" / "DIR.CBT");
  // b.cbt and B.CBT become one entry, and toolongname.cbt is missing because its name part has 11
  // letters.
  EXPECT_EQ(dos.list("B:*.CBT"), (std::vector<std::string>{"ALPHA.CBT", "B.CBT", "ZETA.CBT"}));
  EXPECT_EQ(dos.list("b:?.c*"), (std::vector<std::string>{"B.CBT"}));
  // A pattern without a dot matches just the names without an extension.
  EXPECT_EQ(dos.list("B:*"), (std::vector<std::string>{"NOEXT"}));
  // The five are ALPHA.CBT, B.CBT, NOEXT, NOTES.TXT and ZETA.CBT; here the name without an
  // extension matches too.
  EXPECT_EQ(dos.list("B:*.*").size(), 5u);
  // No match gives an empty list, not an error.
  EXPECT_TRUE(dos.list("A:*.CBT").empty());
  EXPECT_EQ(errorOf([&] { dos.list("B:a/b*.CBT"); }), ERR_BAD_FILE_NAME);
}

TEST_F(DosDrives, RemoveDeletesAndMissingFileIs53) {
  test::writeFile(home / "A" / "demo.dmo", "x");
  dos.remove("A:DEMO.DMO");
  EXPECT_FALSE(std::filesystem::exists(home / "A" / "demo.dmo"));
  EXPECT_EQ(errorOf([&] { dos.remove("A:DEMO.DMO"); }), ERR_FILE_NOT_FOUND);
  EXPECT_EQ(errorOf([&] { dos.openInput("A:DEMO.DMO"); }), ERR_FILE_NOT_FOUND);
  // Unlike openOutput, this call does not create a missing file.
  EXPECT_EQ(errorOf([&] { dos.openRandomExisting("A:DEMO.DMO", 72); }), ERR_FILE_NOT_FOUND);
}

TEST_F(DosDrives, ReadOnlyFolderRefusesWritingWith70) {
  test::writeFile(home / "B" / "CLASS1", std::string(72, 'x'));
  // The folder keeps its execute bit, without which the file inside could not be reached for the
  // next change or the reading below.
  std::filesystem::permissions(home / "B", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::filesystem::permissions(home / "B" / "CLASS1", std::filesystem::perms::owner_read);
  const test::PermissionsHold evenForRoot;
  EXPECT_EQ(errorOf([&] { dos.openOutput("B:VARS"); }), ERR_WRITE_PROTECTED);
  EXPECT_EQ(errorOf([&] { dos.openOutput("B:CLASS1", true); }), ERR_WRITE_PROTECTED);
  // Opening succeeds on a file that can only be read; the refusal comes with the first write. The
  // file's 72 bytes make exactly one record, number 1.
  auto records = dos.openRandom("B:CLASS1", 72);  // still readable
  EXPECT_EQ(records->read(1), std::vector<std::uint8_t>(72, 'x'));
  EXPECT_EQ(errorOf([&] { records->write(1, std::vector<std::uint8_t>(72, 'y')); }), ERR_WRITE_PROTECTED);
  EXPECT_EQ(errorOf([&] { dos.remove("B:CLASS1"); }), ERR_WRITE_PROTECTED);
}

TEST(DosErrors, OperatingSystemErrorsBecomeTheSystemsCodes) {
  struct Case {
    int osError;
    // Decides between codes for one system error: EACCES is write protection when writing and a
    // path access error when reading.
    bool writing;
    int code;
  };
  const Case cases[] = {
      {ENOENT, false, ERR_FILE_NOT_FOUND}, {EACCES, true, ERR_WRITE_PROTECTED}, {EROFS, true, ERR_WRITE_PROTECTED},
      {EACCES, false, ERR_PATH_ACCESS},    {ENOSPC, true, ERR_DISK_FULL},        {EDQUOT, true, ERR_DISK_FULL},
      {EMFILE, false, ERR_TOO_MANY_FILES}, {ENOTDIR, false, ERR_PATH_NOT_FOUND}, {EIO, false, ERR_DEVICE_IO},
      {ENOMEDIUM, false, ERR_DISK_NOT_READY},
  };
  for (const auto& c : cases) EXPECT_EQ(errorCodeFromErrno(c.osError, c.writing), c.code) << c.osError;
}

}  // namespace
}  // namespace ks
