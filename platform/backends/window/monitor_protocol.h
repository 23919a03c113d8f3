#pragma once
// What a program and the monitor process say to each other over the socket in the machine
// folder. Every message is a four-byte header (kind, a zero byte, the body's length as 16 bits
// little-endian) and its body. The program sends what its two adapters show and the tones to
// sound; the monitor sends the keys typed in its windows. Nothing read from the socket is used
// before its kind, its length and every value in it have been checked.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/console/console.h"
#include "platform/speaker.h"

namespace ks::monitor {

constexpr std::uint16_t PROTOCOL_VERSION = 1;
constexpr std::size_t HEADER_BYTES = 4;
constexpr std::size_t MAX_TONES = 4096;  // in one message; a longer tune comes in several
// The socket's name inside the machine folder.
constexpr const char* SOCKET_NAME = "monitor.socket";
// How the monitor's word on its start begins when there is no desktop for its windows.
constexpr std::string_view NO_DESKTOP = "no desktop";

enum class Kind : std::uint8_t {
  Hello = 1,    // program: the protocol it speaks and the machine's displays
  Welcome = 2,  // monitor: the program has the windows now
  Busy = 3,     // monitor: another program has them
  Screen = 4,   // program: one adapter's text screen, cursor and border
  Graphics = 5, // program: the colour adapter's mode and display memory
  Active = 6,   // program: the adapter in use and the CRT registers
  Tones = 7,    // program: tones for the speaker
  Key = 8,      // monitor: a key typed
  Closed = 9,   // monitor: the student closed the window
};

enum class Phosphor : std::uint8_t { Green = 0, Amber = 1, White = 2 };

struct Hello {
  std::uint16_t version = PROTOCOL_VERSION;
  std::uint8_t displays = 3;  // bit 0 monochrome, bit 1 colour fitted
  Phosphor phosphor = Phosphor::Green;
  bool operator==(const Hello&) const = default;
};
struct Welcome {
  bool operator==(const Welcome&) const = default;
};
struct Busy {
  bool operator==(const Busy&) const = default;
};
struct Closed {
  bool operator==(const Closed&) const = default;
};

// What a monitor shows of one adapter's text screen.
struct ScreenState {
  Adapter adapter = Adapter::Mono;
  int width = 80;
  bool colourBurst = false;
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  int cursorStart = 11;
  int cursorStop = 12;
  int border = 0;
  std::array<Cell, SCREEN_ROWS * MAX_COLUMNS> cells{};
  bool operator==(const ScreenState&) const = default;
};

struct GraphicsState {
  int mode = TEXT_MODE;
  int palette = 0;
  int background = 0;
  std::array<std::uint8_t, COLOUR_MEMORY_BYTES> memory{};
  bool operator==(const GraphicsState&) const = default;
};

struct ActiveState {
  Adapter adapter = Adapter::Mono;
  std::array<std::uint8_t, CRT_REGISTERS> crt{};
  bool operator==(const ActiveState&) const = default;
};

struct ToneList {
  std::vector<Tone> tones;
  bool operator==(const ToneList&) const = default;
};

struct KeyPress {
  std::string key;  // one character, or NUL and a scan code
  bool operator==(const KeyPress&) const = default;
};

using Message = std::variant<Hello, Welcome, Busy, ScreenState, GraphicsState, ActiveState, ToneList, KeyPress, Closed>;

// Bytes that are not a message of this protocol: the peer is not to be trusted any further.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The state of an adapter as a message tells it.
ScreenState screenStateOf(const AdapterScreen& screen, Adapter adapter);
GraphicsState graphicsStateOf(const ColourGraphics& graphics);

std::string encode(const Message& message);

// Takes the bytes as they come off the socket, in pieces of any size, and gives whole messages.
class Decoder {
 public:
  void feed(std::span<const std::uint8_t> bytes);
  void feed(std::string_view bytes);
  // The next whole message, or none yet; throws ProtocolError for a message that is not one.
  std::optional<Message> next();
  std::size_t buffered() const { return buffer_.size() - start_; }

 private:
  std::vector<std::uint8_t> buffer_;
  std::size_t start_ = 0;
};

}  // namespace ks::monitor
