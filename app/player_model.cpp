#include "app/player_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <vector>

#include "app/app_bridge.h"
#include "app/headless_game.h"
#include "app/replay.h"
#include "app/script.h"
#include "engine/core/world.h"
#include "game/flow/game_state_manager.h"
#include "game/save/new_save_manager.h"
#include "game/sword/sword_manager.h"

namespace heft::app {
namespace {
namespace fs = std::filesystem;
constexpr float kFrame = 1.f / 60.f;
constexpr Vec3 kUp{0, 1, 0};

Vec2 flat(Vec3 v) { return Vec2(v.x, v.z); }

// Where one press of the left pad sends a weapon lying in `q`: its own z axis crossed with up.
Vec2 flipHeading(const Quat& q) {
  const Vec3 d = glm::cross(q * Vec3(0, 0, 1), kUp);
  return flat(d);
}

float signedAngle(Vec2 from, Vec2 to) { return std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)); }

// What the player sees in one frame.
struct Sight {
  bool weapon = false;
  Vec3 pos{0};
  Quat rot{1, 0, 0, 0};
  bool dead = false, offer = false, passed = false;
};

// The campfires and the flag of the level in order: the landmarks a player heads for.
std::vector<Vec2> landmarks(World& w, int level) {
  std::vector<Vec2> out;
  for (int p = 0; p < 5; ++p)
    if (GameObject* g = w.find("revive" + std::to_string(level) + "_" + std::to_string(p))) out.push_back(flat(g->transform()->position()));
  if (GameObject* f = w.find("FlagString" + std::to_string(level))) out.push_back(flat(f->transform()->position()));
  return out;
}

// The player's idea of where it is on the course: the nearest point of the route, never going
// back more than a short way (a player remembers how far it got).
struct RouteSense {
  std::vector<Vec2> points;
  float progress = 0;  // distance along the route

  float length() const {
    float s = 0;
    for (size_t i = 1; i < points.size(); ++i) s += glm::length(points[i] - points[i - 1]);
    return s;
  }
  Vec2 at(float s) const {
    for (size_t i = 1; i < points.size(); ++i) {
      const float l = glm::length(points[i] - points[i - 1]);
      if (s <= l || i + 1 == points.size()) return points[i - 1] + (points[i] - points[i - 1]) * std::clamp(s / std::max(l, 1e-3f), 0.f, 1.f);
      s -= l;
    }
    return points.empty() ? Vec2(0) : points.back();
  }
  float nearest(Vec2 p) const {
    float best = 1e9f, bestS = 0, s0 = 0;
    for (size_t i = 1; i < points.size(); ++i) {
      const Vec2 a = points[i - 1], b = points[i];
      const float l = glm::length(b - a);
      const float t = std::clamp(glm::dot(p - a, b - a) / std::max(l * l, 1e-6f), 0.f, 1.f);
      const float d = glm::length(a + (b - a) * t - p);
      if (d < best - 1e-3f) {
        best = d;
        bestS = s0 + t * l;
      }
      s0 += l;
    }
    return bestS;
  }
  void update(Vec2 p) {
    const float s = nearest(p);
    if (s > progress - 3) progress = std::max(progress, s);
  }
  void restartAt(Vec2 p) { progress = nearest(p); }
};

class Player {
 public:
  Player(World& w, int level, const PlayerStyle& style)
      : w_(w), level_(level), style_(style), rng_(style.seed * 2654435761u + 17u) {
    std::normal_distribution<float> jitter(0, 1);
    reactionFrames_ = std::max(1, int(std::lround((style.reactionSeconds + 0.02f * jitter(rng_)) / kFrame)));
    tolerance_ = glm::radians(22.f + 3.f * jitter(rng_));
    standUp_ = glm::radians(105.f + 8.f * jitter(rng_));
    lookAhead_ = 4.f + 0.5f * jitter(rng_);
    coastSeconds_ = std::max(0.1f, 0.3f + 0.05f * jitter(rng_));
    GameObject* gm = w.find("GameManager");
    sm_ = Ref<game::swordManager>(gm ? gm->getComponent<game::swordManager>() : nullptr);
    route_.points = landmarks(w, level);
    trace_ = std::getenv("HEFT_PLAYTEST_TRACE") != nullptr;
  }

