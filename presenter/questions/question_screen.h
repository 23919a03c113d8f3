#pragma once
// Small writers of the answer frames' rows below the frame text.
#include <string>
#include <string_view>

namespace ks {

struct Presenter;

// Row 16 blanked from the text margin: the typed entry disappears from the default field row.
void blankAnswerRow(Presenter& p);
// The text at column messageColumn of the row, ending the line.
void writeMessage(Presenter& p, int row, std::string_view text);
// The text cut or filled with blanks to the answer field's length.
std::string fieldText(const Presenter& p, std::string_view text);

}  // namespace ks
