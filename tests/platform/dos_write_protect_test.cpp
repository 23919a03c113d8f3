// The write-protect tab of a diskette: what a protected drive refuses, and what it still allows.
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

TEST(DosWriteProtect, AProtectedDriveRefusesOutputAndDeletingButStillReads) {
  test::TempFolder home;
  std::filesystem::create_directories(home / "A");
  std::filesystem::create_directories(home / "B");
  test::writeFile(home / "A" / "VARS", "1,1,44,28,7,0,0,22,1\r\n\x1a");
  Dos dos({{'A', home / "A"}, {'B', home / "B"}}, 'A');
  dos.setWriteProtected('a', true);
  EXPECT_EQ(test::errorOf([&] { dos.openOutput("A:VARS"); }), ERR_WRITE_PROTECTED);
  EXPECT_EQ(test::errorOf([&] { dos.openOutput("vars2"); }), ERR_WRITE_PROTECTED);  // the current drive
  EXPECT_EQ(test::errorOf([&] { dos.openOutput("A:VARS", true); }), ERR_WRITE_PROTECTED);
  EXPECT_EQ(test::errorOf([&] { dos.remove("A:VARS"); }), ERR_WRITE_PROTECTED);
  EXPECT_EQ(test::errorOf([&] { dos.remove("A:NONE"); }), ERR_FILE_NOT_FOUND);
  EXPECT_EQ(dos.openInput("A:VARS").readInteger(), 1);
  EXPECT_EQ(test::errorOf([&] { dos.openOutput("B:VARS")->close(); }), 0);
  EXPECT_EQ(test::readFile(home / "A" / "VARS"), "1,1,44,28,7,0,0,22,1\r\n\x1a");
  EXPECT_FALSE(std::filesystem::exists(home / "A" / "VARS2"));

  dos.setWriteProtected('A', false);
  EXPECT_EQ(test::errorOf([&] { dos.openOutput("A:VARS2")->close(); }), 0);
  EXPECT_EQ(test::readFile(home / "A" / "VARS2"), "\x1a");
}

// The presenter's record write meets the tab at the write, after the record file opened and
// the student's record was read.
TEST(DosWriteProtect, RecordsOfAProtectedDriveReadButRefuseWrites) {
  test::TempFolder home;
  std::filesystem::create_directories(home / "B");
  test::writeFile(home / "B" / "CLASS1", "header..student.");
  Dos dos({{'B', home / "B"}}, 'A');
  const std::vector<std::uint8_t> record = {'n', 'e', 'w', '!', '!', '!', '!', '!'};
  dos.setWriteProtected('B', true);
  {
    auto file = dos.openRandomExisting("b:class1", 8);
    const std::vector<std::uint8_t> second = {'s', 't', 'u', 'd', 'e', 'n', 't', '.'};
    EXPECT_EQ(file->read(2), second);
    EXPECT_EQ(test::errorOf([&] { file->write(2, record); }), ERR_WRITE_PROTECTED);
    EXPECT_EQ(test::errorOf([&] { dos.openRandom("B:CLASS1", 8)->write(3, record); }), ERR_WRITE_PROTECTED);
  }
  // A file that is not there cannot be made on the protected diskette.
  EXPECT_EQ(test::errorOf([&] { dos.openRandom("B:CLASS2", 8); }), ERR_WRITE_PROTECTED);
  EXPECT_EQ(test::errorOf([&] { dos.openRandomExisting("B:CLASS2", 8); }), ERR_FILE_NOT_FOUND);
  EXPECT_EQ(test::readFile(home / "B" / "CLASS1"), "header..student.");
  EXPECT_FALSE(std::filesystem::exists(home / "B" / "CLASS2"));

  dos.setWriteProtected('B', false);
  dos.openRandomExisting("B:CLASS1", 8)->write(2, record);
  EXPECT_EQ(test::readFile(home / "B" / "CLASS1"), "header..new!!!!!");
}

}  // namespace
}  // namespace ks
