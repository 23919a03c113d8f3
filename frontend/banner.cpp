/*
 * Copies the constant picture into new strings and turns each '#' into a lower half block, leaving
 * blanks alone.
 */
#include "frontend/banner.h"

#include "screens/screen_characters.h"

namespace ks {

std::array<std::string, 8> bannerRows() {
  std::array<std::string, 8> rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i] = std::string(BANNER_PICTURE[i]);
    for (char& c : rows[i])
      if (c == '#') c = LOWER_HALF_BLOCK;
  }
  return rows;
}

}  // namespace ks
