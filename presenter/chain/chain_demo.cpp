#include "presenter/chain/chain_demo.h"

#include <algorithm>

#include "platform/ascii_case.h"
#include "presenter/core/presenter.h"

namespace ks {
namespace {

constexpr std::string_view DEMO_EXTENSION = ".DMO";

// The chain file comes from any course program: only a demo file is ever opened as one, so that
// a preparation never appends its entries to another file of the machine.
bool isDemoFileName(std::string_view name) {
  if (name.size() < DEMO_EXTENSION.size()) return false;
  const std::string_view tail = name.substr(name.size() - DEMO_EXTENSION.size());
  return std::equal(tail.begin(), tail.end(), DEMO_EXTENSION.begin(),
                    [](char a, char b) { return asciiUpper(a) == b; });
}

}  // namespace

ChainDemo demoUnderway(const Presenter& p) {
  ChainDemo demo;
  if (p.demo.demoPlaying) demo.word = CHAIN_DEMO_PLAYING;
  if (p.demo.demoPreparing) demo.word = CHAIN_DEMO_PREPARING;
  demo.fileName = p.demo.demoFileName;
  demo.entryCount = p.demo.demoEntryCount;
  return demo;
}

void resumeChainedDemo(Presenter& p, const ChainRecord& record) {
  const ChainDemo demo = record.demo.value_or(ChainDemo{});
  const bool playing = record.frame == CHAIN_FRAME_DEMO || demo.word == CHAIN_DEMO_PLAYING;
  const bool preparing = !playing && demo.word == CHAIN_DEMO_PREPARING;
  if (preparing && !isDemoFileName(demo.fileName)) return;
  if (!playing && !preparing) return;
  DemoState& state = p.demo;
  state.demoPlaying = playing;
  state.demoPreparing = preparing;
  state.demoFileName = demo.fileName;
  state.demoEntryCount = demo.entryCount;
  if (demo.fileName.size() > 1 && demo.fileName[1] == ':') state.demoDrive = std::string(1, demo.fileName[0]);
  resumeDemo(p);
}

}  // namespace ks
