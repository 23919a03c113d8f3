/*
 * Checks the display settings as they are kept in the file VARS on drive A. The fixture maps
 * drives A and B into a temporary home, and the tests compare raw bytes with what readVarsFile and
 * writeVarsFile make of them. Damaged input has to surface as an error number, which errorReading
 * returns, with 0 for none.
 */
#include <gtest/gtest.h>

#include "platform/error.h"
#include "shared/display_settings.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

class VarsFile : public ::testing::Test {
 protected:
  test::TempFolder home;
  Dos dos{{{'A', home / "A"}, {'B', home / "B"}}, 'A'};
  void SetUp() override { std::filesystem::create_directories(home / "A"); }
  int errorReading(std::string_view bytes) {
    test::writeFile(home / "A" / "VARS", bytes);
    return test::errorOf([&] { readVarsFile(dos, VARS_FILE); });
  }
};

TEST_F(VarsFile, InitialSettingsAreMonochromeWithMusic) {
  writeVarsFile(dos, VARS_FILE, DisplaySettings{});
  EXPECT_EQ(test::readFile(home / "A" / "VARS"), "1,1,44,28,7,0,0,22,1\r\n\x1A");
}

TEST_F(VarsFile, NineFieldsInOrderAndTheRestIgnored) {
  // The tenth and eleventh fields and the whole second line are left over once nine are read.
  test::writeFile(home / "A" / "VARS", "2,2,44,28,7,1,1,3,0,99,\"x\"\r\n5\r\n\x1A");
  DisplaySettings settings = readVarsFile(dos, "VARS");
  EXPECT_EQ(settings, (DisplaySettings{2, 2, 44, 28, 7, 1, 1, 3, 0}));
  writeVarsFile(dos, "VARS", settings);
  EXPECT_EQ(readVarsFile(dos, "vars"), settings);
}

TEST_F(VarsFile, DamagedFilesRaiseErrorsTheCallerCanTrap) {
  EXPECT_EQ(errorReading(""), ERR_INPUT_PAST_END);
  EXPECT_EQ(errorReading("1,1,44\r\n\x1A"), ERR_INPUT_PAST_END);
  EXPECT_EQ(errorReading("1,1,44,28,7,0,0,22\r\n\x1A"), ERR_INPUT_PAST_END);
  EXPECT_EQ(errorReading("1,1,44,28,7,0,0,99999,1\r\n"), ERR_OVERFLOW);
  // 99 would fit an integer, unlike 99999 above, but lies outside what its field may hold.
  EXPECT_EQ(errorReading("1,1,44,28,99,0,0,22,1\r\n"), ERR_ILLEGAL_FUNCTION_CALL);
  std::filesystem::remove(home / "A" / "VARS");
  EXPECT_EQ(test::errorOf([&] { readVarsFile(dos, VARS_FILE); }), ERR_FILE_NOT_FOUND);
  // Drive B is mapped, but SetUp makes only A's folder, so the error is about the drive and not
  // the file.
  EXPECT_EQ(test::errorOf([&] { readVarsFile(dos, "B:VARS"); }), ERR_DISK_NOT_READY);
}

}  // namespace
}  // namespace ks
