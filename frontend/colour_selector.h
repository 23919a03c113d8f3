#pragma once
// The yellow selector of the colour selection screen.

namespace ks {

constexpr int FOREGROUND_COLUMN = 4;
constexpr int BACKGROUND_COLUMN = 12;
constexpr int BORDER_COLUMN = 20;

struct ColourSelector {
  int selectorCol = FOREGROUND_COLUMN;  // screen column of the attribute being chosen
  int selectorValue = 0;                // 0-7, the colour under the selector
};

}  // namespace ks
