#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

using test::errorOf;

class RandomFiles : public ::testing::Test {
 protected:
  test::TempFolder home;
  Dos dos{{{'B', home / "B"}}, 'B'};
  void SetUp() override { std::filesystem::create_directories(home / "B"); }
};

TEST_F(RandomFiles, RecordNLiesAtNMinusOneTimesTheLength) {
  auto file = dos.openRandom("B:LESSON.CBT", 10);  // created when missing
  file->write(3, bytes("third"));
  file->write(1, bytes("first-record-is-cut"));
  std::string expected = std::string("first-reco") + std::string(10, '\0') + "third" + std::string(5, '\0');
  EXPECT_EQ(test::readFile(home / "B" / "LESSON.CBT"), expected);
  EXPECT_EQ(file->recordCount(), 3);
  EXPECT_EQ(file->read(3), bytes(std::string("third") + std::string(5, '\0')));
}

TEST_F(RandomFiles, RecordsPastTheEndReadAsZeroBytes) {
  test::writeFile(home / "B" / "INDEX.NDX", "0123456789abc");  // one record and three bytes
  auto file = dos.openRandomExisting("B:index.ndx", 10);
  EXPECT_EQ(file->read(2), bytes(std::string("abc") + std::string(7, '\0')));
  EXPECT_EQ(file->read(50), std::vector<std::uint8_t>(10, 0));
  EXPECT_EQ(file->recordCount(), 2);
  EXPECT_EQ(test::readFile(home / "B" / "INDEX.NDX"), "0123456789abc");  // reading never grows it
}

TEST_F(RandomFiles, RecordNumbersFromOne) {
  auto file = dos.openRandom("B:X.DAT", 72);
  for (long record : {0L, -1L, 16777216L}) {
    EXPECT_EQ(errorOf([&] { file->read(record); }), ERR_BAD_RECORD_NUMBER) << record;
    EXPECT_EQ(errorOf([&] { file->write(record, bytes("x")); }), ERR_BAD_RECORD_NUMBER) << record;
  }
  EXPECT_EQ(errorOf([&] { dos.openRandom("B:X.DAT", 0); }), ERR_ILLEGAL_FUNCTION_CALL);
}

TEST_F(RandomFiles, KeptDataSurvivesReopening) {
  {
    auto file = dos.openRandom("B:CLASS1", 72);
    file->write(2, std::vector<std::uint8_t>(72, 0xAB));
    file->sync();
  }
  EXPECT_EQ(dos.openRandomExisting("B:class1", 72)->read(2), std::vector<std::uint8_t>(72, 0xAB));
}

TEST(RandomFileDevice, DiskFullIs61) {
  RandomFile file("/dev/full", 8);
  EXPECT_EQ(errorOf([&] { file.write(1, bytes("12345678")); }), ERR_DISK_FULL);
}

}  // namespace
}  // namespace ks
