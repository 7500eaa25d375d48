// A simple player that steers the real game's weapon through a level with the two controls and
// eyes only for where the weapon is and which way it lies: the right control turns its heading,
// the left one flips it forward. Reaching the flag shows the level can be played.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/register_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_module.h"
#include "engine/io/storage.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_module.h"
#include "game/flow/game_state_manager.h"
#include "game/save/new_save_manager.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/sword_manager.h"
#include "tests/support/harness.h"

namespace heft::game {
namespace {
namespace fs = std::filesystem;

struct Outcome {
  bool reached = false;
  float seconds = 0;
  Vec3 last{0};
  int retries = 0;
};

/// How the player steers: how far ahead it aims, how well the heading must match before it stops
/// turning (cosine), and how upright the weapon's x axis must stand for a turn.
struct Style {
  float lookAhead, aligned, upright, hold = -2;
};

/// Plays level `level` along waypoints (x, z); gives up after `limit` seconds of game time. Like a
/// player who has lit the level's campfires, it retries from the last one it touched after a fall,
/// at most `retries` times.
Outcome playLevel(int level, const std::vector<Vec2>& waypoints, const Vec3& flag, float limit, const Style& style,
                  int retries) {
  app::registerAllTypes();
  fs::path dir = fs::temp_directory_path() / ("heft-solver-" + std::to_string(::getpid()) + "-" + std::to_string(level));
  fs::remove_all(dir);
  storage::setDataDir(dir / "data");
  storage::setConfigDir(dir / "config");
  testing::TestWorld tw(1.f / 60.f);
  const ProjectSettings& project = Assets::of(tw.world()).project();
  tw->time().fixedDeltaTime = project.fixedDeltaTime;
  AudioSettings silent;
  silent.output = false;
  tw->addModule<AudioModule>(silent);
  PhysicsWorld::of(tw.world()).configure(physicsSettingsFrom(project));
  UiModule::of(tw.world());
  tw->setSceneSource(std::make_unique<FileSceneSource>(project.scenes));
  std::string err;
  EXPECT_TRUE(tw->loadSceneNow(1, &err)) << err;
  tw.step();
  GameObject* gm = tw->find("GameManager");
  auto* gsm = gm->getComponent<gameStateManager>();
  auto* sm = gm->getComponent<swordManager>();
  auto* steer = gm->getComponent<CBGameController>();
  auto* nsm = gm->getComponent<newSaveManager>();
  for (int point = 1; point <= 2; ++point) nsm->changelevelSave(level, point);
  gsm->reloadLevel(level);
  tw.advance(1.2);
  gsm->playGame();
  GameObject* deadPanel = tw->find("game")->find("uiCanvas/playuiold/dead");  // found while hidden
  auto* retry = deadPanel->find("box/retry")->getComponent<Button>();

  Outcome out;
  size_t next = 0;
  bool left = false, right = false;
  for (float t = 0; t < limit; t += tw.frameSeconds()) {
    tw.step();
    GameObject* w = sm->playingsword.get();
    if (!w) break;
    Vec3 p = w->transform()->position();
    out.last = p;
    if (glm::length(Vec2(p.x - flag.x, p.z - flag.z)) < 2.5f) {
      out.reached = true;
      out.seconds = t;
      break;
    }
    if (deadPanel->activeInHierarchy() || p.y < flag.y - 6) {  // died, or fell past every death zone
      if (out.retries++ == retries) break;
      steer->LeftButtonUp();
      steer->RightButtonUp();
      left = right = false;
      tw.advance(0.5);
      if (deadPanel->activeInHierarchy()) retry->fireClick();
      else gsm->tryAgain();
      tw.advance(1.0);
      continue;
    }
    while (next + 1 < waypoints.size() && glm::length(Vec2(p.x, p.z) - waypoints[next]) < 2.5f) ++next;
    // Where a left flip sends the weapon: across its own z axis, on the ground plane.
    Vec3 z = w->transform()->rotation() * kForward;
    Vec3 d = glm::cross(z, kUp);
    d.y = 0;
    // Aim a few units ahead along the route, back towards its middle line.
    Vec2 here(p.x, p.z), a = next > 0 ? waypoints[next - 1] : Vec2(0, 0), b = waypoints[next];
    Vec2 along = glm::length(b - a) > 1e-3f ? glm::normalize(b - a) : Vec2(-1, 0);
    Vec2 onLine = a + along * glm::dot(here - a, along);
    Vec2 goal = onLine + along * style.lookAhead - here;
    // Keep flipping forward; turn the heading with the right control while the weapon's own x axis
    // stands near upright (then its torque is mostly a turn about the vertical), in whichever of
    // the two uprights turns the heading toward the goal.
    bool wantLeft = true, wantRight = false;
    const float lxUp = (w->transform()->rotation() * kRight).y;
    if (glm::length(d) > 0.3f && glm::length(goal) > 0.1f) {
      Vec2 h = glm::normalize(Vec2(d.x, d.z)), g = glm::normalize(goal);
      float turn = h.y * g.x - h.x * g.y;  // > 0: the heading must turn by a positive yaw
      if (glm::dot(h, g) < style.aligned && std::abs(lxUp) > style.upright && (turn > 0) == (lxUp > 0)) wantRight = true;
      // Heading well off the goal: stop flipping forward until it is turned back (a player does
      // not run on towards the edge).
      if (glm::dot(h, g) < style.hold) wantLeft = false;
    }
    if (std::getenv("HEFT_SOLVER_TRACE") && int(t * 60) % 15 == 0)
      std::printf("t=%.2f p=(%.2f %.2f %.2f) d=(%.2f %.2f) up.x=%.2f L%d R%d\n", t, p.x, p.y, p.z, d.x, d.z,
                  (w->transform()->rotation() * kRight).y, wantLeft, wantRight);
    if (wantLeft != left) {
      if (wantLeft) steer->LeftButtonDown();
      else steer->LeftButtonUp();
      left = wantLeft;
    }
    if (wantRight != right) {
      if (wantRight) steer->RightButtonDown();
      else steer->RightButtonUp();
      right = wantRight;
    }
  }
  fs::remove_all(dir);
  return out;
}

struct Course {
  int level;
  std::vector<Vec2> route;
  Vec3 flag;
  float limit;
  int retries;
};

// The physics is chaotic, as for a person: a player who misses tries again, steering a little
// differently. A level counts as playable when one of a few steering styles reaches the flag.
class Solver : public ::testing::TestWithParam<Course> {};

TEST_P(Solver, LevelCanBePlayedToTheFlag) {
  const Course& c = GetParam();
  const Style styles[] = {{2, 0.97f, 0.4f}, {5, 0.995f, 0.7f}, {3, 0.97f, 0.7f}, {4, 0.985f, 0.6f}, {2, 0.995f, 0.7f},
                          {3, 0.97f, 0.5f, 0.5f}, {2, 0.97f, 0.4f, 0.7f}, {4, 0.985f, 0.6f, 0.3f}, {3, 0.99f, 0.6f, 0.8f}};
  std::string tries;
  bool reached = false;
  for (const Style& st : styles) {
    Outcome o = playLevel(c.level, c.route, c.flag, c.limit, st, c.retries);
    char line[160];
    std::snprintf(line, sizeof line, "look %.0f, cos %.3f, upright %.1f, hold %.1f: %s at (%.1f, %.1f, %.1f) after %.1f s, %d retries\n",
                  st.lookAhead, st.aligned, st.upright, st.hold, o.reached ? "reached the flag" : "fell", o.last.x, o.last.y, o.last.z, o.seconds, o.retries);
    tries += line;
    if (o.reached) {
      reached = true;
      break;
    }
  }
  EXPECT_TRUE(reached) << tries;
  std::printf("level %d\n%s", c.level, tries.c_str());
}

// Routes along the middle of each course, as the levels are laid out (docs/game/levels.md).
INSTANTIATE_TEST_SUITE_P(
    Levels, Solver,
    ::testing::Values(
        Course{0, {{-10, 0}, {-20, 0}, {-30, 0}, {-40, 0}, {-50, 0}, {-60, 0}, {-65, 0}}, {-65, 0.5f, 0}, 90, 0}),
    [](const ::testing::TestParamInfo<Course>& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace heft::game
