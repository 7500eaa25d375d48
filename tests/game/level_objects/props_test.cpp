// Spinners, the camera-facing sign, bending grass, the blinking text and the authoring markers,
// through the physics world on the shipped templates.

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/level_objects/platforms.h"
#include "tests/game/level_objects/level_object_fixture.h"

namespace heft::game {
namespace {

class Props : public LevelObjectFixture {
 protected:
  /// Frames of 0.02 s in `seconds`.
  static int frames(float seconds) { return int(std::lround(seconds / kStep)); }
  /// How far a rotation turns, in degrees (0 … 180).
  static float turnDegrees(Quat q) { return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(q.w)))); }
};

// The turntable has no body of its own: it turns its object about the vertical at ±speed °/s.
TEST_F(Props, TurntableTurnsAtItsSpeedInTheSenseNegativeSets) {
  const struct {
    bool negative;
    float speed, degreesAfterOneSecond;
  } cases[] = {{true, 30, 30}, {false, 30, -30}, {true, -10, -10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "negative " << c.negative << " speed " << c.speed);
    GameObject* table = place("turntable", {0, 5, 0});
    auto* spin = table->getComponent<rotateMe>();
    spin->negative = c.negative;
    spin->speed = c.speed;
    tw.step(frames(1));
    const Quat expected = glm::angleAxis(glm::radians(c.degreesAfterOneSecond), Vec3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(table->transform()->rotation(), expected)), 1.f, 1e-4f);
    // The disc's kinematic body is carried round with it.
    Rigidbody* disc = table->findChild("disc")->getComponent<Rigidbody>();
    EXPECT_NEAR(std::abs(glm::dot(disc->rotation(), expected)), 1.f, 1e-3f);
    tw->destroy(table);
    tw.step();
  }
}

// With a body of its own the spinner pushes (speed, 0, 0) as an acceleration: as strong as one push a
// frame at 60 frames a second, whatever the body's mass.
TEST_F(Props, SpinnerWithItsOwnBodyIsTurnedByATorqueAboutX) {
  for (float mass : {1.f, 20.f}) {
    SCOPED_TRACE(mass);
    GameObject* g = tw->createObject("spinner");
    g->transform()->setPosition({0, 20, 0});
    auto* rb = g->addComponent<Rigidbody>();
    rb->setMass(mass);
    rb->setUseGravity(false);
    g->addComponent<BoxCollider>()->setSize({1, 1, 1});
    auto* spin = g->addComponent<rotateMe>();
    spin->speed = 2;
    tw.step(2);
    const Quat before = g->transform()->rotation();
    const Vec3 w = rb->angularVelocity();
    EXPECT_LT(w.x, 0) << "negative clear: −speed";
    EXPECT_NEAR(std::abs(w.y) + std::abs(w.z), 0.f, 1e-4f);
    EXPECT_NEAR(w.x / 2.f, -2 * 60 * kStep * kStep, 0.02f) << "two steps of −2 × 1.2 rad/s² each";
    EXPECT_NEAR(std::abs(glm::dot(before, Quat(1, 0, 0, 0))), 1.f, 1e-3f) << "not turned about the vertical";
    tw->destroy(g);
    tw.step();
  }
}

// The sweeper turns about its own axis: placed on its side, about the world axis its local y became.
TEST_F(Props, SweeperTurnsAboutItsLocalAxisAtItsRateInRadians) {
  const struct {
    Vec3 axis, placedEuler, worldAxis;
  } cases[] = {
      {{0, 1, 0}, {0, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 90}, {-1, 0, 0}},
      {{0, 0, 2}, {0, 0, 0}, {0, 0, 1}},  // a longer axis is the same axis
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "axis " << c.axis.x << c.axis.y << c.axis.z << " placed z " << c.placedEuler.z);
    GameObject* sweeper = place("sweeper", {0, 5, 0});
    sweeper->transform()->setEulerAngles(c.placedEuler);
    sweeper->getComponent<transformRotate>()->rotateDirection = c.axis;
    const Quat start = sweeper->transform()->rotation();
    tw.step(frames(1));
    const Quat turn = sweeper->transform()->rotation() * glm::inverse(start);
    const Quat expected = glm::angleAxis(1.2f, c.worldAxis);
    EXPECT_NEAR(std::abs(glm::dot(turn, expected)), 1.f, 1e-4f);
    tw->destroy(sweeper);
    tw.step();
  }
  // No axis: it stays as it is.
  GameObject* still = place("sweeper", {0, 5, 0});
  still->getComponent<transformRotate>()->rotateDirection = Vec3(0);
  tw.step(frames(1));
  EXPECT_NEAR(turnDegrees(still->transform()->rotation()), 0.f, 1e-3f);
}

// The paddle wheel's torque is in its own axes: however the wheel is placed it turns about its axle.
TEST_F(Props, PaddleWheelTurnsAboutItsOwnAxleHoweverPlaced) {
  for (float yaw : {0.f, 90.f, 30.f}) {
    SCOPED_TRACE(yaw);
    GameObject* wheel = place("paddle_wheel", {0, 5, 0});
    wheel->transform()->setEulerAngles({0, yaw, 0});
    const Vec3 axle = wheel->transform()->rotation() * Vec3(-1, 0, 0);  // force (−400, 0, 0)
    tw.step(frames(2));
    const Vec3 w = wheel->getComponent<Rigidbody>()->angularVelocity();
    EXPECT_GT(glm::dot(w, axle), 1.f) << "turning the way of the torque";
    EXPECT_LT(glm::length(w - axle * glm::dot(w, axle)), 0.05f) << "and about the axle only";
    tw->destroy(wheel);
    tw.step();
  }
}

