// Outside bytes quoted in a message: control characters escaped, printable text kept.
#include <gtest/gtest.h>

#include "platform/escape_controls.h"

namespace ks {
namespace {

TEST(EscapeControls, ControlCharactersAreWrittenAsHex) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain text, 1-2 = 3", "plain text, 1-2 = 3"},
      {"\x1b[?1049h\x1b[?25l", "\\x1b[?1049h\\x1b[?25l"},
      {std::string_view("a\0b", 3), "a\\x00b"},
      {"tab\there\r\n\x7f", "tab\\x09here\\x0d\\x0a\\x7f"},
      {"back\\slash", "back\\slash"},
      {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},          // CSI as a UTF-8 C1 control
      {"\x9b" "31m", "\\x9b31m"},                   // and as a lone byte
      {"caf\xc3\xa9 \xe2\x98\xbc \xf0\x9f\x8c\x99", "caf\xc3\xa9 \xe2\x98\xbc \xf0\x9f\x8c\x99"},
      {"\xc3", "\\xc3"},                            // a sequence cut short
      {"\xe2\x98", "\\xe2\\x98"},
      {"\xc0\xaf", "\\xc0\\xaf"},                   // an overlong slash
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // a surrogate
      {"\xff\xfe", "\\xff\\xfe"},
  };
  for (const auto& [bytes, shown] : cases) {
    EXPECT_EQ(escapeControls(bytes), shown);
    EXPECT_EQ(escapeControls(escapeControls(bytes)), shown) << "escaping twice changes nothing";
  }
}

}  // namespace
}  // namespace ks
