/*
 * Plays the game headless from a given start and measures where the weapon stands, so that
 * controls can be tried slice by slice. start() and rebuild() both build the world through open()
 * and finish with findRoute(), whose route, distances and lowest height look() and status() rely
 * on. playSlice() sets the controls before each tick and stops early on death or the flag, and
 * replay() returns what was done so far. stateDigest() condenses a world into one number, which
 * playReplay() also gives for a run played back in a fresh world, so the two can be compared.
 */
#include "app/heft_solve/solver_game.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/app_bridge.h"
#include "app/headless_game.h"
#include "app/script.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/game_state_manager.h"
#include "game/save/new_save.h"
#include "game/save/new_save_manager.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/sword_manager.h"

namespace heft::app::solve {
namespace {
namespace fs = std::filesystem;
constexpr float kFrame = 1.f / 60.f;
constexpr const char* kDeadPanel = "game/uiCanvas/playuiold/dead";
constexpr const char* kOfferPanel = "game/uiCanvas/playuiold/buyRevivePoint";
constexpr const char* kWatchVideo = "game/uiCanvas/playuiold/buyRevivePoint/box/watchAd";
constexpr const char* kPassPanel = "game/uiCanvas/playuiold/passLevel";
// How long the purchase panel shows before the video is asked for (as the player model waits).
constexpr int kOfferWait = 36;
// Below the lowest campfire or flag by this much, a weapon is falling where nothing catches it.
constexpr float kFallDepth = 2.5f;

// Each byte is mixed into the running value, so the result depends on order: the same values added
// in another sequence give another digest.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    // Hashes the value's raw bytes, so 0.0 and -0.0 count as different. Pass plain scalars:
    // padding inside a struct would bring in arbitrary bytes.
    bytes(&v, sizeof v);
  }
};

// Visits the parent before its children, in child order. The early return for the interface drops
// its whole subtree, while inactive objects are still walked and hashed.
void digestTree(const Transform& t, Fnv& f) {
  const GameObject& g = *t.gameObject();
  if (g.name() == "uiCanvas") return;  // the interface only shows the game
  f.bytes(g.name().data(), g.name().size());
  f.add(g.activeSelf());
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  f.add(p.x), f.add(p.y), f.add(p.z);
  f.add(q.w), f.add(q.x), f.add(q.y), f.add(q.z);
  if (const Rigidbody* b = g.getComponent<Rigidbody>()) {
    const Vec3 v = b->velocity(), w = b->angularVelocity();
    f.add(v.x), f.add(v.y), f.add(v.z), f.add(w.x), f.add(w.y), f.add(w.z);
  }
  for (size_t i = 0; i < t.childCount(); ++i) digestTree(*t.child(i), f);
}

template <class T>
T* onManager(World& w) {
  GameObject* gm = w.find("GameManager");
  return gm ? gm->getComponent<T>() : nullptr;
}

Vec2 flat(Vec3 v) { return Vec2(v.x, v.z); }

}  // namespace

const char* controlName(Control c) {
  switch (c) {
    case Control::None: return "none";
    case Control::Left: return "left";
    case Control::Right: return "right";
    case Control::Both: return "both";
  }
  return "?";
}

uint64_t stateDigest(World& world) {
  Fnv f;
  Scene& s = world.activeScene();
  for (size_t i = 0; i < s.rootCount(); ++i) digestTree(*s.root(i)->transform(), f);
  if (auto* nsm = onManager<game::newSaveManager>(world)) f.add(nsm->nowsave.coin);
  // With the frame count in it, two worlds with identical poses still differ if one has run
  // longer.
  f.add(world.time().frameCount);
  return f.h;
}

