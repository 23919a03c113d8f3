/*
 * Keeps at most one demo file open, as reader or writer, in the shared demo state. Opening first
 * closes whatever was open, reading moves forward one line per call, and a written line is synced
 * before the call returns.
 */
#include "presenter/demo/demo_file.h"

#include "platform/error.h"
#include "presenter/core/presenter.h"
#include "presenter/demo/demo_flow.h"

namespace ks {

void closeDemoFile(Presenter& p) {
  DemoState& demo = p.demo;
  demo.demoReader.reset();
  if (!demo.demoWriter) return;
  try {
    demo.demoWriter->close();
  } catch (const SystemError&) {
    // Only the closing 1Ah is lost: the entries reached the disk as they were made.
  }
  // Released even after a failed close, so the next open starts with neither reader nor writer.
  demo.demoWriter.reset();
}

void openDemoForReading(Presenter& p) {
  closeDemoFile(p);
  // If openInput throws, demoReader stays empty and readDemoLine returns nothing.
  p.demo.demoReader.emplace(p.pc.dos.openInput(p.demo.demoFileName));
}

void createDemoFile(Presenter& p) {
  closeDemoFile(p);
  p.demo.demoWriter = p.pc.dos.openOutputInPlace(p.demo.demoFileName);
}

void appendToDemoFile(Presenter& p) {
  closeDemoFile(p);
  p.demo.demoWriter = p.pc.dos.openOutput(p.demo.demoFileName, true);
}

std::optional<std::string> readDemoLine(Presenter& p) {
  std::optional<FieldReader>& reader = p.demo.demoReader;
  if (!reader || reader->atEnd()) return std::nullopt;
  return reader->readLine();
}

void writeDemoLine(Presenter& p, const std::string& line) {
  FieldWriter* writer = p.demo.demoWriter.get();
  if (!writer) throw SystemError(ERR_BAD_FILE_NUMBER, "the demo file is not open for writing");
  writer->writeLine(line);
  writer->sync();
}

}  // namespace ks
