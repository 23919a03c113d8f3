#pragma once
// A student's program: KSMENU started in the student's machine folder with the displays in the
// window (this server is their monitor), no terminal (standard input /dev/null, a session of
// its own), its output appended to the machine's log. KSMENU hands over to KSPLAY and the
// instructor's programs in its place, so the process stays the same until the student's
// programs end for good.
//
// Confined (the usual way), the programs run in a bubblewrap sandbox of their own: they see
// the machine folder, the course (read-only but for the paths named writable), the program
// files and the system's libraries and nothing else; no network, processes and users of their
// own, no capabilities, and the limits of the classroom on memory, processor time, processes
// and open files.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shared/classroom_config.h"

namespace ks::web {

inline constexpr std::string_view SESSION_LOG = "ks-web.log";
inline constexpr std::string_view FRONT_END = "A/KSMENU.EXE";

// What the programs of one machine see and may change.
struct Confinement {
  bool sandboxed = true;
  std::filesystem::path course;                  // seen read-only, but for:
  std::vector<std::filesystem::path> writable;   // files or folders at or under the course
  ProgramLimits limits;
  // The programs' files, seen read-only where they are: those of the classroom's own machine
  // folders, never what a student's machine folder (which its programs write) leads to.
  std::vector<std::filesystem::path> programs;
};

struct StartedProgram {
  pid_t pid = -1;
  int pidFd = -1;  // readable once the process has ended
};

// How the programs ended, as the process ks-web started tells it.
struct ProgramEnd {
  int status = 0;           // the exit status as the shell gives it (128 + signal for a signal)
  int signal = 0;           // the signal that ended the program, 0 when it exited
  double cpuSeconds = 0;    // processor time of all its processes
  long peakKilobytes = 0;   // the largest resident memory one of them had
};

// Finds bwrap on the PATH and makes one trivial sandbox with it; nothing when that worked, else
// what went wrong, to be said at start. Called once, before any program starts.
std::optional<std::string> prepareSandbox();

// Throws std::system_error when the program cannot be started.
StartedProgram startFrontEnd(const std::filesystem::path& home, const Confinement& confinement);
// Collects an ended process.
ProgramEnd reap(pid_t pid, bool sandboxed);
// Whether the end came from the limits: the processor time used up, or a failure at close to
// the memory limit (a program refused memory fails in its own way).
bool pastLimits(const ProgramEnd& end, const ProgramLimits& limits);
// Signals the programs: the process group they run in (inside the sandbox, its own session).
void signalProgram(pid_t pid, int signal);

}  // namespace ks::web
