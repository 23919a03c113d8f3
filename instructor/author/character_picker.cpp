/*
 * Sorts the code-page characters outside plain ASCII into groups, turns them into one flat list of
 * screen places for the current width, and runs a key loop over that list. The choice is an index
 * into the list, so Left and Right run on from one group into the next, while Up and Down search
 * for the neighbouring row. That search relies on the list going row by row from the top.
 */
#include "instructor/author/character_picker.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "screens/keys.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr int TITLE_ROW = 1;
constexpr int FIRST_ROW = 3;
constexpr int CODE_ROW = 24;
constexpr int LEFT = 3;
constexpr int SPACING = 2;  // each character with a blank after it
constexpr char32_t BOX_FIRST = U'\u2500';
constexpr char32_t BOX_DOUBLE_FIRST = U'\u2550';  // from here on the lines are double, or mixed
constexpr char32_t BLOCK_FIRST = U'\u2580';
constexpr char32_t BLOCK_LAST = U'\u25A0';  // the small square
constexpr char32_t LATIN_LETTER_FIRST = U'\u00C0';
constexpr char32_t LATIN_LETTER_LAST = U'\u00FF';
constexpr char32_t TIMES = U'\u00D7';
constexpr char32_t DIVIDED = U'\u00F7';
constexpr std::uint8_t DELETE_PICTURE = 0x7F;  // the house
constexpr std::uint8_t LAST_PICTURE = 0x1F;
constexpr std::uint8_t FIRST_HIGH = 0x80;
constexpr std::uint8_t NON_BREAKING_BLANK = 0xFF;

// The values index GROUP_NAMES and the list makeGroups builds, and their order is the order on the
// screen. A new group needs its name at the same place, and GROUP_COUNT has to stay last.
enum Group { Pictures, BoxSingle, BoxDouble, Blocks, Letters, Signs, GROUP_COUNT };

constexpr std::string_view GROUP_NAMES[GROUP_COUNT] = {"Faces, suits, notes, arrows", "Box lines, single",
                                                       "Box lines, double and mixed", "Blocks and shades",
                                                       "Accented letters", "Signs, Greek, mathematics"};

// Codes up to 1Fh and 7Fh are told by the code itself, the others by the range of their Unicode
// glyph: B3h (U+2502) is a single line, BAh (U+2551) a double one, DBh (U+2588) a block. F6h, the
// division sign, lies among the Latin letters at U+00F7 and is sent on to the signs.
Group groupOf(std::uint8_t character) {
  const char32_t glyph = CP437_GLYPHS[character];
  if (character <= LAST_PICTURE || character == DELETE_PICTURE) return Pictures;
  if (glyph >= BLOCK_FIRST && glyph <= BLOCK_LAST) return Blocks;
  if (glyph >= BOX_DOUBLE_FIRST && glyph < BLOCK_FIRST) return BoxDouble;
  if (glyph >= BOX_FIRST && glyph < BOX_DOUBLE_FIRST) return BoxSingle;
  if (glyph >= LATIN_LETTER_FIRST && glyph <= LATIN_LETTER_LAST && glyph != TIMES && glyph != DIVIDED) return Letters;
  return Signs;
}

std::vector<CharacterGroup> makeGroups() {
  std::vector<CharacterGroup> groups;
  for (int g = 0; g < GROUP_COUNT; ++g) groups.push_back({GROUP_NAMES[g], {}});
  // NUL shows as a blank cell and FFh as a blank too: neither is worth choosing.
  for (int c = 1; c < NON_BREAKING_BLANK; ++c) {
    const auto character = static_cast<std::uint8_t>(c);
    if (character > LAST_PICTURE && character < FIRST_HIGH && character != DELETE_PICTURE) continue;
    groups[static_cast<std::size_t>(groupOf(character))].characters.push_back(character);
  }
  // Box lines in the order of their pictures (straight lines, corners, then the joins) rather
  // than the code page's.
  for (Group g : {BoxSingle, BoxDouble})
    std::ranges::sort(groups[static_cast<std::size_t>(g)].characters, {}, [](std::uint8_t c) { return CP437_GLYPHS[c]; });
  return groups;
}

struct Place {
  int row;
  int column;
  std::uint8_t character;
};

