/*
 * Turns the presenter's bytes into player commands by matching them against code sequences built
 * from ks.vid. Bytes wait in pending_ until settle() can tell which sequence they are, because one
 * sequence may be the beginning of another. An opening sequence fixes the model for the string
 * that follows, and with it the set of sequences looked for, until a closing or a start-up. feed()
 * takes each byte as it comes, and the caller must call idle() when the line falls quiet, or a
 * held sequence would wait for the next byte.
 */
#include "tools/player/player_decoder.h"

#include <algorithm>
#include <cstdio>

namespace ks::player {
namespace {

// Codes of ks.vid by their place in a model's row, and the fixed sequences made of them, as the
// presenter sends them.
constexpr int SOUND_OFF = 11, SOUND_SELECT = 16, S_CODE = 17, P_CODE = 20, BEFORE_DIGIT = 22;
// Negative, so that it cannot be mistaken for a place in a model's row.
constexpr int END_CODE_BYTE = -3;  // the byte 3 itself, which is no code
constexpr int START_UP[] = {24, 10, 9, 15, END_CODE_BYTE, 23, 21, 21, 21, 21};
constexpr int OPENING[] = {21, 24, 25, 15};
constexpr int CLOSING[] = {10, 9, 26, 27, 27, 27, 21, 21, 23, 28, 18};
constexpr int PAUSE[] = {21, 19};
constexpr int REPEAT[] = {21, 19, 18};
constexpr int RESUME[] = {9, 18};
constexpr int FRAME_DIGITS = 5;

}  // namespace

// The candidate lists are built once, one for each state: index 0 is outside a string, and index n
// is inside a string of model n.
PlayerDecoder::PlayerDecoder(const VideoDiscTable& table) : table_(table) {
  for (int state = 0; state <= VIDEO_DISC_ROWS; ++state)
    byState_.push_back(sequencesFor(state == 0 ? std::nullopt : std::optional<int>(state)));
}

const std::vector<PlayerDecoder::Candidate>& PlayerDecoder::candidates() const {
  return byState_[static_cast<std::size_t>(stringModel_.value_or(0))];
}

// Start-up and opening are looked for in every state and for every model, so a new string is
// recognised even when the last one was never closed. Pause, repeat and resume count only outside
// a string; sound, digits, S and P codes and the closing count only inside one, with that string's
// model.
std::vector<PlayerDecoder::Candidate> PlayerDecoder::sequencesFor(std::optional<int> stringModel) const {
  std::vector<Candidate> all;
  for (int model = 1; model <= VIDEO_DISC_ROWS; ++model) {
    const auto code = [&](int k) {
      if (k == END_CODE_BYTE) return 3;
      const int value = table_.at(model, k);
      // A table value that is no byte becomes -1, which equals no received byte, so a sequence
      // that needs it can never be completed.
      return value >= 0 && value <= 255 ? value : -1;
    };
    const auto add = [&](Token token, std::initializer_list<int> codes, int detail = 0) {
      Candidate c{token, model, {}, detail};
      for (int k : codes) c.bytes.push_back(code(k));
      all.push_back(std::move(c));
    };
    const auto addSequence = [&](Token token, std::span<const int> codes) {
      Candidate c{token, model, {}, 0};
      for (int k : codes) c.bytes.push_back(code(k));
      all.push_back(std::move(c));
    };
    addSequence(Token::StartUp, START_UP);
    addSequence(Token::Opening, OPENING);
    if (!stringModel) {
      addSequence(Token::Pause, PAUSE);
      addSequence(Token::Repeat, REPEAT);
      addSequence(Token::Resume, RESUME);
    } else if (*stringModel == model) {
      // The detail is later cast to Sound, so codes 11 to 14 must run in the same order as Sound's
      // values 0 to 3.
      for (int s = 0; s < 4; ++s) add(Token::Sound, {SOUND_SELECT, SOUND_OFF + s}, s);
      add(Token::Sound, {SOUND_SELECT, SOUND_SELECT}, static_cast<int>(Sound::Unchanged));
      // Digit d has the code at place d + 1: 0 is at place 1 and 9 at place 10.
      for (int d = 0; d <= 9; ++d) add(Token::Digit, {BEFORE_DIGIT, d + 1}, d);
      add(Token::SCode, {S_CODE});
      add(Token::PCode, {P_CODE});
      addSequence(Token::Closing, CLOSING);
    }
  }
  return all;
}

void PlayerDecoder::take(const Candidate& c, std::vector<PlayerCommand>& out) {
  using Kind = PlayerCommand::Kind;
  const auto frame = [this] {
    // Only the last five digits count: 1234567 gives frame 34567, and no digits at all give 0. The
    // digits are cleared, so the next number starts afresh.
    const std::string last = digits_.size() > FRAME_DIGITS ? digits_.substr(digits_.size() - FRAME_DIGITS) : digits_;
    digits_.clear();
    return last.empty() ? 0 : std::stoi(last);
  };
  switch (c.token) {
    case Token::StartUp:
      stringModel_.reset();
      digits_.clear();
      out.push_back({Kind::StartUp, c.model});
      break;
    case Token::Opening:
      // From here candidates() gives this model's list, so the bytes after the opening are read
      // with its codes.
      stringModel_ = c.model;
      digits_.clear();
      break;
    case Token::Closing:
      stringModel_.reset();
      out.push_back({Kind::EndOfString, c.model});
      break;
    case Token::Pause: out.push_back({Kind::Pause, c.model}); break;
    case Token::Repeat: out.push_back({Kind::Repeat, c.model}); break;
    case Token::Resume: out.push_back({Kind::Resume, c.model}); break;
    case Token::Sound: out.push_back({Kind::Sound, c.model, 0, static_cast<Sound>(c.detail)}); break;
    case Token::Digit: digits_ += static_cast<char>('0' + c.detail); break;
    case Token::SCode: out.push_back({Kind::Search, c.model, frame()}); break;
    case Token::PCode: out.push_back({Kind::Play, c.model, frame()}); break;
  }
}

void PlayerDecoder::unknownFirst(std::vector<PlayerCommand>& out) {
  // Only the first byte is given up; those behind it may still begin a sequence and are tried
  // again.
  out.push_back({PlayerCommand::Kind::Unknown, stringModel_.value_or(0), 0, Sound::Unchanged, pending_.front()});
  pending_.erase(pending_.begin());
}

// Takes as many commands from pending_ as can be decided. The bytes for codes 21, 19 are a whole
// pause but also the start of a repeat (21, 19, 18), so they are held; code 18 makes them a
// repeat, while a byte that does not fit, or a quiet line, makes them a pause.
void PlayerDecoder::settle(std::vector<PlayerCommand>& out, bool quiet) {
  while (!pending_.empty()) {
    // Fetched again on each pass, since the sequence just taken may have opened or closed a
    // string.
    const std::vector<Candidate>& all = candidates();
    const auto startsWith = [&](const Candidate& c, std::size_t n) {
      return c.bytes.size() >= n && std::equal(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n),
                                               c.bytes.begin(), [](std::uint8_t b, int v) { return b == v; });
    };
    const Candidate* complete = nullptr;
    bool longer = false;
    for (const Candidate& c : all) {
      if (!startsWith(c, pending_.size())) continue;
      if (c.bytes.size() == pending_.size()) {
        // Models may share codes, and then the first match wins, which is the lowest model number.
        if (!complete) complete = &c;
      } else {
        longer = true;
      }
    }
    if (longer && !quiet) return;
    if (complete) {
      const Candidate taken = *complete;
      pending_.clear();
      take(taken, out);
      return;
    }
    // Nothing begins with all of it: the longest sequence it begins with is taken, or its first
    // byte is one the player does not know.
    bool tookPrefix = false;
    // Lengths are tried from the longest down, so a short sequence is not taken where a longer one
    // fits. The bytes left over go round the loop again.
    for (std::size_t n = pending_.size() - 1; n > 0 && !tookPrefix; --n) {
      for (const Candidate& c : all) {
        if (c.bytes.size() == n && startsWith(c, n)) {
          const Candidate taken = c;
          pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
          take(taken, out);
          tookPrefix = true;
          break;
        }
      }
    }
    if (!tookPrefix) unknownFirst(out);
  }
}

