#pragma once
// A lesson's two files as the presenter reads them, for the check: the index's labels and the
// frames with their lines, each with the record (and so the source line) it came from.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lesson/frame.h"

namespace ks {

constexpr int MAX_FRAME_LINES = FRAME_LINES;

struct ReadLabel {
  std::string text;  // normalised as the presenter compares labels
  long record = 0;
  int entry = 0;     // from 1, in index order
};

struct ReadLine {
  std::string text;  // up to the terminator, padding kept where there is none
  long record = 0;   // 0: no record filled the line
};

struct ReadFrame {
  int type = 0;      // 1 question, 2 true/false, 3 matching, 4 text
  long record = 0;   // the header's record
  std::array<ReadLine, MAX_FRAME_LINES + 1> lines{};  // lines[1] to lines[150]
};

struct ReadLesson {
  int width = 80;                 // the record length the presenter uses
  int labelFieldLength = 14;
  std::vector<ReadLabel> labels;  // as far as the presenter reads them (up to "end")
  std::vector<ReadLabel> unread;  // the entries after "end", which the presenter never reads
  std::vector<ReadFrame> frames;  // in file order
  std::optional<std::string> recordFileName;  // record 1 is a registration record
  // Where the presenter would stop with "contains unusable information" (-1: at the index),
  // and why.
  long unusableRecord = 0;
  std::string unusableReason;
};

ReadLesson readLessonFiles(std::span<const std::uint8_t> lesson, std::span<const std::uint8_t> index);

// A target as the presenter compares it: every blank removed, A-Z folded, a leading "!" dropped.
std::string normalisedTarget(std::string_view target);

}  // namespace ks
