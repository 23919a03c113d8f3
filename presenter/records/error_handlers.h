#pragma once
// The presenter's error handlers: which one is in force where and which codes it treats. A
// handler is a try around the guarded operation, with the retry loop of its prompt around that;
// a code it does not treat goes on to generalErrorHandler, the program's outermost catch.
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/error.h"
#include "presenter/core/error_location.h"

namespace ks {

enum class ErrorHandler {
  General,
  ProgramFiles,
  LessonCheck,
  IndexCheck,
  RecordFile,
  Loader,
  Music,
  WriteProtect,
  Exit,
  Chain,
  ChainResume,
};

struct HandlerRow {
  ErrorHandler handler;
  std::string_view inForceWhile;
  bool everyCode;                // treats every code
  std::array<int, 4> codes;      // otherwise these (0 fills the row)
  std::string_view action;
};

inline constexpr std::array<HandlerRow, 11> ERROR_HANDLERS = {{
    {ErrorHandler::ProgramFiles, "reading ks.vid and vars2", false,
     {ERR_FILE_NOT_FOUND, ERR_DISK_NOT_READY, ERR_PATH_ACCESS, ERR_PATH_NOT_FOUND},
     "programFilesPrompt; Esc: run state 0, end; otherwise read again"},
    {ErrorHandler::LessonCheck, "checking that the lesson file exists", false,
     {ERR_FILE_NOT_FOUND, ERR_DISK_NOT_READY, 0, 0},
     "fileNotFoundPrompt (Lesson); Esc: returnToFrontEnd; otherwise check again"},
    {ErrorHandler::IndexCheck, "checking that the index exists", false,
     {ERR_FILE_NOT_FOUND, ERR_DISK_NOT_READY, ERR_PATH_ACCESS, ERR_PATH_NOT_FOUND},
     "fileNotFoundPrompt (Index); Esc: returnToFrontEnd; otherwise check again"},
    {ErrorHandler::RecordFile, "checking that the student record file exists", false,
     {ERR_FILE_NOT_FOUND, ERR_DISK_NOT_READY, ERR_PATH_ACCESS, ERR_PATH_NOT_FOUND},
     "fileNotFoundPrompt (Registration); Esc: give up the record; otherwise check again"},
    {ErrorHandler::Loader, "loading a frame", true, {},
     "Insert the Course Diskette; Enter; read the same record again"},
    {ErrorHandler::Music, "playing a music line", true, {}, "Oops!  Error in the music!; go on"},
    {ErrorHandler::WriteProtect, "writing the student record", false,
     {ERR_WRITE_PROTECTED, ERR_FILE_NOT_FOUND, ERR_DISK_NOT_READY, 0},
     "write-protect message, or programFilesPrompt; Enter; write again"},
    {ErrorHandler::Exit, "starting KSMENU", true, {}, "programFilesPrompt; Esc: end; otherwise start again"},
    {ErrorHandler::Chain, "checking the chain target and writing the chain file", true, {},
     "Cannot Chain to (target); the lesson goes on"},
    {ErrorHandler::ChainResume, "reading and deleting the chain file at start-up", true, {},
     "the lesson starts from its beginning"},
    {ErrorHandler::General, "everywhere else", true, {}, "error screen; end"},
}};

constexpr bool handlerTreats(ErrorHandler handler, int code) {
  for (const HandlerRow& row : ERROR_HANDLERS) {
    if (row.handler != handler) continue;
    return row.everyCode || (code != 0 && std::ranges::find(row.codes, code) != row.codes.end());
  }
  return false;
}

struct ErrorRecovery {
  ErrorHandler handlerInForce = ErrorHandler::General;
  Location location = Location::None;
};

// Installs a handler for the guarded operation in its scope; the general one is back in force
// when the operation is over, however it ends.
class HandlerInForce {
 public:
  HandlerInForce(ErrorRecovery& errors, ErrorHandler handler) : errors_(errors) { errors_.handlerInForce = handler; }
  ~HandlerInForce() { errors_.handlerInForce = ErrorHandler::General; }
  HandlerInForce(const HandlerInForce&) = delete;
  HandlerInForce& operator=(const HandlerInForce&) = delete;

 private:
  ErrorRecovery& errors_;
};

}  // namespace ks
