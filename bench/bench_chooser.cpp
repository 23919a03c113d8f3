// What the student waits for between Enter on the title screen and the list, and between
// typing the student number and the hand-over: the scan of a drive full of lessons, the list
// drawn with its pointer, and the lookup in a large record file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "frontend/front_end.h"
#include "frontend/lesson_chooser.h"
#include "frontend/registration.h"
#include "platform/backends/headless/headless_pc.h"
#include "shared/student_record.h"

namespace {

void fillDrive(ks::HeadlessPc& machine, int lessons) {
  for (int n = 0; n < lessons; ++n) std::ofstream(machine.drive('B') / ("LESSON" + std::to_string(n) + ".CBT")) << "x";
}

void scanAndListTwoHundredLessons(benchmark::State& state) {
  ks::HeadlessPc machine;
  fillDrive(machine, 200);
  ks::FrontEnd frontEnd(machine.pc());
  for (auto _ : state) {
    ks::scanLessons(frontEnd);
    machine.keys("{F9}");
    ks::showLessonList(frontEnd);
    benchmark::DoNotOptimize(machine.pc().console.charAt(13, 24));
  }
}
BENCHMARK(scanAndListTwoHundredLessons)->Unit(benchmark::kMicrosecond);

void lookUpTheLastOfAThousandStudents(benchmark::State& state) {
  ks::HeadlessPc machine;
  {
    std::ofstream out(machine.drive('B') / "CLASS1", std::ios::binary);
    const auto put = [&out](const ks::RecordBytes& record) {
      out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    };
    put(ks::encodeRecordFileHeader({1000}));
    for (int n = 1; n <= 1000; ++n) put(ks::encodeStudentRecord({1000.0 + n, "", {}, ""}));
  }
  ks::FrontEnd frontEnd(machine.pc());
  frontEnd.registration.recordFileName = "B:CLASS1";
  frontEnd.registration.studentNumber = 2000;
  for (auto _ : state) {
    ks::lookUpStudent(frontEnd);
    if (frontEnd.registration.studentRecordNumber != 1001) state.SkipWithError("not found");
  }
}
BENCHMARK(lookUpTheLastOfAThousandStudents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
