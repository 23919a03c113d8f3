/*
 * Shows two fixed pages of text, general information and presenter help, each held in a table that
 * one shared routine draws. A page clears the screen, writes its lines relative to messageColumn
 * and returns after Enter. What stood on the screen before is not put back, so the caller has to
 * draw its own screen again.
 */
#include <array>
#include <span>

#include "screens/keys.h"
#include "screens/screen_writing.h"
#include "frontend/screens.h"

namespace ks {
namespace {

// Rows are absolute, while the indent moves with the settings: indent 6 with messageColumn 1
// starts the text in column 7.
struct InformationLine {
  int row;
  int indent;       // columns right of messageColumn
  bool highlighted; // in brightForeground
  std::string_view text;
};

// The array size must follow the rows when lines are added or taken out. Too large a size compiles
// and leaves a blank entry with row 0; too small a size does not compile.
constexpr std::array<InformationLine, 14> GENERAL_INFORMATION = {{
    {2, 6, false, "General Information"},
    {4, 3, false, "There are four programs within"},
    {5, 10, false, "Kestrune:"},
    {7, 0, false, "1. Presenter- This presents courses "},
    {8, 3, false, "prepared to run on Kestrune."},
    {10, 0, false, "2. Reporter- This allows the"},
    {11, 3, false, "instructor to keep track of the"},
    {12, 3, false, "students' progress."},
    {14, 0, false, "3. Author- This allows authoring of"},
    {15, 3, false, "courses (lessons) that will be"},
    {16, 3, false, "prepared to run on the Presenter"},
    {17, 3, false, "program."},
    {19, 0, false, "4. Preparer- This prepares the"},
    {20, 3, false, "lessons created by the Author."},
}};

// The text ends in row 20, which leaves row 22 free for the Enter line.
constexpr std::array<InformationLine, 15> PRESENTER_HELP = {{
    {2, 6, true, "Help - Presenter Program"},
    {5, 0, true, "How to Get a Hint"},
    {6, 0, false, " * Find a screen that asks a question"},
    {7, 0, false, " * Type HINT"},
    {9, 0, true, "How to Review"},
    {10, 0, false, " * Use PgUp and PgDn keys to go"},
    {11, 0, false, "   backward and forward through "},
    {12, 0, false, "   screens you've already seen"},
    {13, 0, false, " * Use the Home key to go to the"},
    {14, 0, false, "   first screen"},
    {15, 0, false, " * Use the End key to go to the last"},
    {16, 0, false, "   screen that you've seen"},
    {18, 0, true, "How to Stop a Lesson"},
    {19, 0, false, " * Find a screen that asks a question"},
    {20, 0, false, " * Type QUIT"},
}};

// The lines in the colours in force, then the Enter line; returns after Enter.
void showInformation(FrontEnd& frontEnd, std::span<const InformationLine> lines, int enterRow, int enterIndent) {
  const int column = frontEnd.settings.messageColumn;
  clearScreen(frontEnd);
  for (const InformationLine& line : lines) {
    // Set again for each line, since the colour of a highlighted heading would otherwise carry on
    // into the plain lines after it.
    setColours(frontEnd, line.highlighted ? frontEnd.brightForeground : frontEnd.settings.foregroundColour);
    writeAt(frontEnd, line.row, column + line.indent, line.text);
  }
  // The Enter line is written where the cursor stands, so the cursor has to be placed first.
  frontEnd.pc.console.locate(enterRow, column + enterIndent);
  pressEnterLine(frontEnd);
  waitForEnter(frontEnd);
}

}  // namespace

void showGeneralInformation(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::GeneralInformation);
  showInformation(frontEnd, GENERAL_INFORMATION, 25, 8);
}

void showPresenterHelp(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::PresenterHelp);
  showInformation(frontEnd, PRESENTER_HELP, 22, 10);
}

}  // namespace ks
