#pragma once
// Where an error arose, for the location number each program's error screen shows beside the
// error code: every routine marks itself as the current location for as long as it runs.
#include <exception>

namespace ks {

// When an error escapes, the mark stays, so the general handler still sees where the error came
// from. A handler that catches an error and tries again keeps its mark outside the guarded
// operation, so that a mark left behind inside it is replaced on the next try.
template <class Place>
class LocationMark {
 public:
  LocationMark(Place& current, Place here)
      : current_(current), saved_(current), exceptions_(std::uncaught_exceptions()) {
    current_ = here;
  }
  ~LocationMark() {
    if (std::uncaught_exceptions() == exceptions_) current_ = saved_;
  }
  LocationMark(const LocationMark&) = delete;
  LocationMark& operator=(const LocationMark&) = delete;

 private:
  Place& current_;
  Place saved_;
  int exceptions_;
};

}  // namespace ks