  PlaytestResult play() {
    PlaytestResult r;
    tap("game/uiCanvas/startInterface/play");
    int tries = 1;
    float lastProgressAt = 0, bestProgress = 0;
    for (long frame = 0; frame * kFrame < style_.giveUpSeconds; ++frame) {
      w_.tick(kFrame);
      see();
      const float t = float(frame) * kFrame;
      if (seen_.size() <= size_t(reactionFrames_) + kRecall) continue;
      const Sight& s = perceived(0);  // what the player has taken in by now
      if (s.passed) {
        r.reachedFlag = true;
        note(r, tries, "reached the flag", t);
        break;
      }
      if (s.weapon && touchedFirstCampfire(s.pos)) r.reachedFirstCampfire = true;
      if (s.dead) {
        release();
        if (++deadFrames_ == int(0.8f / kFrame)) {
          note(r, tries, "died", t);
          if (tries == style_.tries) break;
          ++tries;
          tap("game/uiCanvas/playuiold/dead/box/retry");
          restarted_ = true;
        }
        continue;
      }
      deadFrames_ = 0;
      if (s.offer) {
        release();
        if (++offerFrames_ == int(0.6f / kFrame)) {
          r.reachedFirstCampfire = true;
          tap("game/uiCanvas/playuiold/buyRevivePoint/box/watchAd");  // a free campfire: watch the video
        }
        continue;
      }
      offerFrames_ = 0;
      if (!s.weapon) continue;
      if (restarted_) {
        route_.restartAt(flat(s.pos));
        restarted_ = false;
        // A new try is judged on its own: one that starts behind where the last one died (at an
        // earlier campfire) is not stuck for the time it takes to get back there.
        bestProgress = route_.progress;
        lastProgressAt = t;
      }
      route_.update(flat(s.pos));
      if (route_.progress > bestProgress + 1) {
        bestProgress = route_.progress;
        lastProgressAt = t;
      }
      if (t - lastProgressAt > 60) {
        note(r, tries, "stuck", t);
        break;
      }
      if (style_.blind) steerBlind();
      else steerCarefully();
      if (trace_ && frame % 30 == 0) {
        const Vec2 h = flipHeading(s.rot);
        std::fprintf(stderr, "t=%.1f pos=(%.2f %.2f %.2f) heading=(%.2f %.2f) xup=%.2f progress=%.1f action=%d rest=%d held=%d%d\n", t,
                     s.pos.x, s.pos.y, s.pos.z, h.x, h.y, glm::dot(s.rot * Vec3(1, 0, 0), kUp), route_.progress, int(action_),
                     resting() ? 1 : 0, held_[0] ? 1 : 0, held_[1] ? 1 : 0);
      }
    }
    r.triesUsed = tries;
    r.gameSeconds = float(w_.time().frameCount) * kFrame;
    if (!r.reachedFlag && r.story.find("stuck") == std::string::npos && r.story.find("died") == std::string::npos)
      note(r, tries, "ran out of time", r.gameSeconds);
    return r;
  }

 private:
  void note(PlaytestResult& r, int tries, const char* what, float t) {
    char line[160];
    const Sight& s = seen_.back();
    std::snprintf(line, sizeof line, "try %d: %s at (%.1f, %.1f, %.1f) after %.1f s\n", tries, what, s.pos.x, s.pos.y, s.pos.z, t);
    r.story += line;
  }

