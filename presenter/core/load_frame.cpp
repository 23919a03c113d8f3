#include <algorithm>

#include "presenter/core/presenter.h"

namespace ks {
namespace {

constexpr int HEADER_READ_LENGTH = static_cast<int>(HEADER_KIND_AT + HEADER_KIND_LENGTH);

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

void setFrameType(Presenter& p, FrameSlot& slot, int type) {
  slot.frameType = type;
  slot.displayRows = displayRowsOf(type);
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
    if (recordStartsWith(p, END_OF_BLOCK_MARK)) break;
    const int option = recordTag(p);
    if (endsBlock(option)) {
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
    if (recordStartsWith(p, END_OF_BLOCK_MARK)) return;
    const int line = recordTag(p);
    // The next frame's header or a marker ends the frame without being consumed.
    if (endsBlock(line)) {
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
    // Read as blanks where the record is shorter than a header's mark and kind.
    const RecordRead read = readRecordKind(recordText(p, 1, std::max(p.recordLength(), HEADER_READ_LENGTH)));
    switch (read.kind) {
      case RecordKind::Registration: continue;
      case RecordKind::EndOfLesson: return HeaderFound::EndOfLesson;
      case RecordKind::OptionsHeader:
        if (read.number != 0) storeOption(p, read.number);  // the number form carries its first option
        readOptionBlock(p);
        continue;
      case RecordKind::TextHeader:
        setFrameType(p, slot, read.frameType);
        return HeaderFound::Frame;
      case RecordKind::NumberedHeader:
        setFrameType(p, slot, read.frameType);
        storeLine(p, slot, read.number);
        return HeaderFound::Frame;
      default: unusableLessonStop(p);
    }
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
