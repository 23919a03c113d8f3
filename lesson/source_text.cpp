/*
 * Converts between lesson source text and the raw code page 437 bytes it stands for, in both
 * directions. Decoding walks the text with one position that each branch moves past what it
 * consumed, and the first thing it cannot read ends the walk with a SourceError carrying the
 * caller's line number. Encoding picks a spelling for one byte at a time that decoding turns back
 * into that byte. Both directions share one glyph table.
 */
#include "lesson/source_text.h"

#include <optional>

#include "platform/cp437.h"
#include "lesson/lesson_compiler.h"

namespace ks::lesson {
namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// Returns -1 for a non-digit, so callers must test the sign before combining digits.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One UTF-8 character from position pos; none for a malformed sequence.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& pos) {
  auto lead = static_cast<unsigned char>(text[pos]);
  // A continuation byte (80h to BFh) cannot start a character and gets length 0, which is refused
  // below.
  int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || pos + length > text.size()) return std::nullopt;
  // The shift leaves just the lead's payload bits: for C3 A9, C3h & 1Fh is 3, and (3 << 6) | 29h
  // gives E9h.
  char32_t value = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  pos += length;
  return value;
}

// The byte whose picture the character is. The blank stands for 20h only (00h shows as a blank
// too, but is written \x00).
std::optional<std::uint8_t> byteForGlyph(char32_t codePoint) {
  for (int byte = 1; byte < 256; ++byte) {
    if (CP437_GLYPHS[byte] == codePoint) return static_cast<std::uint8_t>(byte);
  }
  return std::nullopt;
}

void appendHex(std::string& out, std::uint8_t byte) {
  out += "\\x";
  out += HEX_DIGITS[byte >> 4];
  out += HEX_DIGITS[byte & 0x0F];
}

}  // namespace

std::string decodeText(std::string_view text, int line) {
  std::string bytes;
  bytes.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char c = text[pos];
    if (c == '\\') {
      if (pos + 1 >= text.size()) throw SourceError(line, "a backslash ends the line; write \\\\ for a backslash");
      char next = text[pos + 1];
      if (next == 'x' || next == 'X') {
        // A digit past the end counts as -1, so a short escape such as \x4 raises the error
        // instead of reading beyond the text.
        int high = pos + 2 < text.size() ? hexValue(text[pos + 2]) : -1;
        int low = pos + 3 < text.size() ? hexValue(text[pos + 3]) : -1;
        if (high < 0 || low < 0) throw SourceError(line, "\\x needs two hex digits");
        bytes += static_cast<char>(high * 16 + low);
        pos += 4;
        continue;
      }
      // There are no C-style escapes: \n gives the letter n, not a line feed.
      bytes += next;
      pos += 2;
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x80) {
      bytes += c;
      ++pos;
      continue;
    }
    std::size_t start = pos;
    auto codePoint = nextCodePoint(text, pos);
    if (!codePoint) throw SourceError(line, "the text is not UTF-8; write such bytes as \\xHH");
    auto byte = byteForGlyph(*codePoint);
    if (!byte) {
      throw SourceError(line, quotedForMessage(text.substr(start, pos - start)) +
                                  " is not a character of the PC's code page");
    }
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

std::string encodeText(std::string_view bytes, bool escapeLeadingBar) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<std::uint8_t>(bytes[i]);
    bool last = i + 1 == bytes.size();
    // The backslash, leading bar and last blank are tested before the printable range, which
    // contains all three and would write them bare.
    if (byte == '\\') {
      text += "\\\\";
    } else if (byte == '|' && i == 0 && escapeLeadingBar) {
      text += "\\|";
    } else if (byte == ' ' && last) {
      appendHex(text, byte);
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += static_cast<char>(byte);
    } else if (byte >= 0x80 && byte < 0xFF) {
      // Decoding takes the lowest byte with a matching picture, so a glyph here must not also
      // stand at a lower nonzero index.
      appendUtf8(text, CP437_GLYPHS[byte]);
    } else {
      appendHex(text, byte);  // controls, 7Fh and the blank-looking FFh stay visible
    }
  }
  return text;
}

std::string quotedForMessage(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    // Bytes from 80h up pass unchanged, which keeps UTF-8 characters whole; an escape byte becomes
    // \x1B.
    if (code >= 32 && code != 127) {
      quoted += c;
      continue;
    }
    quoted += "\\x";
    quoted += HEX_DIGITS[code >> 4];
    quoted += HEX_DIGITS[code & 15];
  }
  return quoted + "\"";
}

}  // namespace ks::lesson
