/*
 * Writes the labels of the function keys along the bottom row, key name in bright colours and
 * label in reversed ones, skipping keys without a label. layoutFor gives the first column and the
 * gap for the screen width, and the column then moves on by the length of each label.
 */
#include <string>

#include "screens/keys.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr int LABEL_ROW = 25;

struct LabelLayout {
  int column;
  int gap;
};

// Where the first label goes and how far apart the labels are, for one width.
LabelLayout layoutFor(int columns, LabelSpacing mode) {
  const bool wide = columns == 80;
  const int start = wide ? 6 : 4;
  switch (mode) {
    case LabelSpacing::One:
      return {columns - 9, 0};
    case LabelSpacing::Two:
      // At 80 columns this is column 7 and gap 53, so a four-letter first label puts the second at
      // 7 + 4 + 53 + 4 = 68.
      return {start + 1, columns - 27};
    case LabelSpacing::Fixed:
      return {start, wide ? 24 : 5};
    case LabelSpacing::Packed:
      return {1, wide ? 1 : 0};  // the key's name and its label, then one blank or none
  }
  return {start, 0};
}

}  // namespace

void functionKeyLine(Screens& screens, LabelSpacing mode) {
  const DisplaySettings& settings = screens.settings;
  LabelLayout layout = layoutFor(screenColumns(screens), mode);
  for (int k = 1; k <= FUNCTION_KEYS; ++k) {
    std::string& label = screens.prompt.fkeyLabels[k - 1];
    if (!label.empty()) {
      setColours(screens, screens.brightForeground, settings.backgroundColour);
      writeAt(screens, LABEL_ROW, layout.column, "F" + std::to_string(k));
      setColours(screens, settings.backgroundColour, settings.foregroundColour);
      write(screens, label);
      // Packed counts the real width of the key name, since F10 is one wider than F1. At 80
      // columns "F1Help" from column 1 puts the next key at 8.
      layout.column += mode == LabelSpacing::Packed
                           ? static_cast<int>(label.size() + std::to_string(k).size()) + 1 + layout.gap
                           : static_cast<int>(label.size()) + layout.gap + 4;
    }
    setColours(screens, settings.foregroundColour, settings.backgroundColour);
    // Emptied once drawn, so a label does not carry over to the next call.
    label.clear();
  }
}

}  // namespace ks
