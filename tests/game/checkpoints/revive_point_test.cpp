// Revive points touched by the weapon through real contacts: a closed point offers itself on the
// purchase panel without touching the record, an open one becomes the restart point (written each
// time) and lights up; closed points look dark and switch to the lit look once opened.

#include "engine/render/sprite_renderer.h"
#include "tests/game/checkpoints/checkpoint_fixture.h"

namespace heft::game {
namespace {

namespace fs = std::filesystem;

class RevivePoints : public CheckpointFixture {};

const Vec3 kAbovePad{0, 1.2f, 0};

TEST_F(RevivePoints, ClosedPointTouchedOffersItOnThePanelAndNamesItAFrameLater) {
  GameObject* fire = campfire(0, 2, {0, 0, 0});
  makeWeapon(kAbovePad);
  tw.step();
  buy->pointIndex = -1;
  const newSave before = nsm->nowsave;
  const std::string fileBefore = saveFileBytes();
  ASSERT_FALSE(fileBefore.empty());

  ASSERT_TRUE(dropWeaponAt(kAbovePad, [&] { return tw.log().contains("buyyy"); })) << "the weapon lands on the pad";
  EXPECT_EQ(buy->pointIndex, -1) << "the panel is named only a frame after the touch";
  tw.step();
  EXPECT_EQ(buy->pointIndex, 2);
  EXPECT_TRUE(buyPanel->activeSelf()) << "the purchase panel is shown";
  EXPECT_EQ(nsm->nowsave, before) << "an offer changes nothing in the record";
  EXPECT_EQ(saveFileBytes(), fileBefore) << "nor in the file";
  EXPECT_FALSE(fire->findChild("pp")->activeSelf()) << "a closed point does not burn";
  EXPECT_EQ(materialOf(fire, "SF_Prop_Firepit_02"), "darkmatel");
}

TEST_F(RevivePoints, OpenPointTouchedTwiceWritesTheRecordEachTimeAndLights) {
  nsm->changelevelSave(0, 1);
  GameObject* fire = campfire(0, 1, {0, 0, 0});
  makeWeapon(kAbovePad);
  tw.step();
  for (int touch = 0; touch < 2; ++touch) {
    SCOPED_TRACE("touch " + std::to_string(touch + 1));
    // Forget the point in memory and remove the file: only a new write brings both back.
    nsm->nowsave.nowrevivePoint = 0;
    nsm->nowsave.reviveInLevel[0] = 0;
    fs::remove(newSaveManager::savePath());
    ASSERT_TRUE(dropWeaponAt(kAbovePad, [] { return fs::exists(newSaveManager::savePath()); }));
    EXPECT_EQ(nsm->nowsave.nowrevivePoint, 1);
    EXPECT_EQ(nsm->nowsave.reviveInLevel[0], 1);
    nsm->loadsave();
    EXPECT_EQ(nsm->nowsave.nowrevivePoint, 1) << "written to the file";
    EXPECT_EQ(nsm->nowsave.reviveInLevel[0], 1);
    EXPECT_FALSE(tw.log().contains("buyyy")) << "an open point is never offered";
    EXPECT_TRUE(fire->findChild("pp")->activeSelf()) << "the fire burns";
  }
  // The glow fades in over 1.5 s.
  auto* glow = fire->findChild("spr")->getComponent<SpriteRenderer>();
  tw.advance(0.6);
  EXPECT_GT(glow->color.a, 0.f);
  EXPECT_LT(glow->color.a, 1.f) << "still fading";
  tw.advance(1.0);
  EXPECT_FLOAT_EQ(glow->color.a, 1.f);
}

TEST_F(RevivePoints, TheLatestPointTouchedWinsNotTheFurthest) {
  nsm->changelevelSave(0, 1);
  nsm->changelevelSave(0, 2);
  campfire(0, 1, {0, 0, 0});
  campfire(0, 2, {6, 0, 0});
  makeWeapon(kAbovePad);
  tw.step();
  ASSERT_TRUE(dropWeaponAt({6, 1.2f, 0}, [&] { return nsm->nowsave.nowrevivePoint == 2; }));
  ASSERT_TRUE(dropWeaponAt(kAbovePad, [&] { return nsm->nowsave.nowrevivePoint == 1; }));
  EXPECT_EQ(nsm->nowsave.reviveInLevel[0], 1);
}

TEST_F(RevivePoints, ContactsOfOtherLayersDoNothing) {
  nsm->changelevelSave(0, 1);
  campfire(0, 1, {0, 0, 0});
  campfire(0, 2, {6, 0, 0});
  makeWeapon(kAbovePad);
  weapon->setLayerRecursively(0);
  tw.step();
  const newSave before = nsm->nowsave;
  dropWeaponAt(kAbovePad, [] { return false; }, 60);
  dropWeaponAt({6, 1.2f, 0}, [] { return false; }, 60);
  EXPECT_EQ(nsm->nowsave, before);
  EXPECT_FALSE(tw.log().contains("buyyy"));
  EXPECT_FALSE(buyPanel->activeSelf());
}

TEST_F(RevivePoints, ClosedPointLooksDarkAndLightsWithinAFifthOfASecondOfOpening) {
  GameObject* start = campfire(0, 0, {-6, 0, 0});  // point 0 is open in a new record
  GameObject* closed = campfire(0, 1, {0, 0, 0});
  tw.step();
  const struct {
    const char* part;
    const char* dark;
    const char* lit;
  } parts[] = {{"SF_Prop_Firepit_02", "darkmatel", "matel"},
               {"SF_Prop_Firepit_02_1", "darktrunk3", "trunk3"},
               {"SF_Prop_Firepit_02_2", "darktrunk3", "trunk3"}};
  for (const auto& p : parts) {
    EXPECT_EQ(materialOf(closed, p.part), p.dark) << p.part;
    EXPECT_EQ(materialOf(start, p.part), p.lit) << p.part << ": an open point keeps its lit look";
  }
  EXPECT_FALSE(pointOf(closed)->nowlock);
  EXPECT_TRUE(pointOf(start)->nowlock);

  // Opened by anyone (here the store itself): lit at the next check, at most 0.2 s later.
  tw.advance(0.07);
  nsm->changelevelSave(0, 1);
  tw.advance(0.21);
  for (const auto& p : parts) EXPECT_EQ(materialOf(closed, p.part), p.lit) << p.part;
  EXPECT_TRUE(pointOf(closed)->nowlock);
}

}  // namespace
}  // namespace heft::game