int threadCount() {
  std::error_code ec;
  int n = 0;
  // Linux lists one entry here per thread. If the directory can't be read, the loop doesn't run
  // and the result is 0.
  for (fs::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n;
}

std::string openFileUnder(const fs::path& dir) {
  std::error_code ec;
  const std::string root = fs::weakly_canonical(dir, ec).string();
  for (fs::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    const std::string target = fs::read_symlink(it->path(), e).string();
    // The added slash keeps a sibling out: with root /a/data, /a/data/x matches but /a/database
    // does not. An empty root is refused because a bare "/" would match every absolute path.
    if (!e && !root.empty() && target.rfind(root + "/", 0) == 0) return target;
  }
  return {};
}

// Builds the world and checks the start without applying it, which leaves rebuild() room to add
// its player first.
std::unique_ptr<SolverGame> SolverGame::open(const ReplayStart& start, const fs::path& dataDir, std::string& error) {
  std::unique_ptr<SolverGame> g(new SolverGame);
  g->start_ = start;
  g->world_ = makeHeadlessGame(dataDir, error, true);
  if (!g->world_) return nullptr;
  World& w = *g->world_;
  auto* gsm = onManager<game::gameStateManager>(w);
  // A level needs both a prefab and a save slot, hence the smaller count. Without the manager the
  // count is 0 and every level is refused.
  const int levels = gsm ? int(std::min<size_t>(gsm->levelPrefeb.size(), size_t(game::kSaveLevels))) : 0;
  if (start.level < 0 || start.level >= levels) {
    error = "there is no level " + std::to_string(start.level) + " (the game has levels 0 to " + std::to_string(levels - 1) + ")";
    return nullptr;
  }
  if (!checkStart(w, start, error)) {
    if (error.find("weapon") != std::string::npos) error = "there is no weapon named '" + start.weapon + "'";
    return nullptr;
  }
  return g;
}

bool SolverGame::findRoute(std::string& error) {
  World& w = *world_;
  route_.clear();
  for (int p = 0; p < 5; ++p)
    if (GameObject* c = w.find("revive" + std::to_string(start_.level) + "_" + std::to_string(p))) route_.push_back(flat(c->transform()->position()));
  GameObject* flag = w.find("FlagString" + std::to_string(start_.level));
  if (!flag || route_.empty()) {
    error = "level " + std::to_string(start_.level) + " has no start campfire or no flag";
    return false;
  }
  route_.push_back(flat(flag->transform()->position()));
  lowest_ = flag->transform()->position().y;
  for (int p = 0; p < 5; ++p)
    if (GameObject* c = w.find("revive" + std::to_string(start_.level) + "_" + std::to_string(p)))
      lowest_ = std::min(lowest_, c->transform()->position().y);
  // Running distance at each route point: points (0,0), (3,4) and (3,10) give 0, 5 and 11. It
  // stays the same length as route_, as look() indexes both together.
  routeAt_.assign(1, 0.f);
  for (size_t i = 1; i < route_.size(); ++i) routeAt_.push_back(routeAt_.back() + glm::length(route_[i] - route_[i - 1]));
  return true;
}

std::unique_ptr<SolverGame> SolverGame::start(const ReplayStart& start, const fs::path& dataDir, std::string& error) {
  std::unique_ptr<SolverGame> g = open(start, dataDir, error);
  if (!g) return nullptr;
  World& w = *g->world_;
  applyStart(w, start);
  for (int i = 0; i < 30; ++i) w.tick(kFrame);  // the start panel opens
  if (GameObject* play = findForScript(w, "game/uiCanvas/startInterface/play")) {
    std::string why;
    w.module<AppBridge>()->tap(w, *play, why);
  }
  w.tick(kFrame);
  if (!g->findRoute(error)) return nullptr;
  return g;
}

std::unique_ptr<SolverGame> SolverGame::rebuild(const Replay& replay, int offerFrames, bool tapped, const fs::path& dataDir,
                                                std::string& error) {
  std::unique_ptr<SolverGame> g = open(replay.start, dataDir, error);
  if (!g) return nullptr;
  World& w = *g->world_;
  // Played back as `heft --replay` would, but with no end: the player stays on, with nothing more to do.
  Replay endless = replay;
  endless.endFrame = std::numeric_limits<long>::max();
  w.addModule<ReplayPlayer>(std::move(endless));
  applyStart(w, replay.start);
  // The end frame is included, so an endFrame of 99 takes 100 ticks.
  for (long n = 0; n <= replay.endFrame; ++n) w.tick(kFrame);
  // Kept because replay() takes the events up to this replay's end from here.
  g->prefix_ = replay;
  g->rebuilt_ = true;
  g->offerFrames_ = offerFrames;
  g->tapped_ = tapped;
  if (!g->findRoute(error)) return nullptr;
  return g;
}

SolverGame::~SolverGame() = default;

bool SolverGame::shown(const char* path) {
  GameObject* g = findForScript(*world_, path);
  return g && g->activeInHierarchy();
}

void SolverGame::hold(Control c) {
  // As a replay presses them, so that playing the replay back does exactly what was done here.
  auto* cb = onManager<game::CBGameController>(*world_);
  if (!cb) return;
  const bool left = c == Control::Left || c == Control::Both;
  const bool right = c == Control::Right || c == Control::Both;
  // The button calls are made just when the wanted state differs from the controller's, so holding
  // a control across frames gives one press and no repeats.
  if (left != cb->isZRotating) left ? cb->LeftButtonDown() : cb->LeftButtonUp();
  if (right != cb->isYRotating) right ? cb->RightButtonDown() : cb->RightButtonUp();
}

Look SolverGame::playSlice(Control control, int frames) {
  World& w = *world_;
  for (int i = 0; i < frames; ++i) {
    const bool offer = shown(kOfferPanel);
    hold(offer ? Control::None : control);
    if (offer) {
      // Counts before comparing, so the first try comes on the 36th frame in a row with the panel
      // open. If the tap doesn't succeed, tapped_ stays false and the next frame tries again.
      if (++offerFrames_ >= kOfferWait && !tapped_) {
        if (GameObject* b = findForScript(w, kWatchVideo)) {
          std::string why;
          tapped_ = w.module<AppBridge>()->tap(w, *b, why);
        }
      }
    } else {
      // Once the panel is gone both values start over, so a later panel gets its full wait and its
      // own tap.
      offerFrames_ = 0;
      tapped_ = false;
    }
    w.tick(kFrame);
    if (status() != Status::Playing) break;
  }
  return look();
}

Status SolverGame::status() {
  // Tested first, so a passed level counts as the flag even if the weapon is gone or falling by
  // then.
  if (shown(kPassPanel)) return Status::Flag;
  auto* sm = onManager<game::swordManager>(*world_);
  GameObject* weapon = sm ? sm->playingsword.get() : nullptr;
  // With lowest_ at 1.0, the weapon counts as dead once its height drops below -1.5.
  if (!weapon || shown(kDeadPanel) || weapon->transform()->position().y < lowest_ - kFallDepth) return Status::Dead;
  return Status::Playing;
}

Look SolverGame::look() {
  World& w = *world_;
  Look l;
  const auto* recorder = w.module<ReplayRecorder>();
  l.frame = recorder ? recorder->replay().endFrame + 1 : 0;
  l.digest = stateDigest(w);
  l.length = routeAt_.empty() ? 0 : routeAt_.back();
  if (auto* nsm = onManager<game::newSaveManager>(w)) {
    l.coins = nsm->nowsave.coin;
    for (int p = 1; p < game::kRevivePointsPerLevel; ++p) l.revives += nsm->getRevivePoint(start_.level, p) ? 1 : 0;
  }
  l.status = status();
  auto* sm = onManager<game::swordManager>(w);
  GameObject* weapon = sm ? sm->playingsword.get() : nullptr;
  // Without a weapon the status is Dead and the position and course fields keep their defaults,
  // but frame, digest, length, coins and revives are already filled in.
  if (!weapon) return l;
  const Transform& t = *weapon->transform();
  l.pos = t.position();
  const Quat q = t.rotation();
  l.heading = flat(glm::cross(q * Vec3(0, 0, 1), Vec3(0, 1, 0)));
  // The absolute value makes a weapon standing upside down count as upright too.
  l.upright = std::abs((q * Vec3(0, 1, 0)).y);
  // The nearest point of the course, and how far along it that is.
  const Vec2 p = flat(l.pos);
  float best = 1e30f;
  for (size_t i = 1; i < route_.size(); ++i) {
    const Vec2 a = route_[i - 1], b = route_[i];
    const float len = glm::length(b - a);
    // Projects the weapon onto the segment and clamps to its ends. From a = (0,0) to b = (10,0), p
    // = (4,3) gives s = 0.4, so d is 3 and along is the segment's start distance plus 4. The lower
    // bound avoids dividing by zero when two route points coincide.
    const float s = std::clamp(glm::dot(p - a, b - a) / std::max(len * len, 1e-6f), 0.f, 1.f);
    const float d = glm::length(a + (b - a) * s - p);
    if (d < best) {
      best = d;
      l.off = d;
      l.along = routeAt_[i - 1] + s * len;
    }
  }
  return l;
}

Replay SolverGame::replay() const {
  const auto* recorder = world_->module<ReplayRecorder>();
  Replay r = recorder ? recorder->replay() : Replay{};
  if (!rebuilt_) return r;
  // The taps played back were not the pointer's, so the recorder has only the steering of the
  // part rebuilt: that part comes from the replay it was rebuilt from.
  std::vector<ReplayEvent> events = prefix_.events;
  // Recorded events up to the prefix's end frame are dropped, since the prefix already holds them
  // and they would otherwise appear twice.
  for (const ReplayEvent& e : r.events)
    if (e.frame > prefix_.endFrame) events.push_back(e);
  r.events = std::move(events);
  r.start = prefix_.start;
  return r;
}

bool playReplay(const Replay& replay, const fs::path& dataDir, RunEnd& end, uint64_t& digest, std::string& error) {
  std::unique_ptr<World> w = makeHeadlessGame(dataDir, error, false);
  if (!w || !checkStart(*w, replay.start, error)) return false;
  auto& player = w->addModule<ReplayPlayer>(replay);
  applyStart(*w, replay.start);
  // Allows up to two ticks beyond the inclusive end for the player to report that it finished; the
  // bound keeps a replay that never does from looping forever.
  for (long n = 0; n <= replay.endFrame + 2 && !player.finished(); ++n) w->tick(kFrame);
  if (!player.finished()) {
    error = "the replay did not finish";
    return false;
  }
  // A replay that reached its end still fails if the player met a problem on the way; the first
  // one is reported.
  if (!player.problems().empty()) {
    error = player.problems().front();
    return false;
  }
  end = player.ended();
  digest = stateDigest(*w);
  return true;
}

}  // namespace heft::app::solve
