// Every weapon must be predictable for a player: from rest one press of the left control sends it
// ahead along the direction the hint shows, four presses in a row keep going the same way, it
// rests in few poses and never rolls round by itself, and the right control turns it at a steady
// pace. Measured on the shipped templates over 200 starts with small random offsets of pose.

#include <gtest/gtest.h>

#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "game/sword/register_weapon_addons.h"
#include "game/save/new_save.h"
#include "game/sword/steering_axes.h"
#include "tests/support/harness.h"
#include "tools/weapon_gallery/flip_figures.h"

namespace heft::game {
namespace {

class WeaponFlips : public ::testing::TestWithParam<std::string_view> {};

TEST_P(WeaponFlips, OnePressLandsAheadAndTheTurnIsSteady) {
  registerPhysicsTypes();
  registerRenderTypes();
  game::registerWeaponAddonTypes();
  testing::TestWorld keepLog;
  const tools::FlipFigures f = tools::measureFlipFigures(GetParam(), 200, 11);
  ASSERT_EQ(f.starts, 200) << "the template could not be measured";
  EXPECT_LE(f.restPoses, 2) << "it comes to rest flat side up or flat side down only";
  EXPECT_EQ(f.rolledShare, 0.f) << "lying down never turned its flip direction round";
  EXPECT_GE(f.aheadShare, 0.95f);
  EXPECT_GE(f.keptShare, 0.95f) << "presses in a row keep the course";
  EXPECT_LT(f.sideSpread, 0.5f);
  EXPECT_GT(f.meanAhead, 1.5f) << "a press moves it about a length";
  EXPECT_GT(f.turnDegreesPerSecond, 50.f);
  EXPECT_LT(f.turnDegreesPerSecond, 160.f) << "slow enough to stop on a heading";
  EXPECT_LT(f.turnSpread, 0.25f * f.turnDegreesPerSecond);
}

INSTANTIATE_TEST_SUITE_P(AllWeapons, WeaponFlips, ::testing::ValuesIn(kSwordNames),
                         [](const ::testing::TestParamInfo<std::string_view>& info) { return std::string(info.param); });

// The flip direction is what the steering's torque does: the left control's torque about the
// weapon's own z axis rolls it along z × up.
TEST(FlipDirection, IsTheOwnZAxisCrossedWithUp) {
  const Quat lying = glm::quat_cast(glm::mat3(Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)));
  const Vec3 d = flipDirection(lying);
  EXPECT_NEAR(d.x, 1, 1e-5f);  // z = (0, 0, -1): (0, 0, -1) × (0, 1, 0) = (1, 0, 0)
  EXPECT_NEAR(d.z, 0, 1e-5f);
  const Vec3 upsideDown = flipDirection(lying * glm::angleAxis(glm::pi<float>(), Vec3(1, 0, 0)));
  EXPECT_NEAR(upsideDown.x, -1, 1e-5f) << "turned end for end, it goes the other way";
  EXPECT_NEAR(glm::length(flipDirection(glm::angleAxis(glm::half_pi<float>(), Vec3(1, 0, 0)))), 0, 1e-5f)
      << "its z axis upright: no direction";
}

}  // namespace
}  // namespace heft::game
