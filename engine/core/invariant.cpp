/*
 * Reports the broken invariant and ends the process, flushing first because abort need not flush
 * open streams.
 */
#include "engine/core/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace heft::detail {

void invariantFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "invariant failed: %s (%s) at %s:%d\n", message, condition, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace heft::detail
