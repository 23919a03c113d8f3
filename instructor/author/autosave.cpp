// The unsaved work on a lesson, written beside its source every minute while there are changes,
// so that a run that ends without saving (a killed terminal, a power cut) can be taken back the
// next time the lesson is opened.
#include <chrono>

#include "instructor/author/author.h"
#include "instructor/common/instructor_program.h"
#include "platform/error.h"
#include "screens/keys.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr std::chrono::minutes AUTOSAVE_EVERY{1};
constexpr std::string_view AUTOSAVE_EXTENSION = ".$AS";

std::string autosaveName(const Author& a) {
  return std::string(1, a.courseDrive) + ":" + a.lessonName + std::string(AUTOSAVE_EXTENSION);
}

// A failed autosave is tried again a minute later; it never stops the instructor's work.
void autosave(Author& a, const std::string& source) {
  a.autosaveDue.reset();
  try {
    a.pc.dos.replaceBytes(autosaveName(a), std::vector<std::uint8_t>(source.begin(), source.end()));
    a.autosavedSource = source;
  } catch (const SystemError&) {
  }
}

// The source while it holds changes the autosave does not.
std::optional<std::string> unsavedSource(const Author& a) {
  if (!a.changed) return std::nullopt;
  std::string source = sourceOf(a.lesson);
  if (source == a.autosavedSource) return std::nullopt;
  return source;
}

}  // namespace

std::string waitAuthorKey(Author& a) {
  for (;;) {
    const std::optional<std::string> source = unsavedSource(a);
    std::optional<std::chrono::milliseconds> timeout;
    if (!source) {
      a.autosaveDue.reset();
    } else {
      const std::chrono::milliseconds now = a.pc.clock.steady();
      if (!a.autosaveDue) a.autosaveDue = now + std::chrono::milliseconds(AUTOSAVE_EVERY);
      if (*a.autosaveDue <= now) {
        autosave(a, *source);
        continue;
      }
      timeout = *a.autosaveDue - now;
    }
    const std::optional<std::string> key = a.pc.keyboard.wait(timeout);
    if (key) return *key;
  }
}

void autosaveNow(Author& a) {
  if (const std::optional<std::string> source = unsavedSource(a)) autosave(a, *source);
}

void readAuthorKey(Author& a) { takeKey(a, waitAuthorKey(a)); }

void removeAutosave(Author& a) {
  a.autosavedSource.clear();
  a.autosaveDue.reset();
  try {
    if (a.pc.dos.exists(autosaveName(a))) a.pc.dos.remove(autosaveName(a));
  } catch (const SystemError&) {
  }
}

bool takeAutosaveBack(Author& a) {
  std::string source;
  try {
    if (!a.pc.dos.exists(autosaveName(a))) return false;
    const std::vector<std::uint8_t> bytes = a.pc.dos.readBytes(autosaveName(a));
    source.assign(bytes.begin(), bytes.end());
  } catch (const SystemError&) {
    return false;
  }
  titledScreen(a, "Kestrune Author");
  const int column = a.settings.messageColumn;
  writeAt(a, 5, column, "Changes to " + a.lessonName + " were not saved");
  writeAt(a, 6, column, "when the Author last ended.");
  if (!confirm(a, 8, "Take them back?")) {
    removeAutosave(a);
    return false;
  }
  a.lesson = lessonFromSource(source);
  a.changed = true;
  a.autosavedSource = source;
  return true;
}

}  // namespace ks