  void see() {
    Sight s;
    if (GameObject* g = sm_ ? sm_->playingsword.get() : nullptr) {
      s.weapon = true;
      s.pos = g->transform()->position();
      std::normal_distribution<float> noise(0, glm::radians(3.f));
      s.rot = glm::angleAxis(noise(rng_), kUp) * g->transform()->rotation();
    }
    s.dead = shown("game/uiCanvas/playuiold/dead");
    s.offer = shown("game/uiCanvas/playuiold/buyRevivePoint");
    s.passed = shown("game/uiCanvas/playuiold/passLevel");
    seen_.push_back(s);
    while (seen_.size() > size_t(reactionFrames_) + 1 + kRecall) seen_.pop_front();
    history_.push_back(s);
    while (history_.size() > 20) history_.pop_front();
  }

  // What the player took in `framesAgo` frames before what it takes in now.
  const Sight& perceived(int framesAgo) const { return seen_[seen_.size() - 1 - size_t(reactionFrames_ + framesAgo)]; }

  bool shown(const char* path) {
    GameObject* g = findForScript(w_, path);
    return g && g->activeInHierarchy();
  }

  bool touchedFirstCampfire(Vec3 p) const {
    return route_.points.size() > 2 && glm::length(flat(p) - route_.points[1]) < 1.5f;
  }

  // Resting as far as the eye can tell: the weapon has hardly moved over the last third of a second
  // it has seen, at any moment of it (a weapon at the top of a throw is back where it was a moment
  // before, but it was not resting in between).
  bool resting() const {
    const size_t n = 20 - size_t(reactionFrames_);
    if (history_.size() < 20) return false;
    const Sight& a = history_[0];
    for (size_t i = 1; i <= n; ++i)
      if (glm::length(history_[i].pos - a.pos) >= 0.05f) return false;
    return std::abs(glm::dot(a.rot, history_[n].rot)) > 0.9995f;
  }

  void tap(const char* path) {
    GameObject* g = findForScript(w_, path);
    std::string why;
    if (g) w_.module<AppBridge>()->tap(w_, *g, why);
  }

  void hold(int side, bool down) {
    if (held_[side] == down) return;
    std::string why;
    if (w_.module<AppBridge>()->steer(w_, side == 0 ? "left" : "right", down, why)) held_[side] = down;
  }
  void release() {
    hold(0, false);
    hold(1, false);
    action_ = Action::None;
  }

  void steerBlind() {
    std::uniform_real_distribution<float> on(1.0f, 3.0f), off(0.3f, 1.2f);
    if (--blindFrames_ > 0) return;
    const bool down = !held_[0];
    hold(0, down);
    blindFrames_ = int((down ? on(rng_) : off(rng_)) / kFrame);
  }

