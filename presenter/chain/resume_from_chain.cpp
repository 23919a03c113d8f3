#include <optional>
#include <string>

#include "platform/error.h"
#include "presenter/chain/chain_demo.h"
#include "presenter/chain/chain_file.h"
#include "presenter/chain/chain_state.h"
#include "presenter/core/presenter.h"

namespace ks {
namespace {

// The chain file, once it is read whole and gone from the disk; none when there is no chain to
// resume. A file that cannot be read whole, or cannot be deleted, changes nothing in the run and
// stays as it is: taking half of it, or taking it again at every later start, would mix stale
// numbers into new runs.
std::optional<ChainRecord> takeChainFile(Presenter& p, long& resumePoint) {
  const std::string name = chainFileDrive(p) + std::string(CHAIN_FILE);
  HandlerInForce resumeHandler(p.errors, ErrorHandler::ChainResume);
  try {
    // Most starts have no chain file: it is looked for, not opened and missed, since an error
    // raised and caught costs a good part of the presenter's start.
    if (!p.pc.dos.exists(name)) return std::nullopt;
    std::optional<ChainRecord> record = readChainRecord(p.pc.dos.openInput(name));
    if (!record) return std::nullopt;
    const std::optional<long> point = chainResumePoint(*record);
    if (!point) return std::nullopt;
    p.pc.dos.remove(name);
    resumePoint = *point;
    return record;
  } catch (const SystemError&) {
    return std::nullopt;  // a drive not ready, a file gone meanwhile or unreadable: start afresh
  }
}

}  // namespace

void resumeFromChain(Presenter& p) {
  LocationMark here(p.errors.location, Location::ChainResume);
  long resumePoint = 0;
  const std::optional<ChainRecord> record = takeChainFile(p, resumePoint);
  if (!record) return;
  p.stats.counters = record->counters;
  // The frame cycle loads the frame after this record: the one loaded last before the chain.
  p.loader.recordPointer = resumePoint;
  resumeChainedDemo(p, *record);
}

}  // namespace ks
