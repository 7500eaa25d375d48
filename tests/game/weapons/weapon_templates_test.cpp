// The fifteen weapon templates: each keeps the contract the presenter, the steering, the shadow and
// the arrow rely on, is about 2 units long along its local y, and handles as tuned: dropped lying
// flat it comes to rest on its flat side, holding the left control flips it in 0.3–1.0 s, and let
// go after the flip it settles again. The contract checker itself is tested on broken templates.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/asset_paths.h"
#include "engine/assets/assets.h"
#include "engine/core/transform.h"
#include "engine/physics/register.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register.h"
#include "game/sword/register_weapon_addons.h"
#include "game/save/new_save.h"
#include "game/sword/weapon_contract.h"
#include "tests/support/harness.h"
#include "tools/weapon_gallery/feel.h"

namespace heft::game {
namespace {

// Each test here starts with this call, because gtest may run any one of them alone and templates
// name their components by type. Several tests in one process repeat the calls, so the three
// functions have to tolerate that.
void registerTypes() {
  registerPhysicsTypes();
  registerRenderTypes();
  game::registerWeaponAddonTypes();
}

// Puts a newline and an indent before each problem line, so the list starts below gtest's own
// message. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += "\n  " + l;
  return s;
}

// One world serves the whole loop. The EXPECT checks let the loop go on and report several faulty
// weapons in one run, while an ASSERT ends the test at the weapon named by SCOPED_TRACE.
TEST(WeaponTemplates, EveryWeaponOfTheSaveTableKeepsTheContract) {
  registerTypes();
  testing::TestWorld tw;
  for (std::string_view nameView : kSwordNames) {
    const std::string name(nameView);
    SCOPED_TRACE(name);
    GameObject* tpl = Assets::of(tw.world()).loadTemplate(name);
    // The last captured log line serves as the failure message. The emptiness test is needed
    // because back() on an empty vector is undefined.
    ASSERT_NE(tpl, nullptr) << (tw.log().lines().empty() ? "" : tw.log().lines().back().text);
    EXPECT_EQ(tpl->name(), name);
    // The checker returns all its findings as text lines rather than a single verdict, so one
    // failure message can list several breaches of the same template.
    const auto problems = weaponContractProblems(*tpl);
    EXPECT_TRUE(problems.empty()) << joined(problems);

    const Rigidbody* body = tpl->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->interpolate());
    EXPECT_EQ(body->collisionDetection(), CollisionDetection::Continuous);
    EXPECT_EQ(body->constraints(), uint32_t(kConstraintsNone)) << "the presenter decides when rotation is locked";

    // About 2 units from tip to tip, along local y, with the middle between them.
    const Vec3 top = tpl->findChild("1head")->transform()->localPosition();
    const Vec3 bottom = tpl->findChild("2head")->transform()->localPosition();
    const Vec3 middle = tpl->findChild("center")->transform()->localPosition();
    // Allows 1.65 to 2.35 units. The tips are compared with each other, not with the origin, so a
    // weapon may sit off centre along y.
    EXPECT_NEAR(top.y - bottom.y, 2.f, 0.35f);
    // Equal x and equal z make the line between the tips parallel to local y, wherever it lies
    // sideways. The tolerance is far tighter than for the length because only rounding is allowed
    // for.
    EXPECT_NEAR(top.x - bottom.x, 0.f, 1e-4f);
    EXPECT_NEAR(top.z - bottom.z, 0.f, 1e-4f);
    // With the tips at 1.1 and -0.9 the midpoint is 0.1, so center may lie between 0 and 0.2.
    EXPECT_NEAR(middle.y, (top.y + bottom.y) / 2, 0.1f);

    // Drawn with materials that exist (a misspelt one would draw in the default grey).
    int parts = 0;
    for (const MeshRenderer* mr : tpl->getComponentsInChildren<MeshRenderer>(true)) {
      ++parts;
      const std::string& material = mr->materialRef().name;
      // Looks only for the file and does not read it. An empty material name would become
      // "materials/.json" and be looked up the same way.
      EXPECT_TRUE(std::filesystem::is_regular_file(assets::path("materials/" + material + ".json")))
          << mr->gameObject()->path() << " names material '" << material << "'";
    }
    // Also keeps the loop above from passing without checking anything, as it would for a model
    // with no renderers.
    EXPECT_GE(parts, 3) << "a model of a few parts";
  }
}

