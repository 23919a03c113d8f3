/*
 * Finds out what a terminal can draw and turns the findings, together with names from the
 * environment, into the way graphic screens are sent. askTerminal writes its questions in one go,
 * readCapabilityAnswers gathers the raw bytes, and parseCapabilityAnswers searches them for one
 * answer after another, so the order they arrived in does not matter. What it finds feeds
 * drawsLegacySymbols and imageProtocolFor, while utf8Locale and eraseOf work from names alone. No
 * state is kept here between calls.
 */
#include "platform/backends/terminal/terminal_capabilities.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/backends/terminal/terminal_session.h"

namespace ks {
namespace {

constexpr int SIXEL_ATTRIBUTE = 4;
// kitty's query (image 31, one RGB pixel, only asked about: a=q), the name and version, the
// window's and a cell's size in pixels (which xterm does not tell by default), the largest sixel
// image (which it does), then the device attributes.
constexpr std::string_view ASK = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[>0q\x1b[14t\x1b[16t\x1b[?2;1;0S\x1b[c";
// The answer repeats the image number of the question in ASK, so the two must change together.
constexpr std::string_view KITTY_OK = "\x1b_Gi=31;OK";
constexpr std::string_view VERSION_OPENING = "\x1bP>|";
// Who speaks iTerm2's inline images, by the name the terminal gives (XTVERSION or TERM_PROGRAM).
constexpr std::string_view ITERM_SPEAKERS[] = {"iTerm2", "iTerm.app", "WezTerm", "mintty"};

// A case-sensitive match on the beginning, so a version such as "WezTerm 20240203" matches
// "WezTerm".
bool startsWithAny(std::string_view text, std::span<const std::string_view> names) {
  for (const std::string_view name : names)
    if (!name.empty() && text.substr(0, name.size()) == name) return true;
  return false;
}
// Who draws the legacy computing block's sextants and wedges itself: by the name the terminal
// gives (XTVERSION), TERM or TERM_PROGRAM.
constexpr std::string_view LEGACY_SYMBOL_VERSIONS[] = {"kitty", "foot", "WezTerm", "ghostty"};
constexpr std::string_view LEGACY_SYMBOL_TERMS[] = {"xterm-kitty", "foot", "wezterm", "xterm-ghostty"};
constexpr std::string_view LEGACY_SYMBOL_PROGRAMS[] = {"WezTerm", "ghostty"};

// Compares the part after the dot in lower case and without hyphens: "en_GB.UTF-8" becomes "utf8",
// and a modifier such as "@euro" behind it does no harm. A name without a dot leaves nothing to
// compare and gives false.
bool utf8Name(std::string_view locale) {
  std::string folded;
  for (const char c : locale.substr(locale.find('.') == std::string_view::npos ? locale.size() : locale.find('.') + 1))
    if (c != '-') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return folded.substr(0, 4) == "utf8";
}
// The terminals (by the part of TERM before the first '-') whose erase takes the pen's background.
constexpr std::string_view BACKGROUND_ERASE_FAMILIES[] = {"xterm", "tmux", "rxvt", "linux"};

// Needs exactly two numbers above zero. With heightFirst, the answer ESC [ 4 ; 600 ; 800 t becomes
// 800 wide and 600 high.
std::optional<PixelSize> sizeIn(const std::optional<std::vector<int>>& numbers, bool heightFirst) {
  if (!numbers || numbers->size() != 2 || (*numbers)[0] <= 0 || (*numbers)[1] <= 0) return std::nullopt;
  return heightFirst ? PixelSize{(*numbers)[1], (*numbers)[0]} : PixelSize{(*numbers)[0], (*numbers)[1]};
}

// The numbers of the first CSI sequence that starts with `opening` and ends in `final`.
std::optional<std::vector<int>> parameters(std::string_view answers, std::string_view opening, char final) {
  // One opening can begin several kinds of answer: ESC [ ? starts both the sixel size, ending in
  // S, and the device attributes, ending in c. A sequence with the wrong final character is passed
  // over and the search goes on behind its start.
  for (std::size_t start = answers.find(opening); start != std::string_view::npos;
       start = answers.find(opening, start + 1)) {
    // The list starts with a zero to add digits to, so a parameter left empty reads as 0.
    std::vector<int> numbers{0};
    for (std::size_t i = start + opening.size(); i < answers.size(); ++i) {
      const char c = answers[i];
      if (c >= '0' && c <= '9') {
        // Further digits are dropped once the number has reached 100000, which keeps it below
        // 1000000 and the int from overflowing.
        if (numbers.back() < 100000) numbers.back() = numbers.back() * 10 + (c - '0');
      } else if (c == ';') {
        numbers.push_back(0);
      } else {
        if (c == final) return numbers;
        break;
      }
    }
  }
  // A sequence still cut off at the end of the text also ends up here, which is how
  // answersComplete knows to wait for more.
  return std::nullopt;
}

}  // namespace

bool answersComplete(std::string_view answers) { return parameters(answers, "\x1b[?", 'c').has_value(); }

TerminalCapabilities parseCapabilityAnswers(std::string_view answers) {
  TerminalCapabilities found;
  if (const auto attributes = parameters(answers, "\x1b[?", 'c')) {
    // The first number names the terminal's class and is no attribute, so the search starts at the
    // second: ? 62 ; 4 ; 22 c has sixel, ? 4 c has not.
    for (std::size_t i = 1; i < attributes->size(); ++i)
      if ((*attributes)[i] == SIXEL_ATTRIBUTE) found.sixel = true;
  }
  found.windowPixels = sizeIn(parameters(answers, "\x1b[4;", 't'), true);
  // This answer gives the width first, unlike the two ending in t. The 0 in the opening means
  // success, so a refusal does not match.
  if (!found.windowPixels) found.windowPixels = sizeIn(parameters(answers, "\x1b[?2;0;", 'S'), false);
  found.cellPixels = sizeIn(parameters(answers, "\x1b[6;", 't'), true);
  found.kitty = answers.find(KITTY_OK) != std::string_view::npos;
  if (const std::size_t start = answers.find(VERSION_OPENING); start != std::string_view::npos) {
    const std::size_t from = start + VERSION_OPENING.size();
    const std::size_t end = answers.find("\x1b\\", from);
    // A version whose terminator has not arrived is left empty rather than taken in part.
    if (end != std::string_view::npos) {
      for (const char c : answers.substr(from, end - from))
        if (c >= ' ' && c <= '~' && found.version.size() < 80) found.version += c;
    }
  }
  return found;
}

bool utf8Locale(std::string_view lcAll, std::string_view lcCtype, std::string_view lang) {
  // The first name that is not empty decides even when it says no: LC_ALL "C" gives false whatever
  // LANG holds.
  for (const std::string_view locale : {lcAll, lcCtype, lang})
    if (!locale.empty()) return utf8Name(locale);
  return false;
}

bool drawsLegacySymbols(const TerminalCapabilities& capabilities, const TerminalNames& names) {
  if (names.kittyWindow || startsWithAny(names.termProgram, LEGACY_SYMBOL_PROGRAMS)) return true;
  if (!names.insideTmux && startsWithAny(capabilities.version, LEGACY_SYMBOL_VERSIONS)) return true;
  return startsWithAny(names.term, LEGACY_SYMBOL_TERMS);
}

ImageProtocol imageProtocolFor(TerminalGraphics setting, const TerminalCapabilities& capabilities,
                               const TerminalNames& names) {
  const ImageProtocol cells =
      names.utf8 && names.term != "linux" ? ImageProtocol::Symbols : ImageProtocol::None;
  // A protocol named in the setting is returned without regard to what the terminal answered; only
  // Auto goes on to the tests below.
  switch (setting) {
    case TerminalGraphics::Blocks: return ImageProtocol::None;
    case TerminalGraphics::Symbols: return cells;
    case TerminalGraphics::Sixel: return ImageProtocol::Sixel;
    case TerminalGraphics::Kitty: return ImageProtocol::Kitty;
    case TerminalGraphics::Iterm: return ImageProtocol::Iterm;
    case TerminalGraphics::Auto: break;
  }
  if (names.insideTmux) {
    if (names.tmuxPassesThrough && names.kittyWindow) return ImageProtocol::Kitty;
    return capabilities.sixel ? ImageProtocol::Sixel : cells;
  }
  if (capabilities.kitty) return ImageProtocol::Kitty;
  // Reached only outside tmux. A name on the list wins over a sixel attribute, but not over an OK
  // to kitty's question.
  const std::string_view said[] = {capabilities.version, names.termProgram, names.lcTerminal};
  for (const std::string_view name : said)
    if (startsWithAny(name, ITERM_SPEAKERS)) return ImageProtocol::Iterm;
  return capabilities.sixel ? ImageProtocol::Sixel : cells;
}

bool tmuxAllowsPassthrough() {
  FILE* answer = ::popen("tmux show-options -Apqv allow-passthrough 2>/dev/null", "r");
  if (!answer) return false;
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, answer) != nullptr;
  ::pclose(answer);
  // fgets keeps the line's newline, so only the beginning is compared. A tmux that is missing or
  // fails prints nothing here, which counts as no.
  const std::string_view value = read ? std::string_view(line) : std::string_view();
  return value.substr(0, 2) == "on" || value.substr(0, 3) == "all";
}

std::string readCapabilityAnswers(int inputFd, std::chrono::milliseconds timeout) {
  std::string answers;
  // Fixed once before the loop, so answers that trickle in cannot stretch the wait beyond the
  // timeout.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!answersComplete(answers) && answers.size() < 4096) {
    // Rounded up, so that a last fraction of a millisecond still waits instead of becoming a poll
    // of zero.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd in{inputFd, POLLIN, 0};
    if (::poll(&in, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(inputFd, buffer, sizeof buffer);
    if (n <= 0) break;
    // An answer may be split over several reads; the loop tests the joined text each time.
    answers.append(buffer, static_cast<std::size_t>(n));
  }
  return answers;
}

Erase eraseOf(std::string_view term, bool insideTmux) {
  if (insideTmux) return Erase::BackgroundColour;
  // Without a hyphen the whole name is taken: "xterm-256color" gives "xterm", "linux" stays as it
  // is.
  const std::string_view name = term.substr(0, term.find('-'));
  for (const std::string_view family : BACKGROUND_ERASE_FAMILIES)
    if (name == family) return Erase::BackgroundColour;
  if (name == "screen" && term.find("bce") != std::string_view::npos) return Erase::BackgroundColour;
  return Erase::DefaultColours;
}

TerminalCapabilities askTerminal(TerminalSession& session, bool linuxConsole, std::chrono::milliseconds timeout) {
  // The cut drops only the questions before ESC [ 14 t. The device attributes stay last, and their
  // answer is what ends the reading early.
  session.write(linuxConsole ? ASK.substr(ASK.find("\x1b[14t")) : ASK);
  return parseCapabilityAnswers(readCapabilityAnswers(session.inputFd(), timeout));
}

}  // namespace ks
