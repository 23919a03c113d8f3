#pragma once
// A student's program: KSMENU started in the student's machine folder with the displays in the
// window (this server is their monitor), no terminal (standard input /dev/null, a session of
// its own), its output appended to the machine's log. KSMENU hands over to KSPLAY and the
// instructor's programs in its place, so the process stays the same until the student's
// programs end for good.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace ks::web {

inline constexpr std::string_view SESSION_LOG = "ks-web.log";
inline constexpr std::string_view FRONT_END = "A/KSMENU.EXE";

struct StartedProgram {
  pid_t pid = -1;
  int pidFd = -1;  // readable once the process has ended
};

// Throws std::system_error when the program cannot be started.
StartedProgram startFrontEnd(const std::filesystem::path& home);
// Collects an ended process; its exit status as the shell gives it.
int reap(pid_t pid);
// Signals the process's group (the session it leads).
void signalProgram(pid_t pid, int signal);

}  // namespace ks::web
