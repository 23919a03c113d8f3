#pragma once
// Texts inside a lesson source: UTF-8 characters of code page 437 stand for their bytes, and a
// backslash writes any byte (\xHH) or takes the next character as it is (\\, \|).
#include <string>
#include <string_view>

namespace ks::lesson {

// The bytes a source text stands for. Raises SourceError (naming the line) for a character the
// code page does not have, for text that is not UTF-8 and for a broken escape.
std::string decodeText(std::string_view text, int line);

// Source text for bytes, such that decodeText gives them back: printable ASCII as it is, the
// code page's letters and pictures as UTF-8, other bytes as \xHH. A last blank is written \x20
// (editors drop trailing blanks); a leading "|" is written \| when asked (after a line number's
// bar it would read as the unterminated form).
std::string encodeText(std::string_view bytes, bool escapeLeadingBar = false);

// Outside text in double quotes for a message: control characters written \xHH, so that
// nothing quoted can drive the terminal the message is read on.
std::string quotedForMessage(std::string_view text);

}  // namespace ks::lesson
