#pragma once
// What the player makes of the bytes on its line: the presenter's sequences of either model of
// ks.vid decoded back into the player's commands. The decoder knows only the code table; a byte
// that fits no sequence is reported as unknown and skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/video_disc_table.h"

namespace ks::player {

enum class Sound { Off, Channel1, Channel2, Both, Unchanged };

struct PlayerCommand {
  enum class Kind { StartUp, Search, Play, Sound, Pause, Resume, Repeat, EndOfString, Unknown };
  Kind kind = Kind::Unknown;
  int model = 0;                 // 1 or 2: the half of ks.vid the codes came from
  int frame = 0;                 // Search and Play
  Sound sound = Sound::Unchanged;  // Sound
  std::uint8_t byte = 0;         // Unknown
  bool operator==(const PlayerCommand&) const = default;
};

// The command as the player's panel lists it ("search to frame 01234").
std::string describe(const PlayerCommand& command);

class PlayerDecoder {
 public:
  explicit PlayerDecoder(const VideoDiscTable& table);

  // The commands that this byte completes.
  std::vector<PlayerCommand> feed(std::uint8_t byte);
  // The line has been quiet: a sequence that could still grow (a pause that might be a repeat)
  // is taken as it stands, and bytes that begin nothing complete are reported.
  std::vector<PlayerCommand> idle();
  // Bytes are held that a following byte may complete.
  bool holding() const { return !pending_.empty(); }

 private:
  enum class Token { StartUp, Opening, Closing, Pause, Repeat, Resume, Sound, Digit, SCode, PCode };
  struct Candidate {
    Token token;
    int model;
    std::vector<int> bytes;  // -1 where a code is no byte: such a sequence never matches
    int detail = 0;          // the digit, or the Sound
  };
  // The sequences that may come next: between strings, or inside a string of model 1 or 2.
  const std::vector<Candidate>& candidates() const;
  std::vector<Candidate> sequencesFor(std::optional<int> stringModel) const;
  void take(const Candidate& c, std::vector<PlayerCommand>& out);
  void unknownFirst(std::vector<PlayerCommand>& out);
  void settle(std::vector<PlayerCommand>& out, bool quiet);

  VideoDiscTable table_;
  std::vector<std::vector<Candidate>> byState_;  // index: the string's model, 0 between strings
  std::vector<std::uint8_t> pending_;
  std::optional<int> stringModel_;  // inside a string: its model
  std::string digits_;              // the frame number so far
};

}  // namespace ks::player
