#pragma once
// A headless PC as the front end leaves it for the presenter, for benchmarks: a lesson compiled
// onto drive B, the hand-over record for the monochrome display and a ks.vid on drive A.
#include <string>
#include <string_view>

#include "platform/backends/headless/headless_pc.h"
#include "shared/handover_record.h"
#include "tools/lesson/lesson_compiler.h"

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

}  // namespace ks::bench
