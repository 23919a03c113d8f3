#pragma once
// Bytes from outside (a file, a folder name, a device) quoted in a message for the terminal: a
// control character in them must not reach the terminal as one, or an escape sequence in a
// damaged file would switch the terminal's screen or hide its cursor after the program ended.
#include <string>
#include <string_view>

namespace ks {

// The bytes with every control character written as \xNN: the C0 codes, DEL, the C1 codes
// (U+0080-U+009F in UTF-8) and any byte that is not part of well-formed UTF-8. Printable text,
// UTF-8 letters and a backslash are kept as they are, so escaping twice changes nothing.
std::string escapeControls(std::string_view bytes);

}  // namespace ks