std::vector<PlayerCommand> PlayerDecoder::feed(std::uint8_t byte) {
  std::vector<PlayerCommand> out;
  // One byte can give several commands: one that fits nothing after a held pause yields the pause
  // and then an unknown byte.
  pending_.push_back(byte);
  settle(out, false);
  return out;
}

std::vector<PlayerCommand> PlayerDecoder::idle() {
  std::vector<PlayerCommand> out;
  // Quiet means that no longer sequence is coming, so nothing stays held after this.
  settle(out, true);
  return out;
}

std::string describe(const PlayerCommand& command) {
  using Kind = PlayerCommand::Kind;
  char frame[8];
  // The remainder keeps the number to five digits, which fit the small buffer.
  std::snprintf(frame, sizeof frame, "%05d", command.frame % 100000);
  switch (command.kind) {
    case Kind::StartUp: return "start-up";
    case Kind::Search: return std::string("search to frame ") + frame;
    case Kind::Play: return std::string("play to frame ") + frame;
    case Kind::Pause: return "pause (or skip)";
    case Kind::Resume: return "resume";
    case Kind::Repeat: return "repeat";
    case Kind::EndOfString: return "end of the commands";
    case Kind::Sound:
      switch (command.sound) {
        case Sound::Off: return "sound off";
        case Sound::Channel1: return "sound channel 1";
        case Sound::Channel2: return "sound channel 2";
        case Sound::Both: return "sound both channels";
        case Sound::Unchanged: return "sound unchanged";
      }
      break;
    case Kind::Unknown: return "unknown byte " + std::to_string(command.byte);
  }
  return {};
}

}  // namespace ks::player
