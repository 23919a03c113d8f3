// Picture files as the loader takes them: what a file of any bytes loads into the colour
// adapter's 16 KB, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "shared/picture_file.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Seven bytes: the mark, four fixed bytes, then the length with its low byte first. A length of
// 500, 01F4h, is stored as F4 01.
Bytes header(std::uint16_t length, std::uint8_t mark = PICTURE_FILE_MARK) {
  return {mark, 0x00, 0xB8, 0x00, 0x00, static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>(length >> 8)};
}

// The bytes run 1, 14, 27 and so on, modulo 256. Neighbours always differ, so data taken from one
// place too early or too late does not compare equal.
Bytes withData(Bytes file, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) file.push_back(static_cast<std::uint8_t>(i * 13 + 1));
  return file;
}

TEST(PictureFile, LoadsWhatItsLengthTheFileAndTheAdapterAllow) {
  // What loads is the smallest of three numbers: the length in the header, the bytes that follow
  // it, and the adapter's memory. A length of 500 with 300 bytes loads 300; FFFFh with 20000 bytes
  // loads 16384. A header with no data is still a picture, of 0 bytes, and is not refused.
  const struct {
    const char* name;
    Bytes file;
    std::optional<std::size_t> loaded;  // nullopt: refused
  } cases[] = {
      {"empty", {}, std::nullopt},
      {"shorter than its header", {PICTURE_FILE_MARK, 0, 0xB8}, std::nullopt},
      {"without FDh", withData(header(100, 0xFE), 100), std::nullopt},
      {"a header and nothing else", header(100), 0},
      {"as long as it says", withData(header(100), 100), 100},
      {"longer than it says", withData(header(100), 300), 100},
      {"a length past its end", withData(header(500), 300), 300},
      {"a length past 16 KB", withData(header(0xFFFF), 20000), COLOUR_MEMORY_BYTES},
      {"a whole memory", withData(header(0x4000), 0x4000), COLOUR_MEMORY_BYTES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto data = pictureData(c.file);
    // ASSERT, because the lines below dereference both optionals.
    ASSERT_EQ(data.has_value(), c.loaded.has_value());
    if (!data) continue;
    ASSERT_EQ(data->size(), *c.loaded);
    EXPECT_TRUE(std::equal(data->begin(), data->end(), c.file.begin() + PICTURE_HEADER_BYTES));
  }
}

TEST(PictureFile, WrittenForB800AndReadBackFromADrive) {
  const Bytes memory = withData({}, 0x4000);
  const Bytes file = pictureFileBytes(memory);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + PICTURE_HEADER_BYTES), header(0x4000));
  EXPECT_EQ(pictureData(file), memory);
  // No more than the adapter holds is written either.
  EXPECT_EQ(pictureFileBytes(withData({}, 20000)).size(), PICTURE_HEADER_BYTES + std::size_t{COLOUR_MEMORY_BYTES});

  test::TempFolder folder;
  test::writeFile(folder / "B" / "SCENE", std::string(file.begin(), file.end()));
  test::writeFile(folder / "B" / "FLAT.PIC", "no picture");
  const Dos dos({{'B', folder / "B"}}, 'B');
  // The dot with nothing after it stands for no extension, so the file SCENE is found.
  EXPECT_EQ(readPictureFile(dos, "B:SCENE."), memory);
  // Its first byte is the letter n and not the mark.
  EXPECT_EQ(readPictureFile(dos, "B:FLAT.PIC"), std::nullopt);
  // A missing file gives nullopt like a refused one, so the caller can't tell the two apart.
  EXPECT_EQ(readPictureFile(dos, "B:GONE."), std::nullopt);
}

}  // namespace
}  // namespace ks
