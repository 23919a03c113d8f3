#pragma once
// The ErrorCode an operation raised, or 0 when it raised none.
#include "platform/error.h"

namespace ks::test {

inline int errorOf(auto&& operation) {
  try {
    operation();
  } catch (const SystemError& error) {
    return error.code();
  }
  return 0;
}

}  // namespace ks::test
