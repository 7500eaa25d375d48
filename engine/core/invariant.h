#pragma once
// Two tiers of errors. At a boundary (a file, scene data, the platform, a caller's argument) the
// code checks, logs and returns, in every build. What the code itself guarantees (a live Ref where
// one is dereferenced, a child index below the count, the tick lists naming their behaviours, an
// encoder fed a graph it built) is an invariant: HEFT_ASSERT states it, and a debug build (the
// sanitizer build of the tests among them) stops at once with the place and the reason when it
// does not hold. Release builds (NDEBUG) compile the check out: the condition is not evaluated.

namespace heft::detail {
/// Prints "invariant failed: <message> (<condition>) at <file>:<line>" to stderr and aborts.
[[noreturn]] void invariantFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace heft::detail

#ifdef NDEBUG
/// Checks an invariant in debug builds; compiled out (not evaluated) in release builds.
#define HEFT_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
/// Checks an invariant in debug builds; compiled out (not evaluated) in release builds.
#define HEFT_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::heft::detail::invariantFailed(#condition, message, __FILE__, __LINE__))
#endif

/// True in builds where HEFT_ASSERT checks (tests of the invariants themselves ask).
namespace heft {
#ifdef NDEBUG
inline constexpr bool kInvariantsChecked = false;
#else
inline constexpr bool kInvariantsChecked = true;
#endif
}  // namespace heft
