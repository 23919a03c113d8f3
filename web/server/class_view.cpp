/*
 * Turns the course's record files into the JSON and CSV the instructor's page shows, and adds or
 * removes students in those files. readCourseRecords loads the files once; classJson, recordsCsv
 * and rosterJson then work on that copy in memory. Record text is in code page 437, so it passes
 * through utf8Of on its way out. In the other direction rosterAdditionOf checks and converts what
 * was typed, and its result is what addToRoster expects. The roster changes do not use the loaded
 * copy: they decide on the contents changeRecordFile hands them.
 */
#include "web/server/class_view.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/dos/dos.h"
#include "platform/error.h"
#include "shared/handover_record.h"
#include "shared/student_report.h"
#include "shared/student_roster.h"

namespace ks::web {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view CRLF = "\r\n";

Dos courseDrive(const Classroom& classroom) { return Dos({{'B', classroom.courseFolder()}}, 'B'); }

// Code page 437 text as UTF-8: ASCII as it is, the letters above it as the screen shows them.
std::string utf8Of(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) out += c;
    else out += glyphUtf8(byte);
  }
  return out;
}

std::string trimmed(std::string text) {
  // For empty or all-blank text the search gives npos, and npos + 1 wraps to 0, so everything is
  // erased. For "MOON  " it gives 3, and the erase starts at 4.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// B:SKYCLASS -> SKYCLASS
std::string shortName(const std::string& name) { return name.size() > 2 && name[1] == ':' ? name.substr(2) : name; }

// The code points of UTF-8 text; none for bytes that are not UTF-8.
std::optional<std::u32string> codePointsOf(std::string_view text) {
  std::u32string points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A continuation
    // byte (0x80 to 0xBF) cannot lead and gets 0, which refuses the text.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    // The mask leaves the payload bits of the lead: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. For C3 A9 that gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
      if ((next >> 6) != 0x2) return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    points += point;
    i += static_cast<std::size_t>(length);
  }
  return points;
}

struct ClassStudent {
  std::string number;
  std::string name;
  int right = 0, questions = 0;  // summed over the files
  // Pointers into the vector given to classJson, so a ClassStudent must not outlive it. Empty for
  // a student known from a session alone.
  std::vector<std::pair<const CourseRecords*, const StudentRecord*>> records;
};

void appendNumber(std::string& json, std::string_view name, long value) {
  json += "\"" + std::string(name) + "\":" + std::to_string(value);
}

}  // namespace

// Bytes from 0x80 up pass unchanged, so the text must already be UTF-8; code page 437 text has to
// go through utf8Of first.
std::string jsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::vector<CourseRecords> readCourseRecords(const Classroom& classroom) {
  const Dos dos = courseDrive(classroom);
  std::vector<CourseRecords> records;
  for (CourseRecordFile& file : classroom.recordFiles()) {
    CourseRecords read{std::move(file), {}};
    try {
      read.contents = readRecordFile(dos.readBytes(read.file.name));
    } catch (const SystemError&) {
      // A file that cannot be read keeps its place in the list, with no students and whole set to
      // false, so the other files can still be shown.
      read.contents = RecordFileContents{};
      read.contents.whole = false;
    }
    records.push_back(std::move(read));
  }
  return records;
}

