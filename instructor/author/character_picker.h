#pragma once
// The code-page characters an instructor cannot type: lines and corners for boxes, blocks and
// shades, faces, suits, notes and arrows, accented letters, signs and Greek letters, grouped on
// one screen to choose from with the arrow keys.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ks {

struct CharacterGroup {
  std::string_view name;
  std::vector<std::uint8_t> characters;
};

// The groups in the order the picker shows them, each character once.
const std::vector<CharacterGroup>& characterGroups();

struct Screens;
// Shows the groups with `position` (an index over all groups' characters) chosen; Enter gives
// the chosen character, Esc none. `position` is left where the instructor last stood.
std::optional<std::uint8_t> pickCharacter(Screens& screens, int& position);

}  // namespace ks
