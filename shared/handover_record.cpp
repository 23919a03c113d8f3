#include "shared/handover_record.h"

#include <array>

namespace ks {
namespace {

// Fields 5 to 17, in the file's order.
constexpr std::array<int HandoverRecord::*, 13> INTEGER_TAIL = {
    &HandoverRecord::foregroundColour, &HandoverRecord::backgroundColour,     &HandoverRecord::borderColour,
    &HandoverRecord::screenColumns,    &HandoverRecord::registrationRequired, &HandoverRecord::driveCount,
    &HandoverRecord::musicEnabled,     &HandoverRecord::colourBurst,          &HandoverRecord::horizontalSync,
    &HandoverRecord::verticalSync,     &HandoverRecord::messageColumn,        &HandoverRecord::activeDisplay,
    &HandoverRecord::displaysInstalled,
};

}  // namespace

HandoverRecord readHandoverRecord(FieldReader& in) {
  HandoverRecord record;
  record.lessonPath = in.readString();
  record.recordFileName = in.readString();
  record.studentRecordNumber = in.readInteger();
  record.studentNumber = in.readNumber();
  for (auto field : INTEGER_TAIL) record.*field = in.readInteger();
  return record;
}

void writeHandoverRecord(FieldWriter& out, const HandoverRecord& record) {
  std::vector<Field> items{record.lessonPath, record.recordFileName, static_cast<double>(record.studentRecordNumber),
                           record.studentNumber};
  for (auto field : INTEGER_TAIL) items.emplace_back(static_cast<double>(record.*field));
  out.write(items);
}

HandoverRecord readHandoverFile(const Dos& dos, std::string_view fileName) {
  FieldReader in = dos.openInput(fileName);
  return readHandoverRecord(in);
}

void writeHandoverFile(const Dos& dos, std::string_view fileName, const HandoverRecord& record) {
  auto out = dos.openOutput(fileName);
  writeHandoverRecord(*out, record);
  out->close();
}

}  // namespace ks
