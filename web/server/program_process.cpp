#include "web/server/program_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

extern char** environ;

namespace ks::web {
namespace {

[[noreturn]] void failed(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// The server's environment for the program, but for what names a machine, a screen or a
// monitor: those are the student's. A program that cannot reach this server never starts a
// desktop monitor of its own on the server's computer.
std::vector<std::string> environmentFor(const std::filesystem::path& home) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text = *entry;
    if (text.starts_with("KESTRUNE_") || text.starts_with("TERM=") || text.starts_with("DISPLAY=") ||
        text.starts_with("WAYLAND_DISPLAY="))
      continue;
    environment.emplace_back(text);
  }
  environment.push_back("KESTRUNE_HOME=" + home.string());
  environment.push_back("KESTRUNE_SCREEN=window");
  environment.push_back("KESTRUNE_MONITOR=/bin/false");
  return environment;
}

}  // namespace

StartedProgram startFrontEnd(const std::filesystem::path& home) {
  // Everything the child needs is made before the fork: after it only system calls are made.
  const std::string program = (home / FRONT_END).string();
  const std::string log = (home / SESSION_LOG).string();
  const std::string folder = home.string();
  const std::vector<std::string> environment = environmentFor(home);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>("KSMENU.EXE"), nullptr};

  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (logFd < 0) failed("cannot open the session's log");
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(logFd);
    failed("cannot start KSMENU");
  }
  if (pid == 0) {
    ::setsid();
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(logFd, STDOUT_FILENO) < 0 ||
        ::dup2(logFd, STDERR_FILENO) < 0 || ::chdir(folder.c_str()) != 0)
      ::_exit(127);
    ::close_range(3, ~0u, 0);
    ::execve(program.c_str(), argv, envp.data());
    ::_exit(127);
  }
  ::close(logFd);
  const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidFd < 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    failed("cannot watch KSMENU");
  }
  return {pid, pidFd};
}

int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

void signalProgram(pid_t pid, int signal) {
  if (pid > 0) ::kill(-pid, signal);
}

}  // namespace ks::web