// The board keeps the camera's heading only, upright, wherever the sign stands and however it is turned.
TEST_F(Props, SignBoardTakesTheCamerasHeadingOnly) {
  GameObject* cam = tw->createObject("cam");
  const struct {
    Vec3 camEuler;
    float signYaw;
  } cases[] = {{{30, 70, 10}, 0}, {{-20, 200, 0}, 0}, {{10, 70, 0}, 45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "camera yaw " << c.camEuler.y << " sign yaw " << c.signYaw);
    GameObject* sign = place("signpost", {2, 0, 3});
    sign->transform()->setEulerAngles({0, c.signYaw, 0});
    GameObject* board = sign->findChild("board");
    board->getComponent<rotationSu>()->cam = Ref<Transform>(cam->transform());
    cam->transform()->setEulerAngles(c.camEuler);
    tw.step();
    const Quat expected = glm::angleAxis(glm::radians(c.camEuler.y), Vec3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(board->transform()->rotation(), expected)), 1.f, 1e-4f);
    tw->destroy(sign);
    tw.step();
  }
  // Without a camera the board is left as it was.
  GameObject* sign = place("signpost");
  tw.step(3);
  EXPECT_NEAR(turnDegrees(sign->findChild("board")->transform()->rotation()), 0.f, 1e-4f);
}

// The weapon flies through the grass along −x: its body enters first, its tip later; the body leaves
// while the tip is still inside, and the grass rises then.
TEST_F(Props, GrassLiesDownForTheWeaponAndRisesAtTheFirstEndOfContact) {
  GameObject* grass = place("bend_grass");
  makeWeapon({3, 0, 0}, 1, false);
  float lowest = 180, atBodyOut = 0, atTipOut = 0;
  bool bodyOut = false, tipOut = false;
  for (int i = 0; i < frames(3.5f); ++i) {
    body->setVelocity({-2, 0, 0});
    tw.step();
    const float bent = turnDegrees(grass->transform()->localRotation());
    const float x = body->position().x;
    if (x > -1.1f) lowest = std::min(lowest, 90.f - bent);
    if (!bodyOut && x < -1.1f - 0.2f) bodyOut = true, atBodyOut = bent;  // 0.1 s after the body left
    if (!tipOut && x < -1.6f) tipOut = true, atTipOut = bent;            // the tip leaves now
  }
  EXPECT_NEAR(lowest, 0.f, 2.f) << "lay down flat while the weapon was in it";
  EXPECT_LT(atBodyOut, 89.f) << "rising once the body left";
  EXPECT_LT(atTipOut, atBodyOut) << "still rising while the tip left";
  EXPECT_NEAR(turnDegrees(grass->transform()->localRotation()), 0.f, 0.5f) << "upright again";
}

TEST_F(Props, GrassIgnoresBodiesOffTheWeaponLayer) {
  GameObject* grass = place("bend_grass");
  GameObject* crate = tw->createObject("crate");
  crate->transform()->setPosition({0, 0, 0});
  crate->addComponent<Rigidbody>()->setUseGravity(false);
  crate->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  crate->setTag("interactive");
  tw.step(frames(1.5f));
  EXPECT_NEAR(turnDegrees(grass->transform()->localRotation()), 0.f, 1e-3f);
}

// Fades in over 0.7 s, holds until 1 s, fades out by 1.7 s, holds until 2 s: a 2 s blink for ever.
TEST_F(Props, BlinkTextFadesInAndOutEveryTwoSeconds) {
  GameObject* blink = place("blink_text");
  Text* text = blink->getComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_FLOAT_EQ(text->color.a, 0.f) << "starts hidden";
  const struct {
    float at, alpha;
  } samples[] = {{0.9f, 1}, {1.0f, 1}, {1.9f, 0}, {2.0f, 0}, {2.9f, 1}, {3.9f, 0}, {10.9f, 1}, {11.9f, 0}};
  int done = 0;
  for (const auto& s : samples) {
    tw.step(frames(s.at) - done);
    done = frames(s.at);
    EXPECT_NEAR(text->color.a, s.alpha, 0.02f) << "at " << s.at << " s";
  }
}

TEST_F(Props, BlinkWithoutATextDoesNothing) {
  GameObject* g = tw->createObject("noText");
  g->addComponent<shan>();
  tw.step(frames(3));
  EXPECT_EQ(g->getComponent<Text>(), nullptr);
}

// The markers of the shipped templates are empty: nothing drawn, nothing in the way at run time.
TEST_F(Props, MarkersAreNothingAtRunTime) {
  const EmptySceneMarker fresh;
  EXPECT_TRUE(fresh._debug);
  EXPECT_FLOAT_EQ(fresh._radius, 0.1f);
  EXPECT_EQ(fresh._debugColor.b, 1.f);
  EXPECT_EQ(fresh._debugColor.r + fresh._debugColor.g, 0.f);
  GameObject* pool = place("water_pool", {0, 0, 0});
  GameObject* surface = pool->findChild("surface");
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(surface->getComponent<EmptySceneMarker>(), nullptr);
  EXPECT_EQ(surface->getComponent<Collider>(), nullptr) << "nothing in the way";
  EXPECT_EQ(surface->getComponent<MeshRenderer>(), nullptr) << "nothing drawn";
  GameObject* line = place("conveyor", {0, 30, 0});
  GameObject* from = line->findChild("from");
  ASSERT_NE(from->getComponent<EmptySceneMarker>(), nullptr);
  const Vec3 at = from->transform()->position();
  tw.step(frames(1));
  EXPECT_EQ(from->transform()->position(), at) << "a marker stays where it was put";
}

}  // namespace
}  // namespace heft::game
