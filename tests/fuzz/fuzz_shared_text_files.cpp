// Any bytes as vars2, VARS or ks.vid (the first byte says which): the record, or 62 for a file
// too short, 6 for a number too large, 5 for a value outside its field's range; no other error,
// no crash. A record that was read is written back as the programs write it and read again:
// the same record, wherever the file can hold it (the texts of vars2 without a quote or a
// control character, which a quoted field cannot carry).
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "shared/display_settings.h"
#include "shared/handover_record.h"
#include "shared/video_disc_table.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool isTrappedByTheCaller(const ks::SystemError& error) {
  return error.code() == ks::ERR_INPUT_PAST_END || error.code() == ks::ERR_OVERFLOW ||
         error.code() == ks::ERR_ILLEGAL_FUNCTION_CALL;
}

// The file a record is written to, in a folder of this run's own.
std::filesystem::path writtenFile() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks-fuzz-text-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    static std::string made;
    made = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return std::filesystem::path(pattern);
  }();
  return folder / "RECORD";
}

std::vector<std::uint8_t> bytesOfFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool carried(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20; });
}
bool carried(const ks::HandoverRecord& record) { return carried(record.lessonPath) && carried(record.recordFileName); }
bool carried(const ks::DisplaySettings&) { return true; }
bool carried(const ks::VideoDiscTable&) { return true; }

template <auto read, auto write>
void readAndWriteBack(std::span<const std::uint8_t> file) {
  ks::FieldReader in(ks::fuzz::copyOf(file));
  const auto record = read(in);
  if (!carried(record)) return;
  {
    ks::FieldWriter out(writtenFile(), false);
    write(out, record);
    out.close();
  }
  ks::FieldReader again(bytesOfFile(writtenFile()));
  ks::fuzz::require(read(again) == record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto file = ks::fuzz::bytesOf(data + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0: readAndWriteBack<ks::readHandoverRecord, ks::writeHandoverRecord>(file); break;
      case 1: readAndWriteBack<ks::readDisplaySettings, ks::writeDisplaySettings>(file); break;
      default: readAndWriteBack<ks::readVideoDiscTable, ks::writeVideoDiscTable>(file); break;
    }
  } catch (const ks::SystemError& error) {
    ks::fuzz::require(isTrappedByTheCaller(error));
  }
  return 0;
}
