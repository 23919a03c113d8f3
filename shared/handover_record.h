#pragma once
// The hand-over file vars2: written by the front end just before it starts the presenter, read
// once by the presenter at start-up. One record of 17 fields.
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "shared/display_settings.h"

namespace ks {

constexpr std::string_view HANDOVER_FILE = "vars2";
constexpr int HANDOVER_FIELDS = 17;

struct HandoverRecord {
  std::string lessonPath;        // d:NAME    .EXT, the name filled with blanks to 8
  std::string recordFileName;    // two-character drive prefix and the record file's name
  int studentRecordNumber = 0;
  double studentNumber = 0;
  int foregroundColour = 0;
  int backgroundColour = 0;
  int borderColour = 0;
  int screenColumns = 0;
  int registrationRequired = 0;
  int driveCount = 0;
  int musicEnabled = 0;
  int colourBurst = 0;
  int horizontalSync = 0;
  int verticalSync = 0;
  int messageColumn = 0;
  int activeDisplay = 0;
  int displaysInstalled = 0;

  bool operator==(const HandoverRecord&) const = default;
};

// The display fields of a hand-over record, as the display settings give them: the colours,
// music, colour burst, centring, message column and the display in use.
void takeDisplaySettings(HandoverRecord& record, const DisplaySettings& settings);

// The 17 fields in one read: line ends separate fields like commas. Too few raise 62; a value
// outside the range the front end writes raises 5.
HandoverRecord readHandoverRecord(FieldReader& in);
// One line: quoted strings, plain integers, the student number in its shortest form, CR LF.
void writeHandoverRecord(FieldWriter& out, const HandoverRecord& record);

// The whole file: open, read or write, close. Raises the file errors (53, 70, 71, 62...).
HandoverRecord readHandoverFile(const Dos& dos, std::string_view fileName);
void writeHandoverFile(const Dos& dos, std::string_view fileName, const HandoverRecord& record);

}  // namespace ks
