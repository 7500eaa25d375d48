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
#include "engine/ui/ui_module.h"
#include "game/flow/game_state_manager.h"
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
};

/// How the player steers: how far ahead it aims, how well the heading must match before it stops
/// turning (cosine), and how upright the weapon's x axis must stand for a turn.
struct Style {
  float lookAhead, aligned, upright;
};

/// Plays level `level` along waypoints (x, z); gives up after `limit` seconds of game time.
Outcome playLevel(int level, const std::vector<Vec2>& waypoints, const Vec3& flag, float limit, const Style& style) {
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
  gsm->reloadLevel(level);
  tw.advance(1.2);
  gsm->playGame();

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
    if (p.y < flag.y - 4) break;  // fell off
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

// The physics is chaotic, as for a person: a player who misses tries again, steering a little
// differently. The level counts as playable when one of a few steering styles reaches the flag.
TEST(Solver, LevelZeroCanBePlayedToTheFlag) {
  const std::vector<Vec2> route = {{-10, 0}, {-20, 0}, {-30, 0}, {-40, 0}, {-50, 0}, {-60, 0}, {-65, 0}};
  const Style styles[] = {{2, 0.97f, 0.4f}, {5, 0.995f, 0.7f}, {3, 0.97f, 0.7f}, {4, 0.985f, 0.6f}, {2, 0.995f, 0.7f}};
  std::string tries;
  bool reached = false;
  for (const Style& st : styles) {
    Outcome o = playLevel(0, route, {-65, 0.5f, 0}, 90, st);
    char line[160];
    std::snprintf(line, sizeof line, "look %.0f, cos %.3f, upright %.1f: %s at (%.1f, %.1f, %.1f) after %.1f s\n", st.lookAhead,
                  st.aligned, st.upright, o.reached ? "reached the flag" : "fell", o.last.x, o.last.y, o.last.z, o.seconds);
    tries += line;
    if (o.reached) {
      reached = true;
      break;
    }
  }
  EXPECT_TRUE(reached) << tries;
  std::printf("%s", tries.c_str());
}

}  // namespace
}  // namespace heft::game
