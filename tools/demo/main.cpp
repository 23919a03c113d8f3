// ks-record-demo LESSON.CBT SCRIPT OUT.DMO: records the demo of a lesson from a script of an
// instructor's keys (see demo_recording.h), as the sample course's demo is made at build time.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/dos/file_replacement.h"
#include "platform/error.h"
#include "programs/command_line.h"
#include "tools/demo/demo_recording.h"

namespace {

std::string readScript(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ks::demo::DemoRecordingError("cannot read the script " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The old demo is replaced only by a whole new one.
void writeDemo(const std::filesystem::path& path, const std::string& bytes) {
  try {
    ks::FileReplacement::replaceWhole(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  } catch (const ks::SystemError& error) {
    throw ks::demo::DemoRecordingError("cannot write " + path.string() + ": " + error.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view USAGE = "usage: ks-record-demo LESSON.CBT SCRIPT OUT.DMO\n";
  const ks::ProgramInfo KS_RECORD_DEMO{
      "ks-record-demo", "The demo recorder: a lesson's demo file recorded from a script of an instructor's keys.", USAGE, {}};
  if (const auto status = ks::answerCommandLine(KS_RECORD_DEMO, argc, argv)) return *status;
  if (argc != 4) {
    std::cerr << USAGE;
    return ks::STATUS_COMMAND_LINE;
  }
  const std::filesystem::path script = argv[2];
  try {
    const ks::demo::RecordedDemo demo = ks::demo::recordDemo(argv[1], ks::demo::parseDemoScript(readScript(script)));
    writeDemo(argv[3], demo.bytes);
    std::cout << "Recorded " << argv[3] << ": " << demo.entries << " entries" << (demo.loops ? ", looping" : "") << "\n";
    return 0;
  } catch (const ks::demo::DemoRecordingError& error) {
    std::cerr << "ks-record-demo: " << script.string() << ": " << error.what() << "\n";
  } catch (const std::filesystem::filesystem_error& error) {
    std::cerr << "ks-record-demo: " << error.what() << "\n";
  }
  return 1;
}
