#pragma once
// The chain file CBTCHAIN.CAI: one line that tells the next course program which lesson and frame
// the student was at and carries the lesson's counters. The first 21 fields are what every course
// program of a chain reads; three more after them carry a demonstration under way, so that a
// program that reads only 21 fields never sees them.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "presenter/core/lesson_counters.h"

namespace ks {

inline constexpr std::string_view CHAIN_DEMO_PLAYING = "demo";
inline constexpr std::string_view CHAIN_DEMO_PREPARING = "prep";
inline constexpr std::string_view CHAIN_NO_DEMO = "nodemo";
// Field 3 asks for demo playback with this text (from any course program).
inline constexpr std::string_view CHAIN_FRAME_DEMO = "demo";

// Fields 22 to 24.
struct ChainDemo {
  std::string word = std::string(CHAIN_NO_DEMO);  // "demo", "prep" or "nodemo"
  std::string fileName;                           // demoFileName
  int entryCount = 0;                             // entries played or recorded so far, 0 or more
};

struct ChainRecord {
  std::string lesson;        // 1: lessonFileName
  std::string label;         // 2: the label of the frame on the screen, or "none"
  std::string frame;         // 3: its frameStart as number text, or "demo"
  std::string record;        // 4: lastFrameStart as number text
  LessonCounters counters;   // 5-21
  std::optional<ChainDemo> demo;  // 22-24, when the file has them
};

// The line as it stands in the file, without its CR LF.
std::string chainLine(const ChainRecord& record);
// Creates the file (replacing an old one) with the line, CR LF, and the 1Ah of a closed file.
void writeChainFile(const Dos& dos, std::string_view dosName, const ChainRecord& record);

// The record in the bytes of a chain file; none when they end before the 21st field or a counter
// is not a 16-bit number. Fields after the 24th are not read.
std::optional<ChainRecord> readChainRecord(FieldReader reader);

// Where the lesson goes on: field 4 rounded when it is not 0, otherwise field 3 rounded, never
// negative (text that is not a number counts as 0). None when a field holds a number too large
// for any record.
std::optional<long> chainResumePoint(const ChainRecord& record);

}  // namespace ks
