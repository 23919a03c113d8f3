// Trying the lesson from a frame: the lesson as it stands, saved or not, compiled under a name of
// its own on the course drive, and the presenter's own code run on it in this process from the
// frame's header, as a student without registration would see it. When the lesson ends, or the
// presenter would start another program or stop, the Author takes over again.
#include "instructor/author/author.h"
#include "instructor/common/instructor_program.h"
#include "platform/error.h"
#include "platform/program_end.h"
#include "platform/program_starter.h"
#include "presenter/presenter.h"
#include "shared/handover_record.h"
#include "lesson/lesson_compiler.h"

namespace ks {
namespace {

constexpr std::string_view TRY_NAME = TRY_LESSON;
constexpr std::size_t LESSON_NAME_LENGTH = 8;  // a lesson's name as the hand-over pads it

struct TryEnded {};

// What the presenter starts when its lesson ends (the front end, a course program) is not
// started: the try is over instead.
class TryStarter : public ProgramStarter {
 public:
  void start(const std::filesystem::path&, const ProgramEnvironment&) override { throw TryEnded{}; }
};

std::string tryFile(const Author& a, std::string_view extension) {
  return std::string(1, a.courseDrive) + ":" + std::string(TRY_NAME) + std::string(extension);
}

HandoverRecord tryHandover(const Author& a) {
  const DisplaySettings& settings = a.settings;
  HandoverRecord record;
  takeDisplaySettings(record, settings);
  record.lessonPath = std::string(1, a.courseDrive) + ":" + std::string(TRY_NAME) + std::string(LESSON_NAME_LENGTH - TRY_NAME.size(), ' ') + ".CBT";
  record.recordFileName = std::string(1, a.courseDrive) + ":";
  record.screenColumns = a.student.columns;
  record.messageColumn = a.student.messageColumn;
  record.driveCount = 2;
  const Bios& bios = a.pc.bios;
  record.displaysInstalled = (bios.colourMemoryAnswers() ? 2 : 0) + (bios.monoMemoryAnswers() ? 1 : 0);
  if (record.displaysInstalled == 0) record.displaysInstalled = settings.activeDisplay == 1 ? 1 : 2;
  return record;
}

bool writeTryFiles(Author& a, const lesson::CompiledLesson& compiled) {
  return withRetry(a, "write " + tryFile(a, ".CBT"), true, [&] {
    a.pc.dos.writeBytes(tryFile(a, ".CBT"), compiled.lesson);
    a.pc.dos.writeBytes(tryFile(a, ".NDX"), compiled.index);
    writeHandoverFile(a.pc.dos, std::string(HANDOVER_FILE), tryHandover(a));
  });
}

// The lesson's options stand before its first frame, where a try from a later frame does not
// read: they are given to the presenter as its loader would have kept them.
TryStart tryStart(const Author& a, long record) {
  TryStart start;
  start.headerRecord = record;
  start.lessonName = a.lessonName;
  start.padding = static_cast<char>(a.lesson.settings.padding);
  for (const lesson::RecordStatement& option : a.lesson.options)
    if (option.number >= 1 && option.number <= LESSON_OPTIONS) start.options[static_cast<std::size_t>(option.number - 1)] = option.text;
  return start;
}

}  // namespace

void tryLesson(Author& a, int frame) {
  lesson::CompiledLesson compiled;
  try {
    compiled = lesson::compile(sourceOf(a.lesson));
  } catch (const lesson::SourceError& error) {
    showMessage(a, "Kestrune Author", {"The lesson cannot be tried:", error.what()});
    return;
  }
  if (!writeTryFiles(a, compiled)) return;
  TryStarter starter;
  Pc& pc = a.pc;
  Pc tryPc{pc.config, pc.console, pc.keyboard, pc.clock, pc.speaker, pc.dos, pc.bios, starter, pc.serial, pc.random};
  try {
    runPresenterFrom(tryPc, tryStart(a, frameRecord(a.lesson, static_cast<std::size_t>(frame))));
  } catch (const TryEnded&) {
  } catch (const ProgramEnd&) {
  }
  removeTryFiles(a, a.courseDrive);
  a.student = startInstructorScreens(a);
}

}  // namespace ks
