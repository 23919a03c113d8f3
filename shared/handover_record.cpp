#include "shared/handover_record.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/error.h"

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

// Pairs a member with its name for the error message; both bounds are allowed values.
struct FieldRange {
  int HandoverRecord::*field;
  std::string_view name;
  int low;
  int high;
};

// The values the front end writes. activeDisplay takes any value (anything but 1 is the colour
// adapter), and so does driveCount (1 is a single drive, 2 two drives, and the diskette prompts
// have a form of their own for any other count); the student record number and the message
// column are checked below.
constexpr FieldRange RANGES[] = {
    {&HandoverRecord::foregroundColour, "foregroundColour", 0, 15},
    {&HandoverRecord::backgroundColour, "backgroundColour", 0, 7},
    {&HandoverRecord::borderColour, "borderColour", 0, 15},
    {&HandoverRecord::registrationRequired, "registrationRequired", 0, 1},
    {&HandoverRecord::musicEnabled, "musicEnabled", 0, 1},
    {&HandoverRecord::colourBurst, "colourBurst", 1, 2},
    {&HandoverRecord::horizontalSync, "horizontalSync", 0, 255},
    {&HandoverRecord::verticalSync, "verticalSync", 0, 255},
    {&HandoverRecord::displaysInstalled, "displaysInstalled", 1, 3},
};

constexpr int FIRST_MESSAGE_COLUMN = 2;  // textMargin, one less, is the frame's left edge

// The message names the file, field and value, as in "vars2: driveCount 3 is out of range".
[[noreturn]] void outOfRange(std::string_view name, int value) {
  throw SystemError(ERR_ILLEGAL_FUNCTION_CALL,
                    std::string(HANDOVER_FILE) + ": " + std::string(name) + " " + std::to_string(value) + " is out of range");
}

// A value no front end writes would end the lesson in a console error later, perhaps after the
// student's record was written: it is refused while nothing has happened yet.
void checkRanges(const HandoverRecord& record) {
  for (const FieldRange& range : RANGES) {
    const int value = record.*range.field;
    if (value < range.low || value > range.high) outOfRange(range.name, value);
  }
  // Two separate widths are allowed, which a low and high bound could not express.
  if (record.screenColumns != 40 && record.screenColumns != 80) outOfRange("screenColumns", record.screenColumns);
  // The limit follows activeDisplay, not screenColumns: column 41 passes when activeDisplay is 1
  // and is refused when it is 2.
  const int displayColumns = record.activeDisplay == 1 ? 80 : 40;
  if (record.messageColumn < FIRST_MESSAGE_COLUMN || record.messageColumn > displayColumns)
    outOfRange("messageColumn", record.messageColumn);
  // Without registration the record number is not checked, so its default of 0 passes.
  if (record.registrationRequired == 1 && record.studentRecordNumber < 1)
    outOfRange("studentRecordNumber", record.studentRecordNumber);
}

}  // namespace

HandoverRecord readHandoverRecord(FieldReader& in) {
  HandoverRecord record;
  record.lessonPath = in.readString();
  record.recordFileName = in.readString();
  record.studentRecordNumber = in.readInteger();
  record.studentNumber = in.readNumber();
  for (auto field : INTEGER_TAIL) record.*field = in.readInteger();
  // Runs after all 17 fields are in, because some checks compare one field with another.
  checkRanges(record);
  return record;
}

void writeHandoverRecord(FieldWriter& out, const HandoverRecord& record) {
  // These four must stay in the order readHandoverRecord takes them; INTEGER_TAIL supplies fields
  // 5 to 17.
  std::vector<Field> items{record.lessonPath, record.recordFileName, static_cast<double>(record.studentRecordNumber),
                           record.studentNumber};
  for (auto field : INTEGER_TAIL) items.emplace_back(static_cast<double>(record.*field));
  out.write(items);
}

// Leaves screenColumns, registrationRequired, driveCount and displaysInstalled alone. The caller
// must fill them too: in a fresh record screenColumns is 0, which readHandoverRecord refuses.
void takeDisplaySettings(HandoverRecord& record, const DisplaySettings& settings) {
  record.foregroundColour = settings.foregroundColour;
  record.backgroundColour = settings.backgroundColour;
  record.borderColour = settings.borderColour;
  record.musicEnabled = settings.musicEnabled;
  record.colourBurst = settings.colourBurst;
  record.horizontalSync = settings.horizontalSync;
  record.verticalSync = settings.verticalSync;
  record.messageColumn = settings.messageColumn;
  record.activeDisplay = settings.activeDisplay;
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