std::string classJson(const std::vector<CourseRecords>& records, const std::map<std::string, StudentActivity>& signedIn, bool idle) {
  std::vector<ClassStudent> students;
  std::map<std::string, std::size_t> indexOf;
  for (const CourseRecords& file : records) {
    for (const RecordedStudent& recorded : file.contents.students) {
      const std::string number = studentNumberText(recorded.record.recordStudentNumber);
      // students.size() is the index the next push_back will fill. For a number already known the
      // map keeps its old index, so records from several files meet in one entry, under the name
      // the first file gives.
      auto [at, fresh] = indexOf.try_emplace(number, students.size());
      if (fresh) students.push_back({number, utf8Of(trimmed(recorded.record.registrationText)), 0, 0, {}});
      ClassStudent& student = students[at->second];
      // The first record of a number in a file is the one the programs use.
      if (std::any_of(student.records.begin(), student.records.end(), [&](const auto& r) { return r.first == &file; })) continue;
      student.records.emplace_back(&file, &recorded.record);
      const StudentScore score = scoreOf(recorded.record);
      student.right += score.right;
      student.questions += score.questions;
    }
  }
  // The map runs in the order of its text keys, so among these added students "10" comes before
  // "9".
  for (const auto& [number, activity] : signedIn)
    if (indexOf.try_emplace(number, students.size()).second) students.push_back({number, "", 0, 0, {}});

  std::string json = "{\"students\":[";
  for (std::size_t s = 0; s < students.size(); ++s) {
    const ClassStudent& student = students[s];
    const auto session = signedIn.find(student.number);
    const bool in = session != signedIn.end();
    int finished = 0;
    for (const auto& record : student.records) finished += rowOf(*record.second).lessons;
    if (s > 0) json += ",";
    json += "{\"student\":" + jsonString(student.number) + ",\"name\":" + jsonString(student.name);
    json += std::string(",\"signedIn\":") + (in ? "true" : "false");
    json += std::string(",\"connected\":") + (in && session->second.connected ? "true" : "false");
    json += ",\"program\":" + (in && session->second.program ? jsonString(*session->second.program) : "null");
    json += ",\"lesson\":" + (in && session->second.lesson ? jsonString(*session->second.lesson) : "null");
    if (idle) json += ",\"idleSeconds\":" + (in ? std::to_string(session->second.idleSeconds) : "null");
    json += ",";
    appendNumber(json, "lessonsFinished", finished);
    json += ",";
    // The percentage comes from the sums: 8 of 10 in one file and 10 of 40 in another go in as 18
    // of 50, not as the mean of two percentages.
    appendNumber(json, "score", scoreOf(student.right, student.questions).percent);
    json += ",\"records\":[";
    for (std::size_t r = 0; r < student.records.size(); ++r) {
      const CourseRecords& file = *student.records[r].first;
      const StudentRow row = rowOf(*student.records[r].second);
      if (r > 0) json += ",";
      json += "{\"file\":" + jsonString(shortName(file.file.name)) + ",\"lessons\":[";
      // These are the lessons that name the file, the same for every student in it, not the ones
      // this student has done.
      for (std::size_t l = 0; l < file.file.lessons.size(); ++l) json += (l > 0 ? "," : "") + jsonString(file.file.lessons[l]);
      json += "],\"date\":" + jsonString(row.date);
      for (const auto& [name, value] : {std::pair<std::string_view, int>{"lessonsFinished", row.lessons}, {"right", row.right},
                                        {"wrong", row.wrong}, {"unanticipated", row.unanticipated}, {"givenUp", row.givenUp},
                                        {"score", row.score}}) {
        json += ",";
        appendNumber(json, name, value);
      }
      json += "}";
    }
    json += "]}";
  }
  return json + "]}";
}

std::string recordsCsv(const std::vector<CourseRecords>& records) {
  std::string csv;
  for (const CourseRecords& file : records) {
    const std::string reporter = studentsCsv(file.contents, studentOrder(file.contents, StudentOrder::Record));
    const std::size_t headerEnd = reporter.find(CRLF) + CRLF.size();
    // An empty csv marks the first file, whose header serves for all; the rows of every file are
    // read from headerEnd on.
    if (csv.empty()) csv = "Record file," + reporter.substr(0, headerEnd);
    for (std::size_t at = headerEnd; at < reporter.size();) {
      const std::size_t end = reporter.find(CRLF, at) + CRLF.size();
      csv += shortName(file.file.name) + "," + reporter.substr(at, end - at);
      at = end;
    }
  }
  if (csv.empty()) {
    const std::string reporter = studentsCsv(RecordFileContents{}, {});
    csv = "Record file," + reporter;
  }
  // Converted once, at the end: the rows are code page 437 until here, and a second pass would
  // garble the letters above ASCII.
  return utf8Of(csv);
}

