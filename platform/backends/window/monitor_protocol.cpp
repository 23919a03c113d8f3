/*
 * Turns monitor messages into framed bytes and back. encode() picks the Encoder overload for the
 * message, which writes the body and lets framed() put a header before it. On the receiving side
 * Decoder::feed() collects bytes in pieces of any size, and next() checks a header, waits for the
 * whole body and has decodeBody() read it through a Reader. The sizes and limits below bind both
 * directions: a field added or moved in the Encoder needs the same change in decodeBody and in the
 * length constants.
 */
#include "platform/backends/window/monitor_protocol.h"

#include <algorithm>
#include <cmath>

namespace ks::monitor {
namespace {

constexpr std::size_t HELLO_BYTES = 4;
constexpr std::size_t SCREEN_FIELDS = 9;
// The body has room for the widest screen whatever the width in use, so a 40-column screen is sent
// at the same length as an 80-column one.
constexpr std::size_t SCREEN_BYTES = SCREEN_FIELDS + SCREEN_ROWS * MAX_COLUMNS * 2;
constexpr std::size_t GRAPHICS_BYTES = 3 + COLOUR_MEMORY_BYTES;
constexpr std::size_t ACTIVE_BYTES = 1 + CRT_REGISTERS;
constexpr std::size_t TONE_BYTES = 8;
constexpr std::uint32_t MAX_CENTIHERTZ = 100'000 * 100;   // far above anything a speaker sounds
// Fits an unsigned 32-bit field, whose top is 4,294,967,295, but not a signed one.
constexpr std::uint32_t MAX_TONE_MICROSECONDS = 3'600'000'000u;  // the music language's hour
constexpr int MAX_SCAN_LINE = 31;
constexpr int MAX_BORDER = 15;

// Low byte first, whatever the machine's own order: 0x1234 is written as 34 12. Bits above the
// sixteenth are dropped.
void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// The header is the kind, a zero byte that next() insists on, and the body's length in 16 bits. A
// body must therefore stay within 65,535 bytes, or the length written would no longer match it.
std::string framed(Kind kind, const std::string& body) {
  std::string out;
  out.reserve(HEADER_BYTES + body.size());
  out += static_cast<char>(kind);
  out += '\0';
  put16(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

// Reads a body field by field; every value is checked against its range as it is read.
class Reader {
 public:
  // Reads are not checked against the end of the body: lengthFits must have accepted the length
  // first, and decodeBody must not read more than that length. The span refers to the decoder's
  // buffer, so a Reader must not outlive a feed().
  explicit Reader(std::span<const std::uint8_t> body) : body_(body) {}
  int byte(int low, int high, const char* what) {
    const int value = body_[at_++];
    if (value < low || value > high) throw ProtocolError(std::string("monitor message: bad ") + what);
    return value;
  }
  std::uint8_t raw() { return body_[at_++]; }
  std::uint32_t word32() {
    std::uint32_t value = 0;
    // Each byte is widened before the shift, so a high fourth byte does not land in the sign bit
    // of an int. The bytes E0 AB 00 00 give 0xABE0, which is 44,000.
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(body_[at_++]) << (8 * i);
    return value;
  }
  std::uint16_t word16() {
    const std::uint16_t value = static_cast<std::uint16_t>(body_[at_] | (body_[at_ + 1] << 8));
    at_ += 2;
    return value;
  }

 private:
  std::span<const std::uint8_t> body_;
  std::size_t at_ = 0;
};

// Anything but 1 becomes Colour, so callers first limit the value to 1 or 2. The Encoder writes
// the enum's own number, which has to agree with this mapping.
Adapter adapterOf(int value) { return value == 1 ? Adapter::Mono : Adapter::Colour; }

// The length a kind's body must have; nothing for a kind this protocol does not have.
bool lengthFits(Kind kind, std::size_t length) {
  switch (kind) {
    case Kind::Hello: return length == HELLO_BYTES;
    case Kind::Welcome:
    case Kind::Busy:
    case Kind::Closed: return length == 0;
    case Kind::Screen: return length == SCREEN_BYTES;
    case Kind::Graphics: return length == GRAPHICS_BYTES;
    case Kind::Active: return length == ACTIVE_BYTES;
    // An empty list is valid. A body of 24 bytes holds three tones, while 20 bytes is refused
    // because the last tone would be cut off.
    case Kind::Tones: return length % TONE_BYTES == 0 && length / TONE_BYTES <= MAX_TONES;
    case Kind::Key: return length == 1 || length == 2;
  }
  // A kind byte outside the enum matches no case and ends here, so next() refuses it from the
  // header alone.
  return false;
}

Message decodeBody(Kind kind, std::span<const std::uint8_t> body) {
  Reader in(body);
  switch (kind) {
    case Kind::Hello: {
      Hello hello;
      hello.version = in.word16();
      hello.displays = static_cast<std::uint8_t>(in.byte(1, 3, "displays"));
      hello.phosphor = static_cast<Phosphor>(in.byte(0, 2, "phosphor"));
      return hello;
    }
    case Kind::Welcome: return Welcome{};
    case Kind::Busy: return Busy{};
    case Kind::Closed: return Closed{};
    case Kind::Screen: {
      ScreenState s;
      s.adapter = adapterOf(in.byte(1, 2, "adapter"));
      s.width = in.byte(40, 80, "width");
      // The range check above lets 41 to 79 through as well; only the two real widths may pass.
      // The width is settled before the cursor column, whose limit depends on it.
      if (s.width != 40 && s.width != 80) throw ProtocolError("monitor message: bad width");
      s.colourBurst = in.byte(0, 1, "colour burst") == 1;
      s.cursorRow = in.byte(1, SCREEN_ROWS, "cursor row");
      s.cursorColumn = in.byte(1, s.width, "cursor column");
      s.cursorVisible = in.byte(0, 1, "cursor") == 1;
      s.cursorStart = in.byte(0, MAX_SCAN_LINE, "cursor start");
      s.cursorStop = in.byte(0, MAX_SCAN_LINE, "cursor stop");
      s.border = in.byte(0, MAX_BORDER, "border");
      // Character and attribute alternate, one byte each, and all 256 values of both are accepted.
      for (Cell& cell : s.cells) {
        cell.ch = in.raw();
        cell.attr = in.raw();
      }
      return s;
    }
    case Kind::Graphics: {
      GraphicsState g;
      g.mode = in.byte(TEXT_MODE, HIGH_RESOLUTION, "mode");
      g.palette = in.byte(0, 1, "palette");
      g.background = in.byte(0, MAX_BORDER, "background");
      for (std::uint8_t& b : g.memory) b = in.raw();
      return g;
    }
    case Kind::Active: {
      ActiveState a;
      a.adapter = adapterOf(in.byte(1, 2, "adapter"));
      for (std::uint8_t& r : a.crt) r = in.raw();
      return a;
    }
    case Kind::Tones: {
      ToneList list;
      for (std::size_t i = 0; i < body.size() / TONE_BYTES; ++i) {
        const std::uint32_t centihertz = in.word32();
        const std::uint32_t micros = in.word32();
        if (centihertz > MAX_CENTIHERTZ || micros > MAX_TONE_MICROSECONDS)
          throw ProtocolError("monitor message: bad tone");
        // Frequencies travel as whole hundredths of a hertz: 44,000 comes back as 440.0.
        list.tones.push_back({centihertz / 100.0, std::chrono::microseconds(micros)});
      }
      return list;
    }
    case Kind::Key: {
      // A key is either one byte that is not zero, or a zero followed by a second byte. So 65
      // alone and the pair 0, 72 pass, while 65, 66 and a lone 0 are refused.
      if (body.size() == 2 && body[0] != 0) throw ProtocolError("monitor message: bad key");
      if (body.size() == 1 && body[0] == 0) throw ProtocolError("monitor message: bad key");
      return KeyPress{std::string(body.begin(), body.end())};
    }
  }
  // next() has already turned unknown kinds away through lengthFits; this covers a value that
  // matches no case, where there would be no message to return.
  throw ProtocolError("monitor message: unknown kind");
}

struct Encoder {
  std::string operator()(const Hello& h) const {
    std::string body;
    put16(body, h.version);
    body += static_cast<char>(h.displays);
    body += static_cast<char>(h.phosphor);
    return framed(Kind::Hello, body);
  }
  std::string operator()(const Welcome&) const { return framed(Kind::Welcome, {}); }
  std::string operator()(const Busy&) const { return framed(Kind::Busy, {}); }
  std::string operator()(const Closed&) const { return framed(Kind::Closed, {}); }
  std::string operator()(const ScreenState& s) const {
    std::string body;
    body.reserve(SCREEN_BYTES);
    // Nine fields of one byte each, in the order in which decodeBody reads them. SCREEN_FIELDS
    // counts them, and a different number would make lengthFits refuse the message.
    for (const int value : {static_cast<int>(s.adapter), s.width, s.colourBurst ? 1 : 0, s.cursorRow, s.cursorColumn,
                            s.cursorVisible ? 1 : 0, s.cursorStart, s.cursorStop, s.border})
      body += static_cast<char>(value);
    for (const Cell& cell : s.cells) {
      body += static_cast<char>(cell.ch);
      body += static_cast<char>(cell.attr);
    }
    return framed(Kind::Screen, body);
  }
  std::string operator()(const GraphicsState& g) const {
    std::string body;
    body.reserve(GRAPHICS_BYTES);
    body += static_cast<char>(g.mode);
    body += static_cast<char>(g.palette);
    body += static_cast<char>(g.background);
    body.append(reinterpret_cast<const char*>(g.memory.data()), g.memory.size());
    return framed(Kind::Graphics, body);
  }
  std::string operator()(const ActiveState& a) const {
    std::string body(1, static_cast<char>(a.adapter));
    body.append(reinterpret_cast<const char*>(a.crt.data()), a.crt.size());
    return framed(Kind::Active, body);
  }
  std::string operator()(const ToneList& list) const {
    std::string body;
    for (const Tone& tone : list.tones) {
      // Rounded to the nearest hundredth, so 261.626 Hz is sent as 26,163. The clamp comes before
      // the conversion because turning a negative or too large double into an unsigned integer is
      // undefined.
      const double centihertz = std::clamp(std::round(tone.frequency * 100), 0.0, static_cast<double>(MAX_CENTIHERTZ));
      // Compared as signed 64-bit values, so a negative duration becomes 0 instead of a huge
      // unsigned number.
      const auto micros = std::clamp<std::int64_t>(tone.duration.count(), 0, MAX_TONE_MICROSECONDS);
      put32(body, static_cast<std::uint32_t>(centihertz));
      put32(body, static_cast<std::uint32_t>(micros));
    }
    return framed(Kind::Tones, body);
  }
  std::string operator()(const KeyPress& k) const { return framed(Kind::Key, k.key); }
};

}  // namespace

ScreenState screenStateOf(const AdapterScreen& screen, Adapter adapter) {
  ScreenState s;
  s.adapter = adapter;
  s.width = screen.width;
  s.colourBurst = screen.colourBurst;
  s.cursorRow = screen.cursorRow;
  // A cursor column past the right edge is sent as the last one: 81 on an 80-column screen becomes
  // 80. decodeBody would reject the whole message otherwise.
  s.cursorColumn = std::min(screen.cursorColumn, screen.width);
  s.cursorVisible = screen.cursorVisible;
  s.cursorStart = screen.cursorStart;
  s.cursorStop = screen.cursorStop;
  s.border = screen.border;
  s.cells = screen.cells;
  return s;
}

// The values are copied unchecked; mode, palette and background meet their limits only when the
// receiver decodes them.
GraphicsState graphicsStateOf(const ColourGraphics& graphics) {
  GraphicsState g;
  g.mode = graphics.mode;
  g.palette = graphics.palette;
  g.background = graphics.background;
  g.memory = graphics.memory;
  return g;
}

// std::visit needs an overload for each alternative of Message, so a new kind of message without
// one does not compile.
std::string encode(const Message& message) { return std::visit(Encoder{}, message); }

void Decoder::feed(std::span<const std::uint8_t> bytes) {
  // What was used is dropped before the buffer grows, so it never holds more than one message
  // and the piece being fed.
  if (start_ > 0) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  // Growing may move the storage. Messages already handed out are unaffected, since decodeBody
  // copies the bytes it keeps.
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void Decoder::feed(std::string_view bytes) {
  feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// An empty result means that more bytes are needed, not that anything is wrong. Callers repeat the
// call until it is empty, because one feed() may complete several messages.
std::optional<Message> Decoder::next() {
  if (buffered() < HEADER_BYTES) return std::nullopt;
  const std::uint8_t* header = buffer_.data() + start_;
  const auto kind = static_cast<Kind>(header[0]);
  const std::size_t length = header[2] | (header[3] << 8);
  // The header alone tells whether the message can be one: a peer sending anything else is not
  // waited for.
  if (header[1] != 0 || !lengthFits(kind, length)) throw ProtocolError("monitor message: bad header");
  // The header is not consumed yet; it is read and checked again on the next call, when more of
  // the body may be there.
  if (buffered() < HEADER_BYTES + length) return std::nullopt;
  const std::span<const std::uint8_t> body(header + HEADER_BYTES, length);
  Message message = decodeBody(kind, body);
  // Advanced only after the body has been decoded. After a ProtocolError start_ still points at
  // the bad message, so calling again throws again: the stream cannot be resumed past it.
  start_ += HEADER_BYTES + length;
  return message;
}

}  // namespace ks::monitor
