// The music language of PLAY, parsed whole before anything sounds.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/speaker.h"
#include "platform/ascii_case.h"

namespace ks {
namespace {

// Semitones above C of the note letters A to G.
constexpr std::array<int, 7> NOTE_SEMITONES = {9, 11, 0, 2, 4, 5, 7};

constexpr int MAX_OCTAVE = 6;
constexpr int MAX_NOTE_NUMBER = 84;
constexpr int MAX_LENGTH = 64;
constexpr int MIN_TEMPO = 32;
constexpr int MAX_TEMPO = 255;
constexpr int A440_INDEX = 33;  // O2 A
constexpr int ARTICULATION_NORMAL = 7;
constexpr int ARTICULATION_LEGATO = 8;
constexpr int ARTICULATION_STACCATO = 6;
constexpr double DOT_FACTOR = 1.5;
// No tone lasts longer than SOUND's longest, 65535 ticks (an hour): a note with so many dots
// that it would is out of range, where its length would otherwise overflow.
constexpr double LONGEST_TONE_MICROS = 65535 / TICKS_PER_SECOND * 1.0e6;

[[noreturn]] void malformed() { throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, "malformed music string"); }

double frequencyOf(int noteIndex) { return 440.0 * std::pow(2.0, (noteIndex - A440_INDEX) / 12.0); }

struct MusicParser {
  std::string_view text;
  MusicState state;
  std::vector<Tone> tones;
  std::size_t pos = 0;

  void skipBlanks() {
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }

  std::optional<char> next() {
    skipBlanks();
    if (pos >= text.size()) return std::nullopt;
    return asciiUpper(text[pos++]);
  }

  bool take(char wanted) {
    skipBlanks();
    if (pos < text.size() && asciiUpper(text[pos]) == wanted) {
      ++pos;
      return true;
    }
    return false;
  }

  std::optional<int> number() {
    skipBlanks();
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return std::nullopt;
    long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // Anything this large is out of every range; stop growing before it overflows.
      if (value < 100000) value = value * 10 + (text[pos] - '0');
      ++pos;
    }
    return static_cast<int>(value);
  }

  int numberIn(int low, int high) {
    const std::optional<int> value = number();
    if (!value || *value < low || *value > high) malformed();
    return *value;
  }

  double dots() {
    double factor = 1.0;
    while (take('.')) factor *= DOT_FACTOR;
    return factor;
  }

  // A note of 1/length of a whole note, which lasts 240 / tempo seconds.
  std::chrono::microseconds durationOf(int length, double dotFactor) const {
    const double micros = 240.0e6 / state.tempo / length * dotFactor;
    if (micros > LONGEST_TONE_MICROS) malformed();
    return std::chrono::microseconds{std::llround(micros)};
  }

  void rest(std::chrono::microseconds duration) { tones.push_back({0, duration}); }

  void sound(int noteIndex, std::chrono::microseconds duration) {
    const auto sounding = std::chrono::microseconds{std::llround(duration.count() * state.articulation / 8.0)};
    tones.push_back({frequencyOf(noteIndex), sounding});
    if (sounding < duration) rest(duration - sounding);
  }

  void note(char letter) {
    int semitone = NOTE_SEMITONES[letter - 'A'];
    if (take('#') || take('+')) {
      ++semitone;
    } else if (take('-')) {
      --semitone;
    }
    // C flat and B sharp would leave the octave: the PC knows no such note.
    if (semitone < 0 || semitone > 11) malformed();
    int length = state.length;
    if (const std::optional<int> given = number()) {
      if (*given > MAX_LENGTH) malformed();
      if (*given > 0) length = *given;
    }
    sound(12 * state.octave + semitone, durationOf(length, dots()));
  }

  void noteNumber() {
    const int n = numberIn(0, MAX_NOTE_NUMBER);
    const auto duration = durationOf(state.length, dots());
    if (n == 0) {
      rest(duration);
    } else {
      sound(n - 1, duration);
    }
  }

  void mode() {
    const std::optional<char> c = next();
    switch (c.value_or('\0')) {
      case 'N': state.articulation = ARTICULATION_NORMAL; break;
      case 'L': state.articulation = ARTICULATION_LEGATO; break;
      case 'S': state.articulation = ARTICULATION_STACCATO; break;
      case 'F': state.background = false; break;
      case 'B': state.background = true; break;
      default: malformed();
    }
  }

  void command(char c) {
    if (c >= 'A' && c <= 'G') return note(c);
    switch (c) {
      case ';': return;
      case 'N': return noteNumber();
      case 'P': {
        const int length = numberIn(1, MAX_LENGTH);
        return rest(durationOf(length, dots()));
      }
      case 'L': state.length = numberIn(1, MAX_LENGTH); return;
      case 'T': state.tempo = numberIn(MIN_TEMPO, MAX_TEMPO); return;
      case 'O': state.octave = numberIn(0, MAX_OCTAVE); return;
      // The octave steps stop at the ends of the range.
      case '>': state.octave = std::min(state.octave + 1, MAX_OCTAVE); return;
      case '<': state.octave = std::max(state.octave - 1, 0); return;
      case 'M': return mode();
      default: malformed();
    }
  }

  void parse() {
    while (const std::optional<char> c = next()) command(*c);
  }
};

}  // namespace

std::vector<Tone> parseMusic(std::string_view music, MusicState& state) {
  MusicParser parser{music, state, {}};
  parser.parse();
  state = parser.state;
  return std::move(parser.tones);
}

}  // namespace ks
