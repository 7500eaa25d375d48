#pragma once
// Reading an MS-NRBF stream into a Graph. Accepts every record a serialized object graph can hold
// (class records with and without member types, system classes, metadata reuse, libraries anywhere,
// strings, references in either direction, the null forms, every array record and shape, boxed
// primitives). Hostile input fails with a message: lengths are checked against the bytes left
// before anything is allocated, every id must resolve, and nesting and element counts are bounded.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/io/nrbf_graph.h"

namespace heft::nrbf {

/// Bounds that keep a hostile stream from costing more than a small multiple of its size.
struct ReadLimits {
  /// Most member and element slots in the whole graph (runs of nulls cost one slot each).
  size_t maxValues = size_t(1) << 20;
  /// Deepest nesting of records written inline inside other records.
  int maxDepth = 64;
};

/// What the reader needs besides the bytes.
struct ReadOptions {
  ReadLimits limits;
  /// Classes whose member types are known in advance: a class record written without member types
  /// (ClassWithMembers, SystemClassWithMembers) takes its types from the class of the same name.
  std::span<const ClassInfo> knownClasses;
};

/// Reads one graph (header to MessageEnd). False with `error` (naming the offset) on any fault;
/// `out` is then unspecified.
bool readGraph(std::span<const uint8_t> bytes, Graph& out, std::string& error, const ReadOptions& options = {});

}  // namespace heft::nrbf
