// Every registered component is placed by a shipped scene or template, or listed as contract-only
// (game/contract_only.h); the list names only registered components that nothing places.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/register_types.h"
#include "engine/assets/asset_paths.h"
#include "engine/core/type_info.h"
#include "game/contract_only.h"

namespace heft::app {
namespace {
namespace fs = std::filesystem;

// The component types that the shipped scenes and templates place ("type": "Name").
std::set<std::string> placedTypes() {
  std::set<std::string> placed;
  const std::string key = "\"type\": \"";
  for (const auto& entry : fs::recursive_directory_iterator(assets::path(""))) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + 1)) {
      const size_t from = at + key.size(), to = s.find('"', from);
      if (to != std::string::npos) placed.insert(s.substr(from, to - from));
    }
  }
  return placed;
}

TEST(ContractOnly, EveryRegisteredComponentIsPlacedOrListed) {
  registerAllTypes();
  const auto& registry = TypeRegistry::instance();
  const std::set<std::string> placed = placedTypes();
  ASSERT_TRUE(placed.count("gameStateManager")) << "the shipped game scene was not read";
  std::set<std::string> bases;  // abstract families and bases of others are placed through them
  for (const std::string& name : registry.names())
    if (const TypeInfo* t = registry.find(name); t && t->base) bases.insert(t->base->name);
  const std::set<std::string> listed(std::begin(game::kContractOnlyComponents), std::end(game::kContractOnlyComponents));
  for (const std::string& name : registry.names()) {
    const TypeInfo* t = registry.find(name);
    if (!t->create || bases.count(name) || placed.count(name)) continue;
    EXPECT_TRUE(listed.count(name)) << name << " is registered but no scene or template places it, and it is not listed";
  }
  for (const std::string& name : listed) {
    EXPECT_NE(registry.find(name), nullptr) << name << " is listed but not registered";
    EXPECT_FALSE(placed.count(name)) << name << " is listed as contract-only but a shipped scene or template places it";
  }
}

}  // namespace
}  // namespace heft::app
