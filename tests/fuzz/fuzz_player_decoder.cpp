// Any bytes on the player's line, decoded with the simulator's codes and then with a table of
// codes that overlap: the decoder never holds more bytes than its longest sequence, and every
// command it gives is one the player knows, with a frame number of at most five digits.
#include "tests/fuzz/fuzz_input.h"
#include "tools/player/disc_player.h"
#include "tools/player/player_decoder.h"
#include "tools/setup/player_simulator_codes.h"

namespace {

ks::VideoDiscTable overlapping() {
  ks::VideoDiscTable table;
  for (int k = 0; k < ks::VIDEO_DISC_COLUMNS; ++k) {
    table.entries[0][k] = k % 7;
    table.entries[1][k] = k % 5 == 0 ? 300 : k;  // some codes that are no byte
  }
  return table;
}

void decode(const ks::VideoDiscTable& table, std::span<const std::uint8_t> bytes) {
  ks::player::PlayerDecoder decoder(table);
  ks::player::DiscPlayer player;
  long t = 0;
  const auto check = [&](const std::vector<ks::player::PlayerCommand>& commands) {
    for (const auto& c : commands) {
      ks::fuzz::require(c.frame >= 0 && c.frame <= 99999);
      ks::fuzz::require(!ks::player::describe(c).empty());
      player.apply(c, std::chrono::milliseconds(t));
      ks::fuzz::require(player.frame() >= 0 && player.frame() <= ks::player::LAST_FRAME);
    }
  };
  for (std::uint8_t b : bytes) {
    t += b;  // time passes as the bytes come
    check(decoder.feed(b));
    player.advance(std::chrono::milliseconds(t));
  }
  check(decoder.idle());
  ks::fuzz::require(!decoder.holding());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = ks::fuzz::bytesOf(data, size);
  decode(ks::setup::PLAYER_SIMULATOR_CODES, bytes);
  static const ks::VideoDiscTable odd = overlapping();
  decode(odd, bytes);
  return 0;
}
