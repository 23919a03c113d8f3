#pragma once
// The first frame of a lesson on the screen as the frame cycle leaves it for the answer line,
// so that one routine of the flow can be run on it alone.
#include <string>
#include <string_view>

#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {

inline Presenter& showFirstFrame(PresenterMachine& m) {
  Presenter& p = m.startedUp();
  p.loader.loadSlot = 1;
  loadFrame(p);
  p.loader.firstLoad = 0;
  p.loader.loadSlot = 2;
  p.loader.showSlot = 1;
  p.cycle.shownType = p.shownSlot().frameType;
  showFrame(p);
  recordPage(p);
  readFieldAttributes(p);
  return p;
}

// The first line of the frame on the screen once the keys have been typed into a new run of the
// lesson, as the frame shows it from the text margin; a run that did not end waiting for a key
// says how it ended instead.
inline std::string frameAfter(std::string_view lesson, std::string_view keys) {
  PresenterMachine m;
  m.prepare(lesson);
  const Ending ending = m.run(keys);
  if (ending.started) return "(started " + ending.started->filename().string() + ")";
  if (!ending.waitingForKey) return "(ended)";
  return m.from(1, 2);
}

// The same keys typed n times.
inline std::string times(int n, std::string_view keys) {
  std::string script;
  for (int i = 0; i < n; ++i) script += keys;
  return script;
}

}  // namespace ks::test
