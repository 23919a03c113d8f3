#include <array>

#include "presenter/core/presenter.h"

namespace ks {
namespace {

constexpr std::array<int, 5> DISPLAY_ROWS = {0, 15, 15, 12, 24};
constexpr int CASE_OPTION = 4;
constexpr int OPTION_BLOCK_BASE = 5000;
constexpr int NEXT_HEADER_ABOVE = 1000;

struct TextFormKind {
  std::string_view kind;  // bytes 4 to 8 of an "mc" record
  int frameType;
};

constexpr std::array<TextFormKind, 3> TEXT_FORM_KINDS = {{
    {"text ", TEXT_FRAME},
    {"ques ", QUESTION_FRAME},
    {"match", MATCHING_FRAME},
}};
constexpr std::string_view TRUE_FALSE_KIND = "tf ";  // bytes 4 to 6
constexpr std::string_view OPTION_BLOCK_KIND = "cfmx ";

bool recordStartsWith(const Presenter& p, std::string_view text) {
  return recordText(p, 1, static_cast<int>(text.size())) == text;
}

// The loader handler: every error of a read asks for the course diskette, then the same record
// is read again (recordPointer has not moved).
void askForCourseDiskette(Presenter& p) {
  StatusLine& status = p.status;
  status.statusRow = 24;
  status.statusMessage = "Insert the Course Diskette";
  alert(p);
  p.pc.console.locate(25, p.handover.messageColumn);
  pressEnterToContinue(p);
  clearStatusRow(p);
  status.statusRow = 25;
  clearStatusRow(p);
}

// A file that ends inside a frame or an option block, or in the middle of a record, has lost part
// of the lesson: run on, it would show frames that are not all there and judge answers against
// them. The lesson may end with its file only where a frame search begins, and a last record cut
// short may only be a whole end marker.
void refuseCutLesson(Presenter& p, ReadPhase phase) {
  switch (p.lessonFile.currentPlace) {
    case RecordPlace::Inside:
      return;
    case RecordPlace::Cut:
      if (recordStartsWith(p, END_MARKER)) return;
      break;
    case RecordPlace::PastEnd:
      if (phase == HEADER_READ) return;
      break;
  }
  unusableLessonStop(p);
}

void readUnderLoaderHandler(Presenter& p, ReadPhase phase) {
  Loader& loader = p.loader;
  loader.readPhase = phase;
  // Only a label or a return point outside the lesson leads before its first record.
  if (loader.recordPointer < 1) unusableLessonStop(p);
  for (;;) {
    try {
      readRecord(p, loader.recordPointer);
      break;
    } catch (const SystemError&) {
    }
    askForCourseDiskette(p);
  }
  refuseCutLesson(p, phase);
}

void readNext(Presenter& p, ReadPhase phase) {
  ++p.loader.recordPointer;
  readUnderLoaderHandler(p, phase);
}

int textFormType(std::string_view kind) {
  if (kind.substr(0, TRUE_FALSE_KIND.size()) == TRUE_FALSE_KIND) return TRUE_FALSE_FRAME;
  for (const TextFormKind& form : TEXT_FORM_KINDS)
    if (form.kind == kind) return form.frameType;
  return 0;
}

// Header numbers 1001..4999 but the multiples of 1000; 0 for any other number.
int headerType(int tag) {
  if (tag <= NEXT_HEADER_ABOVE || tag >= 5 * NEXT_HEADER_ABOVE || tag % NEXT_HEADER_ABOVE == 0) return 0;
  return tag / NEXT_HEADER_ABOVE;
}

void setFrameType(Presenter& p, FrameSlot& slot, int type) {
  slot.frameType = type;
  slot.displayRows = DISPLAY_ROWS[static_cast<std::size_t>(type)];
  slot.frameStart = p.loader.recordPointer - 1;
}

void storeLine(Presenter& p, FrameSlot& slot, int line) {
  if (line < 1 || line > FRAME_LINES) unusableLessonStop(p);
  slot.line(line) = recordLineText(p);
}

// An option runs to the end of its record: the terminator does not cut it. A number outside
// 1..10 is a defect of the lesson, counted and passed over.
void storeOption(Presenter& p, int option) {
  if (option < 1 || option > LESSON_OPTIONS) {
    bumpCounter(p, DEFECT_COUNT);
    return;
  }
  p.loader.option(option) = recordText(p, 3, p.recordLength() - 2);
}

void applyOptions(Presenter& p) {
  if (isSet(p.loader.option(CASE_OPTION))) p.loader.caseFolding = false;
}

// The option records after the block's first record, up to "gen" (consumed) or the next header
// (read again by the header search).
void readOptionBlock(Presenter& p) {
  for (;;) {
    readNext(p, OPTION_READ);
    if (recordStartsWith(p, "gen")) break;
    const int option = recordTag(p);
    if (option > NEXT_HEADER_ABOVE) {
      --p.loader.recordPointer;
      break;
    }
    storeOption(p, option);
  }
  applyOptions(p);
}

void readFrameLines(Presenter& p, FrameSlot& slot) {
  for (;;) {
    readNext(p, LINE_READ);
    if (recordStartsWith(p, "gen")) return;
    const int line = recordTag(p);
    // The next frame's header or a marker ends the frame without being consumed.
    if (line > NEXT_HEADER_ABOVE) {
      --p.loader.recordPointer;
      return;
    }
    storeLine(p, slot, line);
  }
}

enum class HeaderFound { Frame, EndOfLesson };

// Reads on to the next frame header, past registration records and option blocks.
HeaderFound searchHeader(Presenter& p, FrameSlot& slot) {
  Loader& loader = p.loader;
  for (;;) {
    ++loader.recordPointer;
    loader.lastFrameStart = loader.recordPointer - 1;
    readUnderLoaderHandler(p, HEADER_READ);
    if (recordStartsWith(p, "r=")) continue;
    if (recordStartsWith(p, END_MARKER)) return HeaderFound::EndOfLesson;
    if (recordStartsWith(p, "mc")) {
      const std::string kind = recordText(p, 4, static_cast<int>(OPTION_BLOCK_KIND.size()));
      if (kind == OPTION_BLOCK_KIND) {
        readOptionBlock(p);
        continue;
      }
      const int type = textFormType(kind);
      if (type == 0) unusableLessonStop(p);
      setFrameType(p, slot, type);
      return HeaderFound::Frame;
    }
    const int tag = recordTag(p);
    if (tag > OPTION_BLOCK_BASE && tag < OPTION_BLOCK_BASE + NEXT_HEADER_ABOVE) {
      storeOption(p, tag - OPTION_BLOCK_BASE);
      readOptionBlock(p);
      continue;
    }
    const int type = headerType(tag);
    if (type == 0) unusableLessonStop(p);
    setFrameType(p, slot, type);
    storeLine(p, slot, tag - NEXT_HEADER_ABOVE * type);
    return HeaderFound::Frame;
  }
}

}  // namespace

void loadFrame(Presenter& p) {
  LocationMark here(p.errors.location, Location::LoadFrame);
  // In force for the whole load, also after an option block: a diskette taken out at any read
  // of the load brings up the same prompt.
  HandlerInForce loaderHandler(p.errors, ErrorHandler::Loader);
  p.continuePrompt.skipContinue = false;
  forgetSpan(p);
  FrameSlot& slot = p.loader.slot(p.loader.loadSlot);
  for (std::string& line : slot.frameLines) line.clear();

  if (searchHeader(p, slot) == HeaderFound::EndOfLesson) {
    if (p.loader.firstLoad == 1) {
      p.loader.firstLoad = 2;
      return;
    }
    p.loader.endReached = true;
  } else {
    readFrameLines(p, slot);
  }
  applyOptions(p);
}

}  // namespace ks