// Each case is a complete template text with its own defect, and passes when some problem line
// contains the expected piece. Further lines are allowed: the missing-marker case leaves out uph,
// downh, 1head and 2head, but only the line about uph is demanded.
TEST(WeaponContract, NamesWhatABrokenTemplateGetsWrong) {
  registerTypes();
  // These are bare list items without brackets, so a case can put further children in front of
  // them. From the top down, the y positions are 1head 1, uph 0.6, downh -0.6 and 2head -1.
  const std::string markers = R"({"name": "center", "layer": 10}, {"name": "uph", "layer": 10, "transform": {"position": [0, 0.6, 0]}},
      {"name": "downh", "layer": 10, "transform": {"position": [0, -0.6, 0]}},
      {"name": "1head", "layer": 10, "transform": {"position": [0, 1, 0]}},
      {"name": "2head", "layer": 10, "transform": {"position": [0, -1, 0]}}, {"name": "massCenter", "layer": 10})";
  const std::string addons = R"({"type": "swordCollision"}, {"type": "barycenter", "fields": {"bc": {"ref": "massCenter"}}})";
  // Ends without a comma, because the cases close the component list right after it. The box is 2
  // long in y, matching the distance between the two head markers.
  const std::string body = R"({"type": "Rigidbody", "fields": {}}, {"type": "BoxCollider", "fields": {"size": [0.1, 2, 0.3]}}, )" + addons;
  // The text is a std::string because it is joined from the pieces above at run time. The other
  // two members point at literals, which outlive the table.
  struct Case {
    const char* what;
    std::string json;
    const char* expected;  // a piece of the problem line; "" when there is none
  } cases[] = {
      {"a good one", R"({"object": {"name": "w", "layer": 10, "components": [)" + body + R"(], "children": [)" + markers + "]}}", ""},
      {"no body", R"({"object": {"name": "w", "layer": 10, "components": [{"type": "BoxCollider", "fields": {}}], "children": [)" +
                      markers + "]}}",
       "no Rigidbody"},
      {"no collider", R"({"object": {"name": "w", "layer": 10, "components": [{"type": "Rigidbody", "fields": {}}], "children": [)" +
                          markers + "]}}",
       "no solid collider"},
      {"a part on layer 0", R"({"object": {"name": "w", "layer": 10, "components": [)" + body +
                                R"(], "children": [{"name": "blade", "layer": 0}, )" + markers + "]}}",
       "'blade' is on layer 0"},
      {"a missing marker", R"({"object": {"name": "w", "layer": 10, "components": [)" + body +
                               R"(], "children": [{"name": "center", "layer": 10}, {"name": "massCenter", "layer": 10}]}})",
       "no marker child 'uph'"},
      {"no collision sound", R"({"object": {"name": "w", "layer": 10, "components": [{"type": "Rigidbody", "fields": {}},
          {"type": "BoxCollider", "fields": {}}, {"type": "barycenter", "fields": {"bc": {"ref": "massCenter"}}}], "children": [)" +
                                 markers + "]}}",
       "no swordCollision"},
      {"the centre of mass at another object", R"({"object": {"name": "w", "layer": 10, "components": [{"type": "Rigidbody", "fields": {}},
          {"type": "BoxCollider", "fields": {}}, {"type": "swordCollision"}, {"type": "barycenter", "fields": {"bc": {"ref": "uph"}}}],
          "children": [)" + markers + "]}}",
       "barycenter's bc is not the child 'massCenter'"},
      {"no centre-of-mass marker", R"({"object": {"name": "w", "layer": 10, "components": [{"type": "Rigidbody", "fields": {}},
          {"type": "BoxCollider", "fields": {}}, {"type": "swordCollision"}, {"type": "barycenter"}], "children": [
          {"name": "center", "layer": 10}, {"name": "uph", "layer": 10, "transform": {"position": [0, 0.6, 0]}},
          {"name": "downh", "layer": 10, "transform": {"position": [0, -0.6, 0]}},
          {"name": "1head", "layer": 10, "transform": {"position": [0, 1, 0]}},
          {"name": "2head", "layer": 10, "transform": {"position": [0, -1, 0]}}]}})",
       "no marker child 'massCenter'"},
      {"markers out of order", R"({"object": {"name": "w", "layer": 10, "components": [)" + body + R"(], "children": [
          {"name": "1head", "layer": 10, "transform": {"position": [0, -1, 0]}}, {"name": "uph", "layer": 10, "transform": {"position": [0, 0.6, 0]}},
          {"name": "center", "layer": 10}, {"name": "downh", "layer": 10, "transform": {"position": [0, -0.6, 0]}},
          {"name": "2head", "layer": 10, "transform": {"position": [0, -1.2, 0]}}, {"name": "massCenter", "layer": 10}]}})",
       "'uph' is not below '1head'"},
      {"a marker name used twice", R"({"object": {"name": "w", "layer": 10, "components": [)" + body +
                                       R"(], "children": [{"name": "grip", "layer": 10, "children": [{"name": "center", "layer": 10}]}, )" +
                                       markers + "]}}",
       "'center' is used 2 times"},
      {"a marker with a part inside", R"({"object": {"name": "w", "layer": 10, "components": [)" + body + R"(], "children": [
          {"name": "center", "layer": 10, "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]},
          {"name": "uph", "layer": 10, "transform": {"position": [0, 0.6, 0]}}, {"name": "downh", "layer": 10, "transform": {"position": [0, -0.6, 0]}},
          {"name": "1head", "layer": 10, "transform": {"position": [0, 1, 0]}}, {"name": "2head", "layer": 10, "transform": {"position": [0, -1, 0]}},
          {"name": "massCenter", "layer": 10}]}})",
       "marker 'center' is not an empty object"},
  };
  // Numbers the templates broken0, broken1 and so on, giving each case a name of its own.
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so no object or log line of the previous template can influence
    // this one.
    testing::TestWorld tw;
    std::string err;
    GameObject* tpl = Assets::of(tw.world()).addTemplateFromText("broken" + std::to_string(i++), c.json, err);
    // A broken template must still load: the contract is checked on the finished object, not by
    // the loader. A failure here ends the whole test, not just this case.
    ASSERT_NE(tpl, nullptr) << err;
    const auto problems = weaponContractProblems(*tpl);
    // The good template must give no lines at all, so it leaves the loop here. In the search below
    // an empty list would leave found false, and an empty piece would match any line.
    if (std::string(c.expected).empty()) {
      EXPECT_TRUE(problems.empty()) << joined(problems);
      continue;
    }
    bool found = false;
    for (const std::string& p : problems) found = found || p.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "expected a line with \"" << c.expected << "\", got:" << joined(problems);
  }
}

