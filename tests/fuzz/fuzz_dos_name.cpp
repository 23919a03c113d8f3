// Any text as a DOS name: 64, or a name that can only lie inside a drive folder (8 + 3 upper-case
// characters DOS takes) and reads back as itself.
#include <algorithm>
#include <string>

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool isDosPart(const std::string& part, std::size_t longest) {
  return part.size() <= longest && std::all_of(part.begin(), part.end(), [](char c) {
           return ks::isDosNameCharacter(c) && !(c >= 'a' && c <= 'z');
         });
}

bool operator==(const ks::DosName& a, const ks::DosName& b) {
  return a.drive == b.drive && a.name == b.name && a.extension == b.extension;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ks::DosName name;
  try {
    name = ks::parseDosName(ks::fuzz::textOf(data, size));
  } catch (const ks::SystemError& error) {
    ks::fuzz::require(error.code() == ks::ERR_BAD_FILE_NAME);
    return 0;
  }
  ks::fuzz::require(!name.name.empty() && isDosPart(name.name, 8) && isDosPart(name.extension, 3));
  ks::fuzz::require(name.drive == 0 || (name.drive >= 'A' && name.drive <= 'Z'));
  const std::string again = name.drive == 0 ? name.fileName() : std::string{name.drive, ':'} + name.fileName();
  ks::fuzz::require(ks::parseDosName(again) == name);
  return 0;
}
