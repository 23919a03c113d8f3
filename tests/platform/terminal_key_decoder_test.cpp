#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/terminal/key_decoder.h"
#include "platform/keyboard.h"

namespace ks {
namespace {

std::vector<std::string> keysOf(KeyDecoder& decoder) {
  std::vector<std::string> keys;
  while (auto key = decoder.next()) keys.push_back(*key);
  return keys;
}

std::vector<std::string> decode(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  return keysOf(decoder);
}

std::string ext(int scanCode) { return extendedKey(scanCode); }

TEST(TerminalKeyDecoder, SequencesOfEveryTerminalKind) {
  const std::pair<const char*, int> cases[] = {
      // xterm, normal and application cursor keys, and with modifiers
      {"\x1b[A", scan::UP}, {"\x1b[B", scan::DOWN}, {"\x1b[C", scan::RIGHT}, {"\x1b[D", scan::LEFT},
      {"\x1bOA", scan::UP}, {"\x1bOD", scan::LEFT}, {"\x1b[H", scan::HOME}, {"\x1b[F", scan::END},
      {"\x1bOH", scan::HOME}, {"\x1bOF", scan::END}, {"\x1b[1;5A", scan::UP}, {"\x1b[1;2P", scan::F1},
      {"\x1bOP", scan::F1}, {"\x1bOQ", scan::F2}, {"\x1bOR", scan::F3}, {"\x1bOS", scan::F4},
      {"\x1b[15~", scan::F5}, {"\x1b[17~", scan::F6}, {"\x1b[18~", scan::F7}, {"\x1b[19~", scan::F8},
      {"\x1b[20~", scan::F9}, {"\x1b[21~", scan::F10}, {"\x1b[21;5~", scan::F10},
      // VT220 editing keys
      {"\x1b[1~", scan::HOME}, {"\x1b[2~", scan::INSERT}, {"\x1b[3~", scan::DELETE}, {"\x1b[4~", scan::END},
      {"\x1b[5~", scan::PAGE_UP}, {"\x1b[6~", scan::PAGE_DOWN},
      // Linux console
      {"\x1b[[A", scan::F1}, {"\x1b[[B", scan::F2}, {"\x1b[[C", scan::F3}, {"\x1b[[D", scan::F4},
      {"\x1b[[E", scan::F5},
      // rxvt
      {"\x1b[11~", scan::F1}, {"\x1b[12~", scan::F2}, {"\x1b[13~", scan::F3}, {"\x1b[14~", scan::F4},
      {"\x1b[7~", scan::HOME}, {"\x1b[8~", scan::END}, {"\x1b[a", scan::UP}, {"\x1bOb", scan::DOWN},
      {"\x1b[5$", scan::PAGE_UP}, {"\x1b[3^", scan::DELETE}, {"\x1b[Z", 15},
  };
  for (const auto& [bytes, code] : cases) {
    EXPECT_EQ(decode(bytes), std::vector<std::string>{ext(code)}) << bytes + 1;
  }
}

TEST(TerminalKeyDecoder, OrdinaryKeys) {
  using Keys = std::vector<std::string>;
  const std::pair<const char*, Keys> cases[] = {
      {"\r", {"\r"}},
      {"\n", {"\r"}},
      {"\r\n", {"\r"}},            // one Enter from a terminal ending lines with CR LF
      {"\r\r", {"\r", "\r"}},
      {"\x7f", {"\b"}},
      {"\b", {"\b"}},
      {"\t", {"\t"}},
      {"aZ5 ", {"a", "Z", "5", " "}},
      {"\xc3\xa9", {"\x82"}},      // é typed as UTF-8 is the code page's 130
      {"\xe2\x96\x91", {"\xb0"}},  // ░
      {"\xe2\x82\xac", {}},        // € has no place in the code page
      {"\xff", {}},
      {"ab\x1b[Bc", {"a", "b", ext(scan::DOWN), "c"}},
      {"\x1b[200~", {}},           // a sequence that is no key is dropped whole
      {"\x1b[4294967311~", {}},    // a huge number is no key, not F5 after wrapping round
      {"\x1b[I", {}},
      {"\x1bx", {"\x1b", "x"}},    // Esc, then x
      {"\x1b\x1b[A", {"\x1b", ext(scan::UP)}},
      {"\x1bOM", {"\r"}},          // keypad Enter
  };
  for (const auto& [bytes, keys] : cases) EXPECT_EQ(decode(bytes), keys) << bytes;
  EXPECT_EQ(decode(std::string(1, '\0')), Keys{ext(3)});  // Ctrl-@ on the PC
}

TEST(TerminalKeyDecoder, SequencesSplitAcrossReads) {
  KeyDecoder decoder;
  for (const char* part : {"\x1b", "[", "1", "5"}) {
    decoder.feed(part);
    EXPECT_TRUE(keysOf(decoder).empty()) << part;
    EXPECT_TRUE(decoder.waitingForMore());
  }
  decoder.feed("~x");
  EXPECT_EQ(keysOf(decoder), (std::vector<std::string>{ext(scan::F5), "x"}));
  EXPECT_FALSE(decoder.waitingForMore());
  decoder.feed("\xc3");
  decoder.feed("\xbc");
  EXPECT_EQ(keysOf(decoder), std::vector<std::string>{"\x81"});  // ü
}

TEST(TerminalKeyDecoder, LateAnswersOfTheTerminalAreNoKeys) {
  // Device attributes, the window's and a cell's size, the largest sixel image; then a key.
  EXPECT_EQ(decode("\x1b[?63;1;2;4;6;9;15;22c\x1b[4;500;800t\x1b[6;20;10t\x1b[?2;0;480;325S\x1b[>41;379;0cq"),
            std::vector<std::string>{"q"});
}

TEST(TerminalKeyDecoder, ALoneEscIsTheEscKeyOnceTheWaitIsOver) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_TRUE(keysOf(decoder).empty());
  decoder.timeOut();
  EXPECT_EQ(keysOf(decoder), std::vector<std::string>{"\x1b"});

  decoder.feed("\x1b[");  // Esc, then [ typed quickly
  decoder.timeOut();
  EXPECT_EQ(keysOf(decoder), (std::vector<std::string>{"\x1b", "["}));

  decoder.feed("\x1b\x1b");  // Esc twice
  EXPECT_EQ(keysOf(decoder), std::vector<std::string>{"\x1b"});
  decoder.timeOut();
  EXPECT_EQ(keysOf(decoder), std::vector<std::string>{"\x1b"});
  EXPECT_FALSE(decoder.waitingForMore());
}

}  // namespace
}  // namespace ks