// The physics of every weapon, one case each so a slow or misbehaving weapon is named.
class WeaponFeel : public ::testing::TestWithParam<std::string_view> {};

// Runs once for each name in kSwordNames. A single measurement supplies all the figures, and
// loaded is asserted first because the rest mean nothing without a weapon.
TEST_P(WeaponFeel, RestsFlatFlipsInAboutHalfASecondAndSettlesAfterLettingGo) {
  registerTypes();
  testing::TestWorld keepLog;  // captures the measurement worlds' log lines
  const tools::FeelReport r = tools::measureWeaponFeel(GetParam());
  ASSERT_TRUE(r.loaded);

  // Dropped lying flat: comes to rest on its flat side, touching the floor, not sunk into it.
  EXPECT_TRUE(r.settled);
  EXPECT_LT(r.restTiltDegrees, 15.f);
  EXPECT_GT(r.restFlatness, 0.95f);
  // The tolerance works both ways: a lowest point of 0.04 fails as hovering and -0.04 fails as
  // sunk in.
  EXPECT_NEAR(r.restLowest, 0.f, 0.03f);

  // The left control turns it about its own z axis, not into a roll about its length.
  EXPECT_GT(r.leftPurity, 0.98f);

  // Holding it flips the weapon end over end within 0.3–1.0 s.
  EXPECT_GE(r.flipSeconds, 0.3f);
  EXPECT_LE(r.flipSeconds, 1.0f);
  // The upright pose has to be passed on the way over, strictly between start and end. Upright at
  // 0.2 s with a flip at 0.5 s passes; a time of 0 does not.
  EXPECT_GT(r.uprightSeconds, 0.f);
  EXPECT_LT(r.uprightSeconds, r.flipSeconds);
  // The small allowance is for float rounding when the spin sits right at the limit.
  EXPECT_LE(r.peakSpin, r.maxAngularVelocity + 1e-3f) << "the speed limit holds";

  // Let go after the flip, it lands and comes to rest.
  EXPECT_TRUE(r.settledAfterRelease);
  EXPECT_LT(r.releaseSettleSeconds, 4.f);
}

// The weapon's name becomes part of the test's name. gtest accepts only letters, digits and
// underscores there, and each name once, so an entry of kSwordNames with a space or a hyphen would
// break the suite.
INSTANTIATE_TEST_SUITE_P(AllWeapons, WeaponFeel, ::testing::ValuesIn(kSwordNames),
                         [](const ::testing::TestParamInfo<std::string_view>& info) { return std::string(info.param); });

// Compares the slowest blade with the fastest food, so passing means that each listed blade beats
// each listed food. With blades up to 0.5 s, a single food at 0.45 s fails it.
TEST(WeaponFeelFamilies, BladesFlipSoonerThanFood) {
  registerTypes();
  testing::TestWorld keepLog;
  // The start values lie outside any plausible flip time, so the first measurement of each family
  // replaces them.
  float slowestBlade = 0, fastestFood = 1e9f;
  for (std::string_view blade : {"normalsword", "longsword", "axe", "scythe", "cleaver"})
    slowestBlade = std::max(slowestBlade, tools::measureWeaponFeel(blade).flipSeconds);
  for (std::string_view food : {"salami", "banana", "pizza", "hotdog", "sandwich", "organic", "chickenleg"})
    fastestFood = std::min(fastestFood, tools::measureWeaponFeel(food).flipSeconds);
  EXPECT_LT(slowestBlade, fastestFood);
}

}  // namespace
}  // namespace heft::game
