#pragma once
// A demonstration carried across a course chain: the three fields after the counters.
#include "presenter/chain/chain_file.h"

namespace ks {

struct Presenter;

// The demo under way as the chain file carries it.
ChainDemo demoUnderway(const Presenter& p);
// What the resumed run does about a demo: field 3 "demo" or the demo word "demo" asks for
// playback, "prep" for a preparation, each going on through resumeDemo after the entries the
// file says were played or recorded; anything else leaves both off.
void resumeChainedDemo(Presenter& p, const ChainRecord& record);

}  // namespace ks
