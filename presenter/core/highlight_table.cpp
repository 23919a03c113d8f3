/*
 * Turns a highlight code into a colour pair in three steps: the code picks a look from a table,
 * the look is applied to the text colours, and the result is capped. The presenter overload only
 * gathers the colours in force and hands them to the other.
 */
#include <algorithm>
#include <array>

#include "presenter/core/presenter.h"

namespace ks {
namespace {

constexpr int MAX_FOREGROUND = 31;
constexpr int MAX_BACKGROUND = 15;
constexpr int BLINK = 16;
constexpr int BRIGHT_BLINK = 24;

enum class Look { Bright, Reverse, Blink, BrightBlink, Normal, Invisible };

struct Highlight {
  char code;
  Look look;
};

constexpr std::array<Highlight, 7> HIGHLIGHTS = {{
    {'1', Look::Bright},
    {' ', Look::Bright},
    {'2', Look::Reverse},
    {'3', Look::Blink},
    {'4', Look::BrightBlink},
    {'5', Look::Normal},
    {'0', Look::Invisible},
}};

// With text 7 on 1, Reverse gives 1 on 7, Blink 23 on 1 and BrightBlink 31 on 1.
Colours colours(const TextColours& text, Look look) {
  const int foreground = text.foreground;
  const int background = text.background;
  switch (look) {
    case Look::Bright: return {text.brightForeground, background};
    // Reverse video of a colour that is already bright would blink: such text stays normal.
    case Look::Reverse: return foreground < 8 ? Colours{background, foreground} : Colours{foreground, background};
    case Look::Blink: return {foreground + BLINK, background};
    case Look::BrightBlink: return {foreground + BRIGHT_BLINK, background};
    case Look::Invisible: return {background, background};
    case Look::Normal: break;
  }
  return {foreground, background};
}

}  // namespace

Colours highlightColours(const TextColours& text, char code) {
  const auto found = std::ranges::find(HIGHLIGHTS, code, &Highlight::code);
  const Look look = found == HIGHLIGHTS.end() ? Look::Normal : found->look;
  const Colours chosen = colours(text, look);
  // Code "5" returns the text colours uncapped; an unknown code is Normal too, but goes through
  // the caps below.
  if (found != HIGHLIGHTS.end() && look == Look::Normal) return chosen;
  // Blinking can pass the limit: 15 + 24 = 39 becomes 31.
  return {std::min(chosen.foreground, MAX_FOREGROUND), std::min(chosen.background, MAX_BACKGROUND)};
}

Colours highlightColours(const Presenter& p, char code) {
  return highlightColours(TextColours{p.handover.foregroundColour, p.handover.backgroundColour, p.screen.brightForeground}, code);
}

}  // namespace ks
