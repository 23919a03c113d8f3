#include "platform/backends/terminal/terminal_signals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace ks {
namespace {

constexpr std::array<int, 3> INTERRUPT_SIGNALS = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 6> FATAL_SIGNALS = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr std::array<int, 6> HELD_SIGNALS = {SIGTSTP, SIGWINCH, SIGCONT, SIGINT, SIGTERM, SIGHUP};

}  // namespace

// A signal handler can reach nothing but static data, so this one pointer is the handlers' way to
// the terminal of the running program; it is set only while a TerminalSignals exists.
struct SignalHandlers {
  static inline std::atomic<TerminalSignals*> active{nullptr};

  static void wake(TerminalSignals& s) noexcept {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(s.wakeWrite_, &byte, 1);
  }

  static void dieBy(int signal) noexcept {
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
  }

  static void onInterrupt(int signal) noexcept {
    TerminalSignals* s = active.load();
    if (!s) return;
    const int saved = errno;
    s->interrupts_ = s->interrupts_ + 1;
    // The program ends at its next wait; asked again (Ctrl-C a third time) it did not get round
    // to it, and ends at once.
    const int patience = signal == SIGINT ? 3 : 2;
    if (s->interrupts_ >= patience) {
      if (s->state_.taken) giveBackTerminals(s->state_);
      dieBy(signal);
    }
    if (s->interrupt_ == 0) s->interrupt_ = signal;
    wake(*s);
    errno = saved;
  }

  static void onResize(int) noexcept {
    TerminalSignals* s = active.load();
    if (!s) return;
    const int saved = errno;
    s->redraw_ = 1;
    wake(*s);
    errno = saved;
  }

  // Ctrl-Z: the terminal goes back to the shell, then the process stops; a continue that came
  // while the terminal was being given back (the shell saw another process of the job stop
  // first) cancels the stop.
  static void onSuspend(int) noexcept {
    TerminalSignals* s = active.load();
    const int saved = errno;
    const sig_atomic_t continuesBefore = s ? s->continues_ : 0;
    if (s && s->state_.taken) {
      giveBackTerminals(s->state_);
      s->suspended_ = 1;
    }
    if (s && s->continues_ != continuesBefore) {
      onContinue(SIGCONT);
    } else {
      dieBy(SIGTSTP);  // stops here until continued
    }
    install(SIGTSTP, onSuspend, SA_RESTART);
    errno = saved;
  }

  // The terminal is taken again only by a process in the foreground; one continued in the
  // background takes it when it next draws, which stops it until it is brought to the front.
  static void onContinue(int) noexcept {
    TerminalSignals* s = active.load();
    if (!s) return;
    const int saved = errno;
    s->continues_ = s->continues_ + 1;
    const bool foreground = ::tcgetpgrp(s->state_.inputFd) == ::getpgrp();
    if (foreground && (s->suspended_ || s->state_.taken)) {
      takeTerminals(s->state_);
      s->suspended_ = 0;
    }
    s->redraw_ = 1;
    wake(*s);
    errno = saved;
  }

  static void onFatal(int signal) noexcept {
    TerminalSignals* s = active.load();
    if (s && s->state_.taken) giveBackTerminals(s->state_);
    dieBy(signal);
  }

  static void atExit() noexcept {
    TerminalSignals* s = active.load();
    if (s && s->state_.taken) giveBackTerminals(s->state_);
  }

  static void install(int signal, void (*handler)(int), int flags, struct sigaction* previous = nullptr) noexcept {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, previous);
  }
};

TerminalSignals::TerminalSignals(TerminalState& state) : state_(state) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe for signals");
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  TerminalSignals* expected = nullptr;
  if (!SignalHandlers::active.compare_exchange_strong(expected, this)) {
    ::close(wakeRead_);
    ::close(wakeWrite_);
    throw std::logic_error("the terminal's signals are taken already");
  }
  static const bool exitHookSet = std::atexit(SignalHandlers::atExit) == 0;
  (void)exitHookSet;
  // No SA_RESTART for these: a wait in poll() must come back to look at them.
  for (const int s : INTERRUPT_SIGNALS) SignalHandlers::install(s, SignalHandlers::onInterrupt, 0, &previous_[s]);
  SignalHandlers::install(SIGWINCH, SignalHandlers::onResize, 0, &previous_[SIGWINCH]);
  SignalHandlers::install(SIGCONT, SignalHandlers::onContinue, 0, &previous_[SIGCONT]);
  SignalHandlers::install(SIGTSTP, SignalHandlers::onSuspend, SA_RESTART, &previous_[SIGTSTP]);
  for (const int s : FATAL_SIGNALS) {
    SignalHandlers::install(s, SignalHandlers::onFatal, SA_RESETHAND | SA_NODEFER, &previous_[s]);
  }
}

TerminalSignals::~TerminalSignals() {
  for (const int s : INTERRUPT_SIGNALS) ::sigaction(s, &previous_[s], nullptr);
  for (const int s : FATAL_SIGNALS) ::sigaction(s, &previous_[s], nullptr);
  for (const int s : {SIGWINCH, SIGCONT, SIGTSTP}) ::sigaction(s, &previous_[s], nullptr);
  SignalHandlers::active.store(nullptr);
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

void TerminalSignals::drainWake() {
  char buffer[64];
  while (::read(wakeRead_, buffer, sizeof buffer) > 0) {
  }
}

void TerminalSignals::interruptBy(int signal) {
  if (interrupt_ == 0) interrupt_ = signal;
}

bool TerminalSignals::takeRedraw() {
  if (!redraw_) return false;
  redraw_ = 0;
  return true;
}

TerminalSignals::Hold::Hold() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : HELD_SIGNALS) sigaddset(&set, s);
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

TerminalSignals::Hold::~Hold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace ks
