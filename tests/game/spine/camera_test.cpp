// The camera director: framings, the two looks, what the sword camera draws, and the forge turn.

#include "engine/render/camera.h"
#include "engine/render/follow_rig.h"
#include "engine/ui/image.h"
#include "game/camera/camera_manager.h"
#include "tests/game/spine/spine_fixture.h"

namespace heft::game {
namespace {

class CameraDirector : public SpineFixture {
 protected:
  // The base set-up has to run first, since it provides the world, the manager object and the
  // scripts that are linked below.
  void SetUp() override {
    SpineFixture::SetUp();
    rig = tw->createObject("MultipurposeCameraRig");
    follow = rig->addComponent<FollowRig>();
    // Without smoothing the rig reaches its target at once, so tests can compare positions after a
    // single step.
    follow->smoothTime = 0;
    mainCam = tw->createObject("mainCam", rig);
    mainCam->addComponent<Camera>();
    swordCam = tw->createObject("swordCam", rig);
    swordCam->addComponent<Camera>();
    bg1 = tw->createObject("bg1")->addComponent<Image>();
    bg2 = tw->createObject("bg2")->addComponent<Image>();
    cm = manager->addComponent<cameraManager>();
    cm->mainCam = Ref<GameObject>(mainCam);
    cm->swordCam = Ref<GameObject>(swordCam);
    cm->cameraRig = Ref<GameObject>(rig);
    cm->autoc = Ref<FollowRig>(follow);
    cm->bg1 = Ref<Image>(bg1);
    cm->bg2 = Ref<Image>(bg2);
    cm->sm = Ref<swordManager>(sm);
    cm->nsm = Ref<newSaveManager>(nsm);
    cm->forge = Ref<GameObject>(forge);
    // The cameras need a weapon to look at, and none is in play until this call.
    sm->makeNewSwordToSave();
  }
  // Compares the pose within the rig, so the result does not depend on where the rig stands or
  // which way it is turned.
  void expectPose(GameObject* cam, Vec3 pos, Vec3 euler) {
    Vec3 p = cam->transform()->localPosition();
    EXPECT_NEAR(p.x, pos.x, 1e-3f);
    EXPECT_NEAR(p.y, pos.y, 1e-3f);
    EXPECT_NEAR(p.z, pos.z, 1e-3f);
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so a tolerance of 1e-4 allows about
    // 1.6 degrees.
    EXPECT_NEAR(std::abs(glm::dot(cam->transform()->localRotation(), quatFromEuler(euler))), 1.f, 1e-4f);
  }

  GameObject *rig = nullptr, *mainCam = nullptr, *swordCam = nullptr;
  FollowRig* follow = nullptr;
  Image *bg1 = nullptr, *bg2 = nullptr;
  cameraManager* cm = nullptr;
};

TEST_F(CameraDirector, FirstRunIsTheMenuLookLittleCloseOnTheWeapon) {
  tw.advance(0.6);
  expectPose(mainCam, {4.45f, 5.8f, -0.45f}, {33, -45, 0});
  expectPose(swordCam, {4.45f, 5.8f, -0.45f}, {33, -45, 0});
  EXPECT_TRUE(swordCam->activeSelf());
  EXPECT_NEAR(bg1->color.a, 1.f, 1e-4f);
  EXPECT_NEAR(bg2->color.a, 0.f, 1e-4f);
  cm->lookSword();
  tw.step();
  EXPECT_EQ(follow->target.get(), sm->playingsword->transform());
  EXPECT_EQ(swordCam->getComponent<Camera>()->cullingMask, 9216);
}

TEST_F(CameraDirector, MenuThenPlayAtOnceEndsInThePlayLookFarAway) {
  tw.step();
  // Both looks are asked for with no frame between them. The later one must win, and nothing left
  // of the menu look may go on moving the cameras or fading the backgrounds.
  cm->noplaying();
  cm->toplaying();
  tw.advance(0.6);
  EXPECT_NEAR(bg1->color.a, 0.f, 1e-4f);
  EXPECT_NEAR(bg2->color.a, 1.f, 1e-4f);
  expectPose(mainCam, {5.8f, 9.8f, -1.55f}, {40.5f, -45, 0});
  EXPECT_FALSE(swordCam->activeSelf());
  EXPECT_TRUE(cm->playing);
}

TEST_F(CameraDirector, LookingAtARevivePointHidesTheWeaponFromTheSwordCamera) {
  nsm->changeLevel(0);
  tw.step();
  cm->lookRevive();
  tw.step();
  EXPECT_EQ(follow->target.get(), revive0->transform());
  // The mask while looking at the weapon is 9216 = 8192 + 1024. Here only 8192 remains, so the
  // 1024 bit is the one that lets this camera draw the weapon.
  EXPECT_EQ(swordCam->getComponent<Camera>()->cullingMask, 8192);
  EXPECT_TRUE(tw.log().contains("revive0_0"));
  EXPECT_NEAR(rig->transform()->position().x, revive0->transform()->position().x, 1e-4f);
}

TEST_F(CameraDirector, BackFromTheForgeTheRigTurnsToZero) {
  tw.step();
  cm->startRoutine(cm->toPowerUp());
  tw.advance(0.6);
  // Compared with the identity rotation, a value below 0.9999 means the rig has turned by more
  // than about 1.6 degrees.
  EXPECT_LT(std::abs(glm::dot(rig->transform()->rotation(), Quat(1, 0, 0, 0))), 0.9999f) << "turned toward the forge";
  EXPECT_EQ(follow->target.get(), forge->transform());
  cm->startRoutine(cm->toStart());
  tw.advance(1.1);
  EXPECT_NEAR(std::abs(glm::dot(rig->transform()->rotation(), Quat(1, 0, 0, 0))), 1.f, 1e-4f);
}

// Wherever the rig stands when the forge opens, it turns about up only (no tilt, no roll), so that
// the cameras, which look 45° aside within it, face the forge.
TEST_F(CameraDirector, TheForgeTurnOnlyChangesTheRigsHeading) {
  tw.step();
  const Vec3 places[] = {{0, 0, 0}, {3.3f, 2.4f, 3.2f}, {-20, 6, 4}, {8, 1, 5}};
  for (const Vec3& at : places) {
    SCOPED_TRACE(at.x);
    rig->transform()->setPosition(at);
    // Each place starts from an unturned rig, so one turn cannot hide an error left by the one
    // before.
    rig->transform()->setRotation(Quat(1, 0, 0, 0));
    cm->startRoutine(cm->toPowerUp());
    tw.advance(0.6);
    const Quat q = rig->transform()->rotation();
    EXPECT_NEAR((q * kUp).y, 1.f, 1e-3f) << "the rig stays upright";
    Vec3 toForge = forge->transform()->position() - at;
    // The places differ in height, but only the heading counts, so the vertical part is dropped
    // before the directions are compared.
    toForge.y = 0;
    const Vec3 look = glm::angleAxis(glm::radians(-45.f), kUp) * (q * kForward);  // where the cameras face
    // A cosine above 0.999 means the cameras face the forge to within about 2.6 degrees.
    EXPECT_GT(glm::dot(glm::normalize(look), glm::normalize(toForge)), 0.999f);
  }
}

}  // namespace
}  // namespace heft::game
