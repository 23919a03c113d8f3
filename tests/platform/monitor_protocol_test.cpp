// The messages between a program and the monitor process, on bytes: what goes on the socket,
// that it comes back whole however the socket cuts it, and that nothing malformed gets through.
#include <gtest/gtest.h>

#include "platform/backends/window/monitor_protocol.h"

namespace ks::monitor {
namespace {

// Takes ints so that values over 127, such as 0xA9, can stand in the braces without casts. The
// string grows by single chars, so zero bytes are kept and counted.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out += static_cast<char>(v);
  return out;
}

// A screen whose fields hold settled, mostly different values, so that fields written in the wrong
// order show up in the byte comparison. The cursor sits at row 25, column 40, the last column that
// a width of 40 allows.
ScreenState sampleScreen() {
  ScreenState s;
  s.adapter = Adapter::Colour;
  s.width = 40;
  s.colourBurst = true;
  s.cursorRow = 25;
  s.cursorColumn = 40;
  s.cursorVisible = true;
  s.cursorStart = 6;
  s.cursorStop = 7;
  s.border = 4;
  s.cells[0] = {'K', 0x1E};
  // The last cell is filled though the width is only 40: all 2000 cells travel whatever the width.
  // Together with the first cell it shows that neither end of the cells is lost.
  s.cells[SCREEN_ROWS * MAX_COLUMNS - 1] = {0xDB, 0x8F};
  return s;
}

// At least one message of each type used in these tests, with values other than the defaults where
// there are fields. The tone of frequency 0 is a rest, and the second key is two bytes long and
// begins with NUL, so its string needs an explicit length.
std::vector<Message> sampleMessages() {
  GraphicsState g;
  g.mode = MEDIUM_RESOLUTION;
  g.palette = 1;
  g.background = 9;
  g.memory[0x2000] = 0xE4;
  ActiveState a;
  a.adapter = Adapter::Colour;
  a.crt[2] = 44;
  a.crt[7] = 28;
  return {Hello{PROTOCOL_VERSION, 3, Phosphor::Amber},
          Welcome{},
          Busy{},
          sampleScreen(),
          g,
          a,
          ToneList{{{440, std::chrono::microseconds(250'000)}, {0, std::chrono::microseconds(31'250)}}},
          KeyPress{"a"},
          KeyPress{std::string("\0\x3B", 2)},
          Closed{}};
}

// The header is four bytes: the kind, a zero, then the body's length with the low byte first.
// Numbers in the body are also low byte first: 80000 is 13880h and goes out as 80 38 01 00.
TEST(MonitorProtocol, MessagesHaveTheirHeaderAndFixedFields) {
  EXPECT_EQ(encode(Hello{1, 3, Phosphor::White}), bytes({1, 0, 4, 0, 1, 0, 3, 2}));
  EXPECT_EQ(encode(Welcome{}), bytes({2, 0, 0, 0}));
  EXPECT_EQ(encode(KeyPress{std::string("\0\x48", 2)}), bytes({8, 0, 2, 0, 0, 0x48}));
  EXPECT_EQ(encode(ToneList{{{800, std::chrono::microseconds(250'000)}}}),
            bytes({7, 0, 8, 0, 0x80, 0x38, 0x01, 0x00, 0x90, 0xD0, 0x03, 0x00}));  // 80000 cHz, 250000 us
  const std::string screen = encode(sampleScreen());
  // Header, nine fixed fields and 2000 cells of two bytes. The body length is 9 + 4000 = 4009 =
  // 0FA9h, hence A9 0F in the header.
  ASSERT_EQ(screen.size(), 4u + 9 + 4000);
  EXPECT_EQ(screen.substr(0, 13), bytes({4, 0, 0xA9, 0x0F, 2, 40, 1, 25, 40, 1, 6, 7, 4}));
  EXPECT_EQ(screen.substr(13, 2), "K\x1E");
}

TEST(MonitorProtocol, DecoderGivesBackEveryMessageHoweverTheBytesArriveCut) {
  const std::vector<Message> messages = sampleMessages();
  std::string stream;
  for (const Message& m : messages) stream += encode(m);
  // Pieces of 1 and 3 bytes cut even the four-byte header. 4096 bytes can hold a whole screen
  // message and parts of its neighbours, and the last size hands over everything at once.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, stream.size()}) {
    SCOPED_TRACE(piece);
    Decoder decoder;
    std::vector<Message> got;
    // One feed may complete several messages or none, so the decoder is drained after each piece.
    // substr shortens the last piece by itself.
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      decoder.feed(std::string_view(stream).substr(at, piece));
      while (auto m = decoder.next()) got.push_back(std::move(*m));
    }
    EXPECT_EQ(got, messages);
    EXPECT_EQ(decoder.buffered(), 0u);
  }
}

TEST(MonitorProtocol, MalformedMessagesAreRefusedBeforeTheyAreUsed) {
  const std::string screen = encode(sampleScreen());
  // Takes the message by value, so the valid screen stays intact for the next case. Positions
  // count the header: byte 4 is the first of the body.
  auto withByte = [](std::string message, std::size_t at, int value) {
    message[at] = static_cast<char>(value);
    return message;
  };
  // Each case must throw, not merely yield nothing. The two screens of wrong length consist of a
  // header alone, so they have to be refused on the announced length, without waiting for a body.
  const struct {
    const char* name;
    std::string message;
  } cases[] = {
      {"an unknown kind", bytes({99, 0, 0, 0})},
      {"kind zero", bytes({0, 0, 0, 0})},
      {"a second header byte", bytes({2, 1, 0, 0})},
      {"a length the kind cannot have", bytes({2, 0, 1, 0, 0})},
      {"a screen too short", bytes({4, 0, 0x10, 0x00})},
      {"a screen announced longer than any", bytes({4, 0, 0xFF, 0xFF})},
      {"an adapter 3", withByte(screen, 4, 3)},
      {"a width 41", withByte(screen, 5, 41)},
      {"a cursor column past the width", withByte(screen, 8, 41)},
      {"a cursor row 26", withByte(screen, 7, 26)},
      {"a border 16", withByte(screen, 12, 16)},
      {"a cursor line 32", withByte(screen, 10, 32)},
      {"graphics in mode 3", withByte(encode(GraphicsState{}), 4, 3)},
      {"a palette 2", withByte(encode(GraphicsState{}), 5, 2)},
      {"a tone list not of whole tones", bytes({7, 0, 3, 0, 1, 2, 3})},
      {"a tone above any speaker", bytes({7, 0, 8, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
      {"a key of NUL alone", bytes({8, 0, 1, 0, 0})},
      {"two characters for a key", bytes({8, 0, 2, 0, 'a', 'b'})},
      {"an empty key", bytes({8, 0, 0, 0})},
      {"a hello with no displays", bytes({1, 0, 4, 0, 1, 0, 0, 0})},
      {"a hello with phosphor 3", bytes({1, 0, 4, 0, 1, 0, 3, 3})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Decoder decoder;
    decoder.feed(c.message);
    EXPECT_THROW(decoder.next(), ProtocolError);
  }
}

// A full list is 4096 tones of 8 bytes, a body of 8000h, and must still be accepted as one
// message.
TEST(MonitorProtocol, TooManyTonesGoInSeveralMessagesAndTheLimitHolds) {
  ToneList list;
  list.tones.assign(MAX_TONES, Tone{440, std::chrono::microseconds(1000)});
  Decoder decoder;
  decoder.feed(encode(list));
  EXPECT_EQ(decoder.next(), Message(list));
  std::string tooMany = encode(list);
  // Only the length in the header changes; no further tone is added. The refusal therefore comes
  // from the limit and not from the contents.
  tooMany[2] = 8;  // one tone more than a message may carry: 4097 * 8 = 8008h
  tooMany[3] = static_cast<char>(0x80);
  decoder = Decoder{};
  decoder.feed(tooMany);
  EXPECT_THROW(decoder.next(), ProtocolError);
}

}  // namespace
}  // namespace ks::monitor
