#pragma once
// A benchmark that links heft_bench_counting_allocator counts every operator new: the difference
// of allocationCount() around a frame is what that frame allocated.

namespace heft::bench {

/// Allocations made so far by operator new in this process.
long allocationCount();

}  // namespace heft::bench