  void steerCarefully() {
    const Sight& s = perceived(0);
    const Vec2 aim = route_.at(route_.progress + lookAhead_) - flat(s.pos);
    const Vec2 heading = flipHeading(s.rot);
    const float lying = glm::dot(s.rot * Vec3(1, 0, 0), kUp);  // + flat side up, - down, 0 on its edge
    switch (action_) {
      case Action::Flip:
        // Hold until it is seen to have stood up past upright, then let it fall over.
        if (std::acos(std::clamp(glm::dot(s.rot * Vec3(0, 1, 0), startLength_), -1.f, 1.f)) > standUp_ ||
            ++actionFrames_ > int(1.2f / kFrame))
          release();
        return;
      case Action::Turn: {
        // Let go early: the weapon turns on while the hand reacts, and coasts a little after it
        // is let go. A player learns by how much from the speed it sees it turn at.
        const float left = signedAngle(heading, aim) * turnSense_;
        const float rate = std::abs(signedAngle(flipHeading(perceived(kRecall).rot), heading)) / (float(kRecall) * kFrame);
        if (left < rate * (float(reactionFrames_) * kFrame + coastSeconds_) || ++actionFrames_ > int(4.f / kFrame)) release();
        return;
      }
      case Action::Tip:
        if (++actionFrames_ > int(0.3f / kFrame)) release();
        return;
      case Action::None:
        break;
    }
    if (!resting() || glm::length(aim) < 1e-3f) return;
    if (glm::length(heading) < 0.5f) {
      // Lying on its edge the left pad only spins it: a short push on the right one tips it flat.
      action_ = Action::Tip;
      actionFrames_ = 0;
      hold(1, true);
      return;
    }
    const float error = glm::length(heading) > 0.5f ? signedAngle(heading, aim) : 0;
    // The right pad turns the heading one way only, which way depending on the side it lies on.
    // (Seen from above, flat side up it turns clockwise.) It turns a weapon lying flat or tilted on
    // a side face (a round weapon comes to rest a third of the way over), not one on its edge.
    const float sense = lying >= 0 ? -1.f : 1.f;
    const bool canTurn = std::abs(lying) > 0.4f && glm::length(heading) > 0.5f;
    if (canTurn && std::abs(error) > tolerance_ && (error * sense > 0 || std::abs(error) > glm::radians(150.f))) {
      tipsInARow_ = 0;
      action_ = Action::Turn;
      turnSense_ = sense;
      actionFrames_ = 0;
      hold(1, true);
      return;
    }
    // Pointing away from the way on and lying where the right pad cannot turn it (a round weapon
    // rolled part-way, or tilted on a side): a player would not flip it backwards, but tips it over
    // first (twice at most, then flips anyway, so that a weapon that will not tip still goes somewhere).
    if (!canTurn && std::abs(error) > glm::radians(90.f) && tipsInARow_ < 2) {
      ++tipsInARow_;
      action_ = Action::Tip;
      actionFrames_ = 0;
      hold(1, true);
      return;
    }
    tipsInARow_ = 0;
    // Facing the way on, or turned the wrong side up for the short turn: flip (which also turns it
    // over, so the next turn goes the other way).
    action_ = Action::Flip;
    actionFrames_ = 0;
    startLength_ = s.rot * Vec3(0, 1, 0);
    hold(0, true);
  }

  enum class Action { None, Flip, Turn, Tip };
  static constexpr int kRecall = 6;  // frames of what it saw that the player compares to judge speed

  World& w_;
  int level_;
  PlayerStyle style_;
  std::mt19937 rng_;
  int reactionFrames_ = 12;
  float tolerance_ = 0.4f, standUp_ = 1.8f, lookAhead_ = 4, coastSeconds_ = 0.3f;
  Ref<game::swordManager> sm_;
  RouteSense route_;
  std::deque<Sight> seen_, history_;
  bool held_[2] = {false, false};
  Action action_ = Action::None;
  int actionFrames_ = 0;
  Vec3 startLength_{0};
  float turnSense_ = 1;
  int deadFrames_ = 0, offerFrames_ = 0, blindFrames_ = 0;
  int tipsInARow_ = 0;  // tips tried in a row on a weapon that points away from the way on
  bool restarted_ = false;
  bool trace_ = false;
};

}  // namespace

PlaytestResult playtestLevel(const ReplayStart& start, const PlayerStyle& style, const fs::path& dir, Replay* recorded) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string error;
  std::unique_ptr<World> w = makeHeadlessGame(dir, error, recorded != nullptr);
  PlaytestResult r;
  if (!w || !checkStart(*w, start, error)) {
    r.story = "the game did not start: " + error + "\n";
    return r;
  }
  // A player who has just reached the level: it is open and current, its later campfires closed.
  applyStart(*w, start);
  for (int i = 0; i < 30; ++i) w->tick(kFrame);  // the menu opens
  Player player(*w, start.level, style);
  r = player.play();
  r.coins = runEnd(*w, start.level, 0).coins;
  if (recorded)
    if (auto* recorder = w->module<ReplayRecorder>()) *recorded = recorder->replay();
  w.reset();
  fs::remove_all(dir);
  return r;
}

PlaytestResult playtestLevel(int level, const PlayerStyle& style, const fs::path& dir) {
  ReplayStart start;
  start.level = level;
  return playtestLevel(start, style, dir, nullptr);
}

}  // namespace heft::app
