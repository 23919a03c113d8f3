/*
 * Breaks long lines into rows that fit the screen and lets the instructor page through them. The
 * text is wrapped once on entry, and the page number then selects which 18 rows to draw. The
 * screen is drawn anew after a key that does not leave, even one that only beeps.
 */
#include <algorithm>

#include "instructor/common/instructor_program.h"
#include "platform/keyboard.h"
#include "screens/keys.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr int FIRST_ROW = 4;
constexpr int PAGE_ROWS = 18;

int leftColumn(const Screens& screens) { return screenColumns(screens) == 80 ? 3 : 2; }

}  // namespace

std::vector<std::string> wrappedLines(const std::vector<std::string>& lines, std::size_t width) {
  std::vector<std::string> wrapped;
  for (const std::string& line : lines) {
    std::string rest = line;
    std::string indent;
    while (rest.size() > width) {
      // Looking back from index width itself lets a word end exactly at the limit: at width 10
      // "alpha beta gamma" gives "alpha beta" and "  gamma".
      std::size_t cut = rest.rfind(' ', width);
      // A blank inside the indent is no place to break, as the rest would come back unchanged and
      // the loop never end. The word is cut at width instead, which must be more than 2 to get
      // past the indent.
      if (cut == std::string::npos || cut <= indent.size()) cut = width;
      wrapped.push_back(rest.substr(0, cut));
      rest = rest.substr(cut);
      rest.erase(0, rest.find_first_not_of(' '));
      indent = "  ";
      rest = indent + rest;
    }
    wrapped.push_back(rest);
  }
  return wrapped;
}

void pagedText(Screens& screens, std::string_view title, const std::vector<std::string>& lines) {
  const int column = leftColumn(screens);
  const std::vector<std::string> text = wrappedLines(lines, static_cast<std::size_t>(screenColumns(screens) - column));
  // Rounds up: 19 rows give (19 + 17) / 18 = 2 pages. An empty text still has one page, so End
  // cannot set a negative page.
  const long pages = std::max<long>(1, (static_cast<long>(text.size()) + PAGE_ROWS - 1) / PAGE_ROWS);
  long page = 0;
  for (;;) {
    titledScreen(screens, title);
    for (long i = page * PAGE_ROWS; i < static_cast<long>(text.size()) && i < (page + 1) * PAGE_ROWS; ++i)
      writeAt(screens, FIRST_ROW + static_cast<int>(i - page * PAGE_ROWS), column, text[static_cast<std::size_t>(i)]);
    screens.pc.console.locate(23, column);
    if (pages > 1) write(screens, "Page " + std::to_string(page + 1) + " of " + std::to_string(pages) + ": PgUp PgDn. ");
    pressEnterLine(screens);
    readKey(screens);
    const int code = screens.prompt.keyCode;
    if (code == key::ENTER || code == key::ESC) return;
    if (screens.prompt.extended && code == scan::PAGE_DOWN && page + 1 < pages) ++page;
    else if (screens.prompt.extended && code == scan::PAGE_UP && page > 0) --page;
    else if (screens.prompt.extended && code == scan::HOME) page = 0;
    else if (screens.prompt.extended && code == scan::END) page = pages - 1;
    else beep(screens);
  }
}

}  // namespace ks
