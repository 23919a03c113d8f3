#pragma once
// The clock as demos read it: whole seconds since midnight, from the time of day "hh:mm:ss".

namespace ks {

struct Presenter;

long demoSecondsNow(Presenter& p);

}  // namespace ks
