/*
 * Gets keys from the terminal and keeps the screen up to date while the program waits for them.
 * Bytes go from the descriptor into the decoder, and keys are taken out of it one at a time, so
 * keys that arrived together are handed out over several calls. The waiting loops look for an
 * interrupt, a key and the deadline, in that order, before they present the screen and sleep. A
 * signal only ends the sleep; the next interrupt check turns it into an exception.
 */
#include "platform/backends/terminal/terminal_keyboard.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/program_end.h"

namespace ks {
namespace {

// A program that reads the keyboard without waiting, again and again, would keep a core busy;
// a poll that finds nothing right after another that found nothing waits a little for a key
// instead (a key still comes through at once).
constexpr std::chrono::milliseconds BACK_TO_BACK{2};
constexpr int IDLE_POLL_WAIT_MS = 10;

int millisecondsUntil(std::chrono::steady_clock::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
  // Rounding up keeps a last fraction of a millisecond from becoming a wait of 0, and a time gone
  // by must give 0 because poll() takes a negative value as no limit.
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

void TerminalKeyboard::checkInterrupt() {
  if (session_.signals().interruptSignal() != 0) throw ProgramInterrupted{};
}

std::optional<std::string> TerminalKeyboard::poll() {
  checkInterrupt();
  display_.presentIfChanged();
  const auto now = std::chrono::steady_clock::now();
  const bool backToBack = now - lastEmptyPoll_ < BACK_TO_BACK;
  readInput(backToBack ? IDLE_POLL_WAIT_MS : 0);
  auto key = nextKey();
  // Taken after the read, so that the idle wait itself does not count towards the gap between two
  // polls. A key resets it, and the next poll does not wait.
  lastEmptyPoll_ = key ? SteadyTime{} : std::chrono::steady_clock::now();
  return key;
}

std::optional<std::string> TerminalKeyboard::wait(std::optional<std::chrono::milliseconds> timeout) {
  const auto start = std::chrono::steady_clock::now();
  std::optional<SteadyTime> deadline;
  if (timeout) deadline = start + *timeout;
  // Keys already typed are returned without drawing the screen first.
  readInput(0);
  for (;;) {
    checkInterrupt();
    if (auto key = nextKey()) return key;
    // Looked at after the keys, so a key that is already in wins over a deadline that has passed.
    // A sequence still under way holds the return back until it is complete or timed out.
    if (deadline && std::chrono::steady_clock::now() >= *deadline && !decoder_.waitingForMore()) return std::nullopt;
    display_.present();
    int waitMs = deadline ? millisecondsUntil(*deadline) : -1;
    // The shorter wait counts, but -1 means no limit and must not go into min(): with no deadline
    // the sequence's own time is used.
    if (decoder_.waitingForMore()) waitMs = waitMs < 0 ? escapeWaitMs() : std::min(waitMs, escapeWaitMs());
    readInput(waitMs);
  }
}

std::optional<std::string> TerminalKeyboard::waitWith(InputLine& line,
                                                      std::optional<std::chrono::milliseconds> timeout) {
  // A line without a descriptor is looked at this often instead.
  constexpr int LINE_LOOK_MS = 20;
  std::optional<SteadyTime> deadline;
  if (timeout) deadline = std::chrono::steady_clock::now() + *timeout;
  readInput(0);
  for (;;) {
    checkInterrupt();
    if (auto key = nextKey()) return key;
    // The result is empty both for input on the line and for a timeout, so the caller has to look
    // at the line to tell them apart.
    if (line.inputWaiting()) return std::nullopt;
    if (deadline && std::chrono::steady_clock::now() >= *deadline && !decoder_.waitingForMore()) return std::nullopt;
    display_.present();
    int waitMs = deadline ? millisecondsUntil(*deadline) : -1;
    if (decoder_.waitingForMore()) waitMs = waitMs < 0 ? escapeWaitMs() : std::min(waitMs, escapeWaitMs());
    const int lineFd = line.waitDescriptor();
    if (lineFd < 0) waitMs = waitMs < 0 ? LINE_LOOK_MS : std::min(waitMs, LINE_LOOK_MS);
    readInput(waitMs, lineFd);
  }
}

// Typed input can sit in two places, the system's queue and the decoder, and both have to be
// emptied.
void TerminalKeyboard::flush() {
  ::tcflush(session_.inputFd(), TCIFLUSH);
  decoder_.clear();
}

std::optional<std::string> TerminalKeyboard::takeTypedAhead() {
  checkInterrupt();
  readInput(0);
  for (;;) {
    if (auto key = nextKey()) return key;
    if (!decoder_.waitingForMore()) return std::nullopt;
    readInput(escapeWaitMs());
    checkInterrupt();
  }
}

std::optional<std::string> TerminalKeyboard::nextKey() {
  // This has to come before next(), so that an Esc whose time is up can come out as a key in the
  // same call.
  if (decoder_.waitingForMore() && escapeWaitMs() == 0) decoder_.timeOut();
  auto key = decoder_.next();
  if (key && *key == std::string(1, INTERRUPT_KEY)) {
    // Recorded as SIGINT, so the interrupt key ends the program in the same way as the signal
    // does.
    session_.signals().interruptBy(SIGINT);
    checkInterrupt();
  }
  return key;
}

int TerminalKeyboard::escapeWaitMs() const { return millisecondsUntil(escapeSince_ + ESCAPE_TIMEOUT); }

void TerminalKeyboard::readInput(int timeoutMs, int alsoFd) {
  pollfd fds[3] = {{session_.inputFd(), POLLIN, 0}, {session_.signals().wakeFd(), POLLIN, 0}, {alsoFd, POLLIN, 0}};
  // The extra descriptor is last so that a count of 2 leaves it out. Its input only ends the sleep
  // and is not read here.
  const int ready = ::poll(fds, alsoFd >= 0 ? 3 : 2, timeoutMs);
  if (ready <= 0) return;  // nothing, or a signal: the caller looks again
  // Left undrained, the pipe would end every later sleep at once.
  if (fds[1].revents) session_.signals().drainWake();
  // A hang-up or an error goes on to read() too, whose result then shows that the terminal has
  // gone.
  if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return;
  char buffer[512];
  const ssize_t n = ::read(session_.inputFd(), buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // The terminal has gone (hung up, or the input ended): nobody is left to answer.
    session_.signals().interruptBy(SIGHUP);
    return;
  }
  const bool wasWaiting = decoder_.waitingForMore();
  decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  // The time runs from the read that left a sequence unfinished; later bytes that still leave it
  // unfinished do not start it again.
  if (decoder_.waitingForMore() && !wasWaiting) escapeSince_ = std::chrono::steady_clock::now();
}

}  // namespace ks