// Each group gets a name row and, below it, as many rows as it needs. At 80 columns (80 - 3) / 2
// gives 38 characters a row, at 40 columns 18, so the 32 pictures take one row or two.
std::vector<Place> layOut(const std::vector<CharacterGroup>& groups, int width, std::vector<int>& nameRows) {
  const int perRow = std::max(1, (width - LEFT) / SPACING);
  std::vector<Place> places;
  int row = FIRST_ROW;
  for (const CharacterGroup& group : groups) {
    nameRows.push_back(row++);
    for (std::size_t i = 0; i < group.characters.size(); ++i) {
      const int k = static_cast<int>(i);
      // The row changes before the first character that does not fit, not after the last that
      // does, so a group that exactly fills its row leaves no empty one.
      if (k > 0 && k % perRow == 0) ++row;
      places.push_back({row, LEFT + SPACING * (k % perRow), group.characters[i]});
    }
    ++row;
  }
  return places;
}

std::string hex(std::uint8_t c) {
  constexpr std::string_view DIGITS = "0123456789ABCDEF";
  return {DIGITS[c >> 4], DIGITS[c & 0xF]};
}

// An unchosen place is drawn in the colours already set, so the normal ones must be in force on
// entry; they are put back at the end for the next call.
void drawPlace(Screens& s, const Place& place, bool chosen) {
  if (chosen) setColours(s, s.settings.backgroundColour, s.settings.foregroundColour);
  writeAt(s, place.row, place.column, std::string(1, static_cast<char>(place.character)));
  setColours(s, s.settings.foregroundColour, s.settings.backgroundColour);
}

void drawCode(Screens& s, std::uint8_t character, int width) {
  std::string text = "Character " + std::to_string(character) + " (" + hex(character) + "h)";
  // The padding wipes what a longer text left behind, as when 176 (B0h) gives way to 7 (07h).
  text.resize(static_cast<std::size_t>(width - LEFT), ' ');
  writeAt(s, CODE_ROW, LEFT, text);
}

// The place on the next row up or down nearest in column; the same place at the edge.
int verticalMove(const std::vector<Place>& places, int from, int step) {
  const Place& here = places[static_cast<std::size_t>(from)];
  int best = from;
  int targetRow = 0;
  for (int i = from + step; i >= 0 && i < static_cast<int>(places.size()); i += step) {
    const Place& p = places[static_cast<std::size_t>(i)];
    if (p.row == here.row) continue;
    // Rows start at FIRST_ROW, so 0 can stand for no row found yet. The first other row met in the
    // list has characters by its nature, which steps over the name rows.
    if (targetRow == 0) targetRow = p.row;
    if (p.row != targetRow) break;
    // From the 20th character of a row to a row of 11, the 11th is the nearest and is taken.
    if (best == from || std::abs(p.column - here.column) < std::abs(places[static_cast<std::size_t>(best)].column - here.column)) best = i;
  }
  return best;
}

}  // namespace

const std::vector<CharacterGroup>& characterGroups() {
  static const std::vector<CharacterGroup> groups = makeGroups();
  return groups;
}

std::optional<std::uint8_t> pickCharacter(Screens& s, int& position) {
  const int width = s.pc.console.width();
  std::vector<int> nameRows;
  const std::vector<Place> places = layOut(characterGroups(), width, nameRows);
  const int last = static_cast<int>(places.size()) - 1;
  // The clamp needs at least one place, which the fixed groups give.
  position = std::clamp(position, 0, last);
  clearScreen(s);
  s.pc.console.locate(TITLE_ROW, LEFT);
  writeIn(s, s.brightForeground, width == 80 ? "A character: the arrows choose it, Enter puts it, Esc leaves."
                                               : "Arrows choose, Enter puts, Esc leaves.");
  setColours(s, s.settings.foregroundColour, s.settings.backgroundColour);
  for (std::size_t g = 0; g < nameRows.size(); ++g) writeAt(s, nameRows[g], 1, characterGroups()[g].name);
  for (int i = 0; i <= last; ++i) drawPlace(s, places[static_cast<std::size_t>(i)], i == position);
  for (;;) {
    drawCode(s, places[static_cast<std::size_t>(position)].character, width);
    readKey(s);
    const int code = s.prompt.keyCode;
    int next = position;
    if (code == key::ENTER) return places[static_cast<std::size_t>(position)].character;
    if (code == key::ESC) return std::nullopt;
    if (!s.prompt.extended) {
      beep(s);
      continue;
    }
    switch (code) {
      case scan::LEFT: next = std::max(0, position - 1); break;
      case scan::RIGHT: next = std::min(last, position + 1); break;
      case scan::UP: next = verticalMove(places, position, -1); break;
      case scan::DOWN: next = verticalMove(places, position, 1); break;
      default: beep(s); continue;
    }
    // The old place loses its reversed colours before the new one gets them. At an edge both are
    // the same place, and this order leaves it marked.
    drawPlace(s, places[static_cast<std::size_t>(position)], false);
    position = next;
    drawPlace(s, places[static_cast<std::size_t>(position)], true);
  }
}

}  // namespace ks
