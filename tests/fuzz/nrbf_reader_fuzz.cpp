// libFuzzer target for the save-file reader: any input must read cleanly or fail with a message;
// what reads must write, read back and write again to the same bytes; and the save record mapping
// must accept or refuse the graph without fault.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"
#include "game/save/save_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace heft;
  std::span<const uint8_t> bytes(data, size);
  nrbf::ReadOptions options;
  options.knownClasses = game::saveRecordClasses();
  nrbf::Graph graph;
  std::string error;
  if (!nrbf::readGraph(bytes, graph, error, options)) {
    if (error.empty()) std::abort();  // a failure must say why
    return 0;
  }
  game::newSave record;
  game::decodeNewSave(graph, record, error);
  game::Save legacy;
  game::decodeLegacySave(graph, legacy, error);

  std::vector<uint8_t> first;
  if (!nrbf::writeGraph(graph, first, error)) return 0;  // e.g. a boxed value where a string belongs
  nrbf::Graph again;
  if (!nrbf::readGraph(first, again, error, options)) std::abort();  // our own output must read
  std::vector<uint8_t> second;
  if (!nrbf::writeGraph(again, second, error) || second != first) std::abort();  // and be stable
  return 0;
}
