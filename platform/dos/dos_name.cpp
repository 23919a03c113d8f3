#include <algorithm>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "platform/ascii_case.h"

namespace ks {
namespace {

constexpr std::size_t NAME_LENGTH = 8;
constexpr std::size_t EXTENSION_LENGTH = 3;
// Characters DOS never accepts in a file name (besides control characters and the blank).
constexpr std::string_view REFUSED = "\"*+,./:;<=>?[\\]|";

[[noreturn]] void badName(std::string_view text) {
  throw SystemError(ERR_BAD_FILE_NAME, std::string(text));
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A name or extension part: every character one DOS takes, then cut to its length.
std::string namePart(std::string_view part, std::size_t length, std::string_view whole) {
  if (!std::all_of(part.begin(), part.end(), isDosNameCharacter)) badName(whole);
  std::string result(part.substr(0, length));
  std::transform(result.begin(), result.end(), result.begin(), asciiUpper);
  return result;
}

}  // namespace

bool isDosNameCharacter(char c) {
  auto code = static_cast<unsigned char>(c);
  return code > 32 && code != 127 && REFUSED.find(c) == std::string_view::npos;
}

std::string DosName::fileName() const { return extension.empty() ? name : name + "." + extension; }

std::string DosName::listingForm() const {
  std::string form = name;
  form.resize(NAME_LENGTH, ' ');
  form += extension.empty() ? ' ' : '.';
  form += extension;
  form.resize(NAME_LENGTH + 1 + EXTENSION_LENGTH, ' ');
  return form;
}

DosName parseDosName(std::string_view text) {
  std::string_view rest = trimBlanks(text);
  DosName result;
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = asciiUpper(rest[0]);
    if (letter < 'A' || letter > 'Z') badName(text);
    result.drive = letter;
    rest.remove_prefix(2);
  }
  auto dot = rest.find('.');
  std::string_view name = rest.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
  // Blanks that pad the name part before the dot are not part of the name.
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  if (name.empty()) badName(text);
  result.name = namePart(name, NAME_LENGTH, text);
  result.extension = namePart(extension, EXTENSION_LENGTH, text);
  return result;
}

}  // namespace ks
