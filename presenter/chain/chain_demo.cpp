#include "presenter/chain/chain_demo.h"

#include "presenter/core/presenter.h"

namespace ks {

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
  if (!playing && !preparing) return;
  p.demo.demoFileName = demo.fileName;
  p.demo.demoEntryCount = demo.entryCount;
  // Playback and preparation go on through the demo's own resume, which is not written yet: the
  // lesson goes on without a demo until then.
}

}  // namespace ks
