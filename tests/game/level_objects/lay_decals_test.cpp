// heft-lay-decals on a copy of the shipped level 0: decals laid by the components' own code into
// the template file, a draped quad following the step in the course, a stamp just above the
// ground, nothing for a ray (or one corner's) over nothing, the rest of the file left as it was,
// and a second run replacing the first run's decals instead of adding more.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/register_types.h"
#include "engine/assets/asset_paths.h"
#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/level_objects/decals.h"
#include "tests/support/temp_dir.h"
#include "tools/levels/lay_decals.h"

namespace heft::game {
namespace {

using nlohmann::json;

json readJson(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return json::parse(s.str());
}

json object(const std::string& name, Vec3 at, Vec3 euler, json components) {
  return {{"name", name},
          {"layer", 0},
          {"transform", {{"position", {at.x, at.y, at.z}}, {"rotation", {euler.x, euler.y, euler.z}}}},
          {"components", std::move(components)},
          {"children", json::array()}};
}

/// A decalYo author: a 2 × 0.1 × 1 footprint on its own object, 2 units up (so its corners are
/// 4 units up: the height of the object is the corners' height above the box's centre).
json yo(const std::string& name, Vec3 at) {
  return object(name, at, {0, 0, 0},
                json::array({{{"type", "BoxCollider"}, {"fields", {{"size", {2, 0.1, 1}}, {"isTrigger", true}}}},
                             {{"type", "decalYo"}, {"fields", {{"box", {{"ref", "course/" + name}, {"component", "BoxCollider"}}}, {"ma", "danger_yellow"}}}}}));
}

json* child(json& o, const std::string& name) {
  for (auto& c : o["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

/// Level 0 with decal authors under its course: over the step at x = -20 (ground 0.5 high on one
/// side, 0 on the other), half over the course's end at x = 4, wholly beside the course; a stamp
/// pointing down onto the start, one pointing up at the sky.
json authoredLevel0() {
  json file = readJson(assets::path("templates/levels/level0.json"));
  json& course = *child(file["object"], "course");
  course["children"].push_back(yo("yoStep", {-20, 2, 0}));
  course["children"].push_back(yo("yoEdge", {4.3f, 2, 0}));
  course["children"].push_back(yo("yoBeside", {-8, 2, 12}));
  auto stamp = [](const std::string& name, float pitch) {
    return object(name, {-13, 3, 0}, {pitch, 0, 0},
                  json::array({{{"type", "MeshRenderer"}, {"fields", {{"mesh", {{"primitive", "quad"}, {"size", {1, 1}}}}, {"material", "danger_yellow"}}}}}));
  };
  course["children"].push_back(stamp("stampDown", 90));
  course["children"].push_back(stamp("stampUp", -90));
  for (const char* n : {"Down", "Up"})
    course["children"].push_back(object(std::string("hey") + n, {-13, 3, 0}, {0, 0, 0},
                                        json::array({{{"type", "decalHey"}, {"fields", {{"box", {{"ref", std::string("course/stamp") + n}}}}}}})));
  return file;
}

/// The world points of a decal's quad as the components make it in a world built from `file`.
std::vector<Vec3> madeByTheComponent(const json& file, const std::string& author) {
  app::registerAllTypes();
  World world;
  PhysicsWorld::of(world).configure(physicsSettingsFrom(Assets::of(world).project()));
  std::string error;
  GameObject* tpl = Assets::of(world).addTemplateFromText("authored", file.dump(), error);
  EXPECT_NE(tpl, nullptr) << error;
  if (!tpl) return {};
  GameObject* level = instantiate(*tpl);
  GameObject* made = level->transform()->find("course/" + author)->gameObject()->getComponent<decalYo>()->lay();
  EXPECT_NE(made, nullptr);
  if (!made) return {};
  std::vector<Vec3> out;
  for (const Vertex& v : made->getComponent<MeshRenderer>()->meshData()->vertices)
    out.push_back(made->transform()->transformPoint(v.position));
  return out;
}

/// The world points of a written decal's quad, loading the written file as the game does.
std::vector<Vec3> loadedFromTheFile(const json& file, const std::string& decal) {
  World world;
  std::string error;
  GameObject* tpl = Assets::of(world).addTemplateFromText("written", file.dump(), error);
  EXPECT_NE(tpl, nullptr) << error;
  if (!tpl) return {};
  GameObject* level = instantiate(*tpl);
  Transform* t = level->transform()->find("course/" + decal);
  EXPECT_NE(t, nullptr) << decal;
  if (!t) return {};
  auto* r = t->gameObject()->getComponent<MeshRenderer>();
  EXPECT_EQ(r->materialRef().name, "danger_yellow");
  EXPECT_FALSE(r->castShadows);
  std::vector<Vec3> out;
  for (const Vertex& v : r->meshData()->vertices) out.push_back(t->transformPoint(v.position));
  return out;
}

TEST(LayDecals, LaysIntoACopyOfTheShippedLevelWhatTheComponentsMake) {
  test::TempDir dir;
  const json authored = authoredLevel0();
  {
    std::ofstream(dir / "level0.json") << authored.dump(1);
  }
  levels::DecalRun run;
  std::string error;
  ASSERT_TRUE(levels::layDecalsInFile(dir / "level0.json", dir / "level0.json", run, error)) << error;
  EXPECT_EQ(run.laid, 2);
  EXPECT_EQ(run.missed, 3) << "a corner over nothing, all corners beside the course, a stamp facing the sky";
  EXPECT_EQ(run.replaced, 0);

  json written = readJson(dir / "level0.json");
  json& course = *child(written["object"], "course");
  for (const char* none : {"yoEdge.decal", "yoBeside.decal", "heyUp.decal"}) EXPECT_EQ(child(course, none), nullptr) << none;

  // The quad follows the ground: 0.04 above the start (x = -19) and above the step (x = -21).
  const std::vector<Vec3> loaded = loadedFromTheFile(written, "yoStep.decal");
  ASSERT_EQ(loaded.size(), 4u);
  for (const Vec3& p : loaded) {
    EXPECT_NEAR(p.y, p.x > -20 ? 0.04f : 0.54f, 1e-3f) << p.x;
    EXPECT_NEAR(std::abs(p.x + 20), 1.f, 1e-3f);
    EXPECT_NEAR(std::abs(p.z), 0.5f, 1e-3f);
  }
  // And it is the quad the component makes, vertex for vertex.
  const std::vector<Vec3> made = madeByTheComponent(authored, "yoStep");
  ASSERT_EQ(made.size(), loaded.size());
  for (size_t i = 0; i < made.size(); ++i) EXPECT_NEAR(glm::distance(made[i], loaded[i]), 0.f, 1e-4f) << i;

  // The stamp: a copy of its object just above the start's top (y = 0), turned as the original.
  json* stamp = child(course, "heyDown.decal");
  ASSERT_NE(stamp, nullptr);
  EXPECT_NEAR(stamp->at("transform").at("position")[1].get<float>(), decalHey::kGap, 1e-4f);
  EXPECT_NEAR(stamp->at("transform").at("rotation")[0].get<float>(), 90.f, 1e-3f);
  EXPECT_EQ(stamp->at("components"), child(course, "stampDown")->at("components"));

  // Everything else is as it was.
  json without = written;
  auto& kids = (*child(without["object"], "course"))["children"];
  for (size_t i = kids.size(); i-- > 0;)
    if (kids[i].value("name", "").ends_with(".decal")) kids.erase(i);
  EXPECT_EQ(without, authored);
}

TEST(LayDecals, ASecondRunReplacesTheFirstRunsDecals) {
  test::TempDir dir;
  {
    std::ofstream(dir / "level0.json") << authoredLevel0().dump(1);
  }
  levels::DecalRun first, second;
  std::string error;
  ASSERT_TRUE(levels::layDecalsInFile(dir / "level0.json", dir / "level0.json", first, error)) << error;
  const json once = readJson(dir / "level0.json");
  ASSERT_TRUE(levels::layDecalsInFile(dir / "level0.json", dir / "level0.json", second, error)) << error;
  EXPECT_EQ(second.replaced, 2);
  EXPECT_EQ(second.laid, 2);
  EXPECT_EQ(readJson(dir / "level0.json"), once) << "the same decals, once";
}

TEST(LayDecals, RefusesWhatIsNoTemplateAndLeavesALevelWithoutAuthorsAlone) {
  test::TempDir dir;
  levels::DecalRun run;
  std::string error;
  {
    std::ofstream(dir / "scene.json") << R"({"objects": []})";
  }
  EXPECT_FALSE(levels::layDecalsInFile(dir / "scene.json", dir / "out.json", run, error));
  EXPECT_NE(error.find("not a template"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "out.json"));
  error.clear();
  ASSERT_TRUE(levels::layDecalsInFile(assets::path("templates/levels/level0.json"), dir / "out.json", run, error)) << error;
  EXPECT_EQ(run.laid + run.missed + run.replaced, 0);
  EXPECT_EQ(readJson(dir / "out.json"), readJson(assets::path("templates/levels/level0.json")));
}

}  // namespace
}  // namespace heft::game