std::string rosterJson(const std::vector<CourseRecords>& records) {
  std::string json = "{\"students\":[";
  std::map<std::string, bool> seen;
  for (const CourseRecords& file : records) {
    for (const RecordedStudent& recorded : file.contents.students) {
      const std::string number = studentNumberText(recorded.record.recordStudentNumber);
      if (!seen.try_emplace(number, true).second) continue;
      if (seen.size() > 1) json += ",";
      json += "{\"student\":" + jsonString(number) + ",\"name\":" + jsonString(utf8Of(trimmed(recorded.record.registrationText))) + "}";
    }
  }
  return json + "]}";
}

std::optional<std::string> presenterLesson(const fs::path& home) {
  try {
    const Dos dos({{'A', home / "A"}}, 'A');
    const HandoverRecord handover = readHandoverFile(dos, "A:" + std::string(HANDOVER_FILE));
    std::string name = handover.lessonPath;
    if (const std::size_t colon = name.find(':'); colon != std::string::npos) name = name.substr(colon + 1);
    // Without a dot find gives npos and the whole name stays. B:THEMOON.CBT is THEMOON.CBT by now
    // and becomes THEMOON.
    name = name.substr(0, name.find('.'));
    name = trimmed(name);
    if (name.empty()) return std::nullopt;
    return name;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::variant<RosterAddition, RosterMistake> rosterAdditionOf(std::string_view typedNumber, std::string_view typedName) {
  const std::optional<std::string> number = studentNumberOf(typedNumber);
  if (!number) return RosterMistake{"A student number is digits only, at most 15 of them."};
  const std::optional<std::u32string> points = codePointsOf(typedName);
  if (!points) return RosterMistake{"The name is not text."};
  std::string text;
  for (const char32_t point : *points) {
    // A line break let through here would start a second line in the roster text given to
    // parseRoster below.
    if (point < 0x20 || point == 0x7F) return RosterMistake{"The name is one line of letters, with no control characters."};
    if (point < 0x80) {
      text += static_cast<char>(point);
    } else if (const auto byte = cp437FromUnicode(point)) {
      text += static_cast<char>(*byte);
    } else {
      std::string letter;
      appendUtf8(letter, point);
      return RosterMistake{"The name cannot hold \"" + letter + "\": the PC has no such letter."};
    }
  }
  try {
    const std::vector<setup::RosterEntry> entries = setup::parseRoster(*number + " " + text);
    return RosterAddition{*number, entries.empty() ? std::string() : entries.front().text};
  } catch (const setup::RosterError& error) {
    // The page has room for one message, so the first mistake is taken; its line number is dropped
    // because just one line was typed.
    std::string message = error.mistakes().empty() ? error.what() : error.mistakes().front();
    if (message.starts_with("line 1: ")) message = message.substr(8);
    message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
    return RosterMistake{message + "."};
  }
}

RosterChange addToRoster(const Classroom& classroom, const RosterAddition& student) {
  const std::vector<CourseRecordFile> files = classroom.recordFiles();
  if (files.empty()) return RosterChange::NoRecordFile;
  const Dos dos = courseDrive(classroom);
  const double number = std::stod(student.number);
  bool added = false;
  // The files are changed one after another with no undo: if one throws, those before it keep the
  // new student. Done means that at least one file was written, AlreadyThere that none needed it.
  for (const CourseRecordFile& file : files) {
    const RecordFileChange change = changeRecordFile(dos, file.name, [&](const RecordFileContents& now) {
      return registerStudent(now, number, student.text);
    });
    added = added || !change.writes.empty();
  }
  return added ? RosterChange::Done : RosterChange::AlreadyThere;
}

RosterChange removeFromRoster(const Classroom& classroom, const std::string& number) {
  const std::vector<CourseRecordFile> files = classroom.recordFiles();
  const Dos dos = courseDrive(classroom);
  const double value = std::stod(number);
  bool removed = false;
  for (const CourseRecordFile& file : files) {
    const RecordFileChange change = changeRecordFile(dos, file.name, [&](const RecordFileContents& now) {
      // The index holds for these contents alone, so the search and the removal both use what
      // changeRecordFile passes in. No writes means the student is not in this file.
      const std::optional<std::size_t> index = findStudent(now, value);
      return index ? removeStudent(now, *index) : std::vector<RecordWrite>{};
    });
    removed = removed || !change.writes.empty();
  }
  return removed ? RosterChange::Done : RosterChange::NotThere;
}

}  // namespace ks::web
