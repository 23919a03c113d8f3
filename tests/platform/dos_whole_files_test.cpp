// Whole files of any bytes read and written, and a new file renamed over an old one.
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

TEST(DosWholeFiles, BytesGoInAndOutAsTheyAreAndARenameReplacesTheOldFile) {
  test::TempFolder home;
  std::filesystem::create_directories(home / "B");
  std::filesystem::create_directories(home / "C");
  Dos dos({{'B', home / "B"}, {'C', home / "C"}}, 'B');
  // The end-of-file mark 0x1a, a zero byte and a lone carriage return are bytes that text handling
  // would stop at or change.
  const std::vector<std::uint8_t> bytes = {0x1a, 0, 'x', 0x0d};
  dos.writeBytes("b:lesson.cb$", bytes);
  EXPECT_EQ(dos.readBytes("B:LESSON.CB$"), bytes);
  test::writeFile(home / "B" / "lesson.cbt", "old");
  dos.rename("B:LESSON.CB$", "B:LESSON.CBT");
  // The length 4 is given because the literal holds a zero byte, at which a plain C string would
  // end.
  EXPECT_EQ(test::readFile(home / "B" / "lesson.cbt"), std::string("\x1a\0x\r", 4));  // the old name's spelling kept
  EXPECT_FALSE(dos.exists("B:LESSON.CB$"));
  EXPECT_EQ(test::errorOf([&] { dos.rename("B:LESSON.CB$", "B:LESSON.CBT"); }), ERR_FILE_NOT_FOUND);
  // The source exists this time, so the refusal comes from the two names being on different
  // drives.
  EXPECT_EQ(test::errorOf([&] { dos.rename("B:LESSON.CBT", "C:LESSON.CBT"); }), ERR_BAD_FILE_NAME);
  EXPECT_EQ(test::errorOf([&] { dos.readBytes("B:NONE"); }), ERR_FILE_NOT_FOUND);
  EXPECT_GT(dos.modifiedTime("B:LESSON.CBT"), 0);

  dos.setWriteProtected('B', true);
  EXPECT_EQ(test::errorOf([&] { dos.writeBytes("B:NEW", bytes); }), ERR_WRITE_PROTECTED);
  EXPECT_EQ(test::errorOf([&] { dos.rename("B:LESSON.CBT", "B:OTHER.CBT"); }), ERR_WRITE_PROTECTED);
  // The refused write must not leave even an empty file behind.
  EXPECT_FALSE(dos.exists("B:NEW"));
}

}  // namespace
}  // namespace ks
