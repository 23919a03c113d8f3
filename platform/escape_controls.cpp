/*
 * Copies text for the terminal, keeping printable ASCII and well-formed UTF-8 and writing the
 * other bytes as \xNN. printableSequence decides how many bytes form one printable character, and
 * escapeControls copies that many or escapes a single byte.
 */
#include "platform/escape_controls.h"

#include <cstddef>

namespace ks {
namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";

void appendEscaped(std::string& out, unsigned char byte) {
  out += "\\x";
  out += HEX_DIGITS[byte >> 4];
  out += HEX_DIGITS[byte & 0x0F];
}

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence of a printable character at the start of the
// text, or 0 when the first byte does not begin one (or begins a C1 control).
std::size_t printableSequence(std::string_view text) {
  // The text must not be empty; the loop in escapeControls sees to that.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t lowest = 0;
  char32_t value = 0;
  // Leads C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, lowest = 0x80, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, lowest = 0x800, value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, lowest = 0x10000, value = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!continuation(byte)) return 0;
    value = (value << 6) | (byte & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  const bool c1Control = value <= 0x9F;
  // The overlong form E0 80 8A decodes to 0x0A, below the 0x800 that three bytes must reach, so a
  // line feed cannot pass in disguise.
  if (value < lowest || value > 0x10FFFF || surrogate || c1Control) return 0;
  return length;
}

}  // namespace

std::string escapeControls(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
      bytes.remove_prefix(1);
      continue;
    }
    const std::size_t length = byte >= 0x80 ? printableSequence(bytes) : 0;
    if (length == 0) {
      // Only one byte is escaped before the scan resumes, so C2 9B comes out as \xc2\x9b.
      appendEscaped(out, byte);
      bytes.remove_prefix(1);
      continue;
    }
    out.append(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  return out;
}

}  // namespace ks
