/*
 * Moves the video-disc codes between text files and memory. readVideoDiscFile opens the named file
 * and leaves the parsing to readVideoDiscTable; writeVideoDiscTable makes one write call per row,
 * with each integer turned into a double.
 */
#include "shared/video_disc_table.h"

#include <vector>

namespace ks {

VideoDiscTable readVideoDiscTable(FieldReader& in) {
  VideoDiscTable table;
  for (auto& row : table.entries)
    for (int& entry : row) entry = in.readInteger();
  return table;
}

void writeVideoDiscTable(FieldWriter& out, const VideoDiscTable& table) {
  for (const auto& row : table.entries) {
    std::vector<Field> items;
    for (int entry : row) items.emplace_back(static_cast<double>(entry));
    out.write(items);
  }
}

VideoDiscTable readVideoDiscFile(const Dos& dos, std::string_view fileName) {
  FieldReader in = dos.openInput(fileName);
  return readVideoDiscTable(in);
}

}  // namespace ks
