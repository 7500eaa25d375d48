#pragma once
// Writing a Graph as MS-NRBF the way the standard .NET writer does with full member types: the
// header, the root first and then every referenced object in the order it was first referenced;
// a BinaryLibrary just before the first record that needs it; the first instance of a class with
// its metadata and later ones as ClassWithId; strings inline on first use; single-dimensional
// arrays of primitives, objects and strings in their compact records, every other array as
// BinaryArray; runs of null elements folded; ids handed out in first-encounter order, with Mono's
// habit of using up one id on each reference back to an earlier object (other than the one just
// referred to) so that the bytes match Mono's BinaryFormatter exactly.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/nrbf_graph.h"

namespace heft::nrbf {

/// Appends the stream for `graph` to `out`. False with `error` if the graph is inconsistent
/// (no root, a dangling reference, a value that does not match its declared type).
bool writeGraph(const Graph& graph, std::vector<uint8_t>& out, std::string& error);

}  // namespace heft::nrbf
