#pragma once
// "ks.vid": the video-disc player codes, 56 integers read as two rows of 28 (all of row 1 first).
#include <array>
#include <string_view>

#include "platform/dos/dos.h"

namespace ks {

constexpr std::string_view VIDEO_DISC_TABLE_FILE = "ks.vid";
constexpr int VIDEO_DISC_ROWS = 2;
constexpr int VIDEO_DISC_COLUMNS = 28;

struct VideoDiscTable {
  std::array<std::array<int, VIDEO_DISC_COLUMNS>, VIDEO_DISC_ROWS> entries{};

  // Rows and columns from 1, as the system numbers them.
  int at(int row, int column) const { return entries.at(row - 1).at(column - 1); }
  bool operator==(const VideoDiscTable&) const = default;
};

// 56 numbers, each separated from the next by a comma, a blank or a line end; too few raise 62.
VideoDiscTable readVideoDiscTable(FieldReader& in);
// Two lines, one row each, numbers separated by commas.
void writeVideoDiscTable(FieldWriter& out, const VideoDiscTable& table);

VideoDiscTable readVideoDiscFile(const Dos& dos, std::string_view fileName);

}  // namespace ks
