/*
 * Checks the video disc table, two rows of 28 numbers kept as text on drive A. The tests read
 * tables written with mixed separators, write one and read it back, and cut one short. at() counts
 * rows and columns from 1, while entries counts them from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"
#include "shared/video_disc_table.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

class VideoDiscFile : public ::testing::Test {
 protected:
  test::TempFolder home;
  Dos dos{{{'A', home / "A"}}, 'A'};
  void SetUp() override { std::filesystem::create_directories(home / "A"); }
  VideoDiscTable read(std::string_view bytes) {
    test::writeFile(home / "A" / "ks.vid", bytes);
    return readVideoDiscFile(dos, VIDEO_DISC_TABLE_FILE);
  }
};

TEST_F(VideoDiscFile, RowOneFirstWithAnySeparator) {
  std::string text;
  const char* separators[] = {",", " ", "\r\n", " , ", "\n"};
  // Number n is 3n, so a value tells its place: row 2 starts with the 29th number, 87, and ends
  // with the 56th, 168.
  for (int n = 1; n <= 56; ++n) text += std::to_string(n * 3) + separators[n % 5];
  VideoDiscTable table = read(text + "\x1A");
  EXPECT_EQ(table.at(1, 1), 3);
  EXPECT_EQ(table.at(1, 28), 84);
  EXPECT_EQ(table.at(2, 1), 87);
  EXPECT_EQ(table.at(2, 28), 168);
}

TEST_F(VideoDiscFile, WrittenTableReadsBack) {
  VideoDiscTable table;
  for (int column = 0; column < VIDEO_DISC_COLUMNS; ++column) {
    table.entries[0][column] = column;
    table.entries[1][column] = 255 - column;
  }
  {
    auto out = dos.openOutput(VIDEO_DISC_TABLE_FILE);
    writeVideoDiscTable(*out, table);
  }
  std::string bytes = test::readFile(home / "A" / "KS.VID");
  EXPECT_EQ(bytes.substr(0, 8), "0,1,2,3,");
  // One line end for each row.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);
  EXPECT_EQ(readVideoDiscFile(dos, "ks.vid"), table);
}

TEST_F(VideoDiscFile, FiftyFiveNumbersAreInputPastEnd) {
  std::string text;
  for (int n = 1; n <= 55; ++n) text += "1,";
  // The 1 after 1Ah would be the 56th number, but 1Ah ends the input. The literal is split because
  // "\x1A1" would be read as one longer hex escape.
  EXPECT_EQ(test::errorOf([&] { read(text + "\r\n\x1A" "1"); }), ERR_INPUT_PAST_END);
}

}  // namespace
}  // namespace ks
