#pragma once
// A headless PC as the front end leaves it for the presenter, for benchmarks: a lesson compiled
// onto drive B, the hand-over record for the monochrome display and a ks.vid on drive A.
#include <string>
#include <string_view>

#include "platform/backends/headless/headless_pc.h"
#include "shared/handover_record.h"
#include "lesson/lesson_compiler.h"

namespace ks::bench {

struct PresenterBenchLesson {
  HeadlessPc machine;

  // name: the lesson's DOS name part, padded in vars2 to 8 characters as the front end writes it.
  PresenterBenchLesson(std::string_view source, std::string_view name) {
    lesson::compileToDrive(source, machine.drive('B'), name);
    HandoverRecord record;
    std::string padded(name);
    padded.resize(8, ' ');
    record.lessonPath = "B:" + padded + ".CBT";
    record.recordFileName = "A:STUDENTS";
    record.foregroundColour = 7;
    record.screenColumns = 80;
    record.driveCount = 2;
    record.colourBurst = 1;
    record.messageColumn = 22;
    record.activeDisplay = 1;
    record.displaysInstalled = 3;
    writeHandoverFile(machine.pc().dos, "A:vars2", record);
    std::string table;
    for (int n = 0; n < 56; ++n) table += "0,";
    auto out = machine.pc().dos.openOutput("A:ks.vid");
    out->writeLine(table);
    out->close();
  }
};

// The 4 MB lesson of the start-up figures: 32,000 records of 128 bytes in 1,280 text frames,
// 130 of them labelled.
constexpr int BIG_LESSON_FRAMES = 1280;
constexpr int BIG_LESSON_LABELS = 130;

inline std::string bigLessonSource() {
  constexpr int linesPerFrame = 23;  // with the header and the closing record: 25 records a frame
  std::string source = "width 128\n";
  for (int frame = 0; frame < BIG_LESSON_FRAMES; ++frame) {
    if (frame * BIG_LESSON_LABELS % BIG_LESSON_FRAMES < BIG_LESSON_LABELS)
      source += "label part " + std::to_string(frame * BIG_LESSON_LABELS / BIG_LESSON_FRAMES) + "\n";
    source += "frame text\n";
    for (int line = 1; line <= linesPerFrame; ++line)
      source += std::to_string(line) + "|Frame " + std::to_string(frame) + ", line " + std::to_string(line) +
                ": text that fills most of a screen row, as lessons do.\n";
    source += frame + 1 < BIG_LESSON_FRAMES ? "gen\n" : "eof\n";
  }
  return source;
}

}  // namespace ks::bench
