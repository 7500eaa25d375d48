// The levels as the game finds them: the named revive points with their campfire parts, the
// finish flag's trigger, death zones that catch what falls, and ground that holds a weapon at each
// revive point. Each level template is loaded from the asset folder and copied into a headless
// physics world.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/register.h"
#include "game/checkpoints/death_revival.h"
#include "game/checkpoints/revive_point.h"
#include "game/level_objects/creatures.h"
#include "game/level_objects/hazards.h"
#include "game/level_objects/platforms.h"
#include "game/level_objects/roaches.h"
#include "game/register_game.h"
#include "tests/support/game_setup.h"
#include "tests/support/harness.h"

namespace heft {
namespace {

constexpr int kPoints = 3;     // every level has revive points 0, 1 and 2
constexpr int kMostPoints = 5;  // and may have 3 and 4 on the way from 2 to the flag

// Counts the trigger zones a falling probe enters, by their objects' names.
class TriggerProbe : public Behaviour {
 public:
  void onTriggerEnter(Collider& other) override { entered.push_back(other.gameObject()->name()); }
  bool entered_(const std::string& name) const {
    for (const auto& n : entered)
      if (n == name) return true;
    return false;
  }
  std::vector<std::string> entered;
};

float horizontal(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool isUnder(const GameObject* g, const GameObject* ancestor) {
  for (; g; g = g->parent())
    if (g == ancestor) return true;
  return false;
}

void walk(GameObject* g, const std::function<void(GameObject*)>& f) {
  f(g);
  for (size_t i = 0; i < g->childCount(); ++i) walk(g->child(i), f);
}

class LevelTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    test::registerGameTestTypes();
    tw->time().fixedDeltaTime = 0.02f;
    physics = &PhysicsWorld::of(tw.world());
    tpl = Assets::of(tw.world()).loadTemplate("levels/level" + L());
    ASSERT_NE(tpl, nullptr) << "levels/level" << L();
    root = instantiate(*tpl);
    ASSERT_NE(root, nullptr);
    tw.step(1);  // colliders enter the physics world at the first step
  }
  std::string L() const { return std::to_string(GetParam()); }
  // How many revive points the level has (0, 1, 2 and the optional ones after them).
  int points() {
    int n = 0;
    while (n < kMostPoints && point(n)) ++n;
    return n;
  }
  // Revive point p of this level (nullptr if missing).
  GameObject* point(int p) {
    auto all = named("revive" + L() + "_" + std::to_string(p));
    return all.empty() ? nullptr : all[0];
  }
  // Every object of the level with the name, anywhere in its tree.
  std::vector<GameObject*> named(const std::string& name) {
    std::vector<GameObject*> out;
    walk(root, [&](GameObject* g) {
      if (g->name() == name) out.push_back(g);
    });
    return out;
  }
  std::vector<GameObject*> deathZones() {
    std::vector<GameObject*> out;
    walk(root, [&](GameObject* g) {
      if (g->compareTag("deathzone")) out.push_back(g);
    });
    return out;
  }
  GameObject* dropBox(Vec3 at, float size) {
    GameObject* g = tw->createObject("probe");
    g->transform()->setPosition(at);
    g->addComponent<Rigidbody>()->setMass(1);
    g->addComponent<BoxCollider>()->setSize({size, size, size});
    g->addComponent<TriggerProbe>();
    return g;
  }

  testing::TestWorld tw{0.02f};
  PhysicsWorld* physics = nullptr;
  GameObject* tpl = nullptr;
  GameObject* root = nullptr;
};

TEST_P(LevelTest, RevivePointsAreCampfiresWithASolidPoint) {
  ASSERT_GE(points(), kPoints);
  for (int p = 0; p < points(); ++p) {
    const std::string name = "revive" + L() + "_" + std::to_string(p);
    SCOPED_TRACE(name);
    auto found = named(name);
    ASSERT_EQ(found.size(), 1u) << "exactly one object named " << name;
    GameObject* rp = found[0];
    EXPECT_EQ(tw->find(name), rp) << "the game finds it by name";
    // The template carries the open (lit) look; with no save store here nothing is open, so
    // the running copy shows the closed look.
    GameObject* tplPoint = tpl->find(name);
    ASSERT_NE(tplPoint, nullptr) << "the template holds " << name;
    const struct {
      const char* child;
      const char* closedMaterial;
      const char* openMaterial;
    } parts[] = {{"SF_Prop_Firepit_02", "darkmatel", "matel"},
                 {"SF_Prop_Firepit_02_1", "darktrunk3", "trunk3"},
                 {"SF_Prop_Firepit_02_2", "darktrunk3", "trunk3"}};
    for (const auto& part : parts) {
      GameObject* c = rp->findChild(part.child);
      ASSERT_NE(c, nullptr) << part.child;
      auto* r = c->getComponent<MeshRenderer>();
      ASSERT_NE(r, nullptr) << part.child << " has a renderer";
      EXPECT_EQ(r->materialRef().name, part.closedMaterial) << part.child << " looks closed";
      EXPECT_NE(r->sharedMaterial(), nullptr) << part.child << "'s material loads";
      GameObject* tc = tplPoint->findChild(part.child);
      ASSERT_NE(tc, nullptr);
      EXPECT_EQ(tc->getComponent<MeshRenderer>()->materialRef().name, part.openMaterial) << part.child << " in the template looks open";
    }
    GameObject* pt = rp->findChild("point");
    ASSERT_NE(pt, nullptr);
    auto* behaviour = pt->getComponent<game::revivePoint>();
    ASSERT_NE(behaviour, nullptr) << "point carries the revive point";
    EXPECT_EQ(behaviour->reviveIndex, p);
    EXPECT_EQ(behaviour->pp.get(), rp->findChild("pp")) << "its fire is this campfire's";
    EXPECT_EQ(behaviour->spr.get(), rp->findChild("spr"));
    ASSERT_NE(pt, nullptr);
    auto* col = pt->getComponent<Collider>();
    ASSERT_NE(col, nullptr) << "point has a collider";
    EXPECT_FALSE(col->isTrigger()) << "the weapon must be able to touch it";
    EXPECT_TRUE(col->enabled());
    GameObject* pp = rp->findChild("pp");
    ASSERT_NE(pp, nullptr);
    EXPECT_FALSE(pp->activeSelf()) << "no fire until the point is reached";
    EXPECT_NE(pp->getComponent<ParticleEmitter>(), nullptr);
    GameObject* spr = rp->findChild("spr");
    ASSERT_NE(spr, nullptr);
    auto* sprite = spr->getComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->color.a, 0.f) << "the glow starts invisible";
  }
}

TEST_P(LevelTest, FlagHasATriggerAndASignAndPointsLieOnTheWayToIt) {
  auto flags = named("FlagString" + L());
  ASSERT_EQ(flags.size(), 1u);
  GameObject* flag = flags[0];
  bool trigger = false;
  for (Collider* c : flag->getComponentsInChildren<Collider>(true)) trigger |= c->isTrigger();
  EXPECT_TRUE(trigger) << "the flag needs a trigger the weapon passes through";
  EXPECT_NE(flag->find("sign"), nullptr);

  ASSERT_NE(point(0), nullptr);
  const Vec3 start = point(0)->transform()->position();
  const float toFlag = horizontal(start, flag->transform()->position());
  EXPECT_GE(toFlag, 40.f);
  EXPECT_LE(toFlag, 120.f);
  const float d1 = horizontal(start, point(1)->transform()->position());
  const float d2 = horizontal(start, point(2)->transform()->position());
  // The progress bar places points 1 and 2 by these distances, as fractions of the flag's.
  EXPECT_GT(d1, 0.2f * toFlag);
  EXPECT_LT(d1, 0.45f * toFlag);
  EXPECT_GT(d2, d1);
  EXPECT_GT(d2, 0.5f * toFlag);
  EXPECT_LT(d2, 0.8f * toFlag);
  // Points after 2 lie further on, each before the flag.
  float last = d2;
  for (int p = kPoints; p < points(); ++p) {
    SCOPED_TRACE("revive" + L() + "_" + std::to_string(p));
    const float d = horizontal(start, point(p)->transform()->position());
    EXPECT_GT(d, last);
    EXPECT_LT(d, toFlag - 5.f);
    last = d;
  }
  EXPECT_EQ(named("revive" + L() + "_" + std::to_string(points() + 1)).size(), 0u) << "revive points are numbered without a hole";
}

TEST_P(LevelTest, CourseIsStaticOnLayerZeroWithDeathZonesBelowIt) {
  int solid = 0;
  // Coins and stars sit on the ignore-raycast layer so that rays looking for ground pass them.
  GameObject *coins = root->findChild("coins"), *stars = root->findChild("stars");
  // Only the level objects under "hazards" move (a knife's pivot), and only as the level drives
  // them: kinematic bodies that nothing pushes, or a conveyor's boxes, whose behaviour sets their
  // velocity every step, without gravity and with their turning locked, or the crates a drop lift
  // carries, free bodies that fall only once their lift has dropped (it names them), or a cube creature,
  // which walks and lunges on the course as its behaviour turns it (physics does not turn it).
  GameObject* hazards = root->findChild("hazards");
  std::vector<GameObject*> liftCrates;
  walk(root, [&](GameObject* g) {
    if (auto* l = g->getComponent<game::lift>())
      for (const Ref<GameObject>& b : l->brother)
        if (b) liftCrates.push_back(b.get());
  });
  walk(root, [&](GameObject* g) {
    auto* body = g->getComponent<Rigidbody>();
    const bool crate = std::find(liftCrates.begin(), liftCrates.end(), g) != liftCrates.end();
    if (hazards && isUnder(g, hazards) && body && crate) {
      EXPECT_FALSE(body->useGravity()) << g->path() << " waits on its lift";
    } else if (hazards && isUnder(g, hazards) && body && g->getComponent<game::autowalkBox>()) {
      EXPECT_FALSE(body->useGravity()) << g->path() << " rides its line";
      EXPECT_EQ(body->constraints() & kFreezeRotation, uint32_t(kFreezeRotation)) << g->path() << " does not turn";
    } else if (hazards && isUnder(g, hazards) && body && g->getComponent<game::cubb>()) {
      EXPECT_TRUE(body->useGravity()) << g->path() << " stands on the ground";
      EXPECT_EQ(body->constraints() & kFreezeRotation, uint32_t(kFreezeRotation)) << g->path() << " does not tumble";
    } else if (hazards && isUnder(g, hazards) && body) {
      EXPECT_TRUE(body->isKinematic()) << g->path() << " moves only as its behaviour drives it";
    } else {
      EXPECT_EQ(body, nullptr) << g->path() << " must be static";
    }
    bool pickup = g != coins && g != stars && (isUnder(g, coins) || isUnder(g, stars));
    EXPECT_EQ(g->layer(), pickup ? kIgnoreRaycastLayer : 0) << g->path();
  });
  GameObject* course = root->findChild("course");
  ASSERT_NE(course, nullptr);
  for (Collider* c : course->getComponentsInChildren<Collider>()) solid += c->isTrigger() ? 0 : 1;
  EXPECT_GE(solid, 2) << "the course has solid ground";

  auto zones = deathZones();
  ASSERT_FALSE(zones.empty());
  float lowestPoint = 1e9f, lowestZone = 1e9f;
  for (int p = 0; p < kPoints; ++p) lowestPoint = std::min(lowestPoint, point(p)->transform()->position().y);
  for (GameObject* z : zones) {
    SCOPED_TRACE(z->path());
    auto* c = z->getComponent<Collider>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isTrigger()) << "death zones catch, they do not hold";
    EXPECT_NE(z->name().find("deathzone"), std::string::npos) << "named clearly";
    EXPECT_NE(z->getComponent<game::youdead>(), nullptr) << "touching it ends the run";
    lowestZone = std::min(lowestZone, z->transform()->position().y);
  }
  EXPECT_LT(lowestZone, lowestPoint - 4) << "a kill plane lies well below the course";
}

// A level's roach nests keep releasing roaches for as long as it is played: they must come onto
// the course, leave it again off its edges, and never add up. Over three minutes of play the
// roaches alive stay within the nests' caps, none lingers below a nest's kill depth, and the rest
// of the level stays the objects it was.
class RoachLevelTest : public LevelTest {};

TEST_P(RoachLevelTest, RoachesComeOntoTheCourseLeaveItAndNeverAddUp) {
  std::vector<game::roachfaher*> nests;
  walk(root, [&](GameObject* g) {
    if (auto* n = g->getComponent<game::roachfaher>()) nests.push_back(n);
  });
  ASSERT_FALSE(nests.empty()) << "a level with roaches has roach nests";
  size_t cap = 0;
  for (auto* n : nests) cap += size_t(std::max(n->most, 1));
  GameObject* course = root->findChild("course");
  ASSERT_NE(course, nullptr);
  auto roaches = [&] {
    std::vector<GameObject*> out;
    walk(root, [&](GameObject* g) {
      if (g->layer() == game::kRoachLayer && g->getComponent<game::rigRoach>()) out.push_back(g);
    });
    return out;
  };
  auto others = [&] {
    size_t n = 0;
    walk(root, [&](GameObject* g) { n += g->layer() == game::kRoachLayer ? 0 : 1; });
    return n;
  };
  const size_t rest = others();
  size_t most = 0;
  bool onCourse = false, fell = false;
  // Four looks a second: a roach takes more than one to fall from the course to its nest's kill depth.
  for (int look = 1; look <= 180 * 4; ++look) {
    const float second = float(look) / 4;
    tw.advance(0.25);
    const auto live = roaches();
    most = std::max(most, live.size());
    ASSERT_LE(live.size(), cap) << "at " << second << " s";
    for (auto* n : nests) ASSERT_LE(n->liveRoaches(), size_t(std::max(n->most, 1)));
    for (GameObject* r : live) {
      const Vec3 at = r->transform()->position();
      // Over the course's own ground, not the nest's channel: the roaches reach the weapon's way.
      RaycastHit hit;
      if (physics->raycast(at + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), hit, 1.f, 1u << 0, QueryTriggers::Ignore) &&
          isUnder(hit.gameObject, course) && std::abs(at.z - point(0)->transform()->position().z) < 3.5f)
        onCourse = true;
      if (at.y < point(0)->transform()->position().y - 2.f) fell = true;
      for (auto* n : nests)
        EXPECT_GT(at.y, n->transform()->position().y - n->killDepth - 1.f) << r->path() << " fell out of sight and lingers";
    }
    ASSERT_EQ(others(), rest) << "the level's other objects change as roaches come and go, at " << second << " s";
  }
  EXPECT_GT(most, nests.size()) << "the nests release roaches";
  EXPECT_TRUE(onCourse) << "no roach came onto the course";
  EXPECT_TRUE(fell) << "no roach fell off the course";
}

// The roaches are a threat, not scenery: a weapon left standing in a run's stream is shoved off
// toward the course's open -z edge (or over it) within a few seconds, while one the roaches never
// reach, on the far side of the run's trench, stays where it was.
TEST_P(RoachLevelTest, AStreamShovesAWeaponLeftStandingInItTowardTheOpenEdge) {
  GameObject* weaponTpl = Assets::of(tw.world()).loadTemplate("weapons/salami");
  ASSERT_NE(weaponTpl, nullptr);
  std::vector<Vec3> nests;
  walk(root, [&](GameObject* g) {
    if (g->getComponent<game::roachfaher>()) nests.push_back(g->transform()->position());
  });
  ASSERT_FALSE(nests.empty());
  tw.advance(12);  // the streams are under way
  const float top = point(0)->transform()->position().y;
  // Where each run's roaches come onto the course, just past its channel's mouth, and one spot
  // before the first run's trench, where no roach comes.
  struct Spot {
    Vec3 at;
    bool inStream;
  };
  std::vector<Spot> spots;
  for (const Vec3& n : nests) {
    // A nest stands 14 units up its channel, which runs along the 135° heading.
    const float channelEnd = n.x + 14.f * std::sqrt(0.5f);
    spots.push_back({{channelEnd + 1.f, top + 0.3f, 1.f}, true});
  }
  spots.push_back({{point(0)->transform()->position().x - 4.f, top + 0.3f, 0.f}, false});
  std::vector<GameObject*> weapons;
  for (const Spot& s : spots) weapons.push_back(instantiate(*weaponTpl, s.at, quatFromEuler({0, 90, 0})));
  tw.advance(0.5);  // settled on the ground
  std::vector<Vec3> rest;
  for (GameObject* w : weapons) rest.push_back(w->getComponent<Rigidbody>()->worldCenterOfMass());
  tw.advance(6);
  for (size_t i = 0; i < spots.size(); ++i) {
    SCOPED_TRACE("weapon at x " + std::to_string(spots[i].at.x));
    const Vec3 now = weapons[i]->getComponent<Rigidbody>()->worldCenterOfMass();
    if (spots[i].inStream) {
      const bool over = now.y < top - 1.f;
      EXPECT_TRUE(over || rest[i].z - now.z > 0.8f) << "shoved only " << rest[i].z - now.z << " toward the open edge";
    } else {
      EXPECT_LT(horizontal(now, rest[i]), 0.05f) << "out of the roaches' way, nothing moves it";
    }
  }
}

TEST_P(LevelTest, RevivePointsStandOnFlatGroundWithRoomToHover) {
  for (int p = 0; p < points(); ++p) {
    SCOPED_TRACE("revive" + L() + "_" + std::to_string(p));
    const Vec3 at = point(p)->transform()->position();
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast(at + Vec3(0, 0.01f, 0), Vec3(0, -1, 0), hit, 1.f, kDefaultRaycastLayers, QueryTriggers::Ignore))
        << "ground within 1 unit below the point";
    EXPECT_FALSE(hit.collider->isTrigger());
    // Flat around the campfire, on every side, at the point's own height.
    for (Vec3 side : {Vec3(1.5f, 0, 0), Vec3(-1.5f, 0, 0), Vec3(0, 0, 1.5f), Vec3(0, 0, -1.5f)}) {
      ASSERT_TRUE(physics->raycast(at + side + Vec3(0, 1, 0), Vec3(0, -1, 0), hit, 2.f, kDefaultRaycastLayers, QueryTriggers::Ignore))
          << "ground beside the point at " << side.x << "," << side.z;
      EXPECT_NEAR(hit.point.y, at.y, 0.02f) << "flat at " << side.x << "," << side.z;
    }
    // Nothing between the campfire and where the weapon hovers, 3 units up.
    ASSERT_TRUE(physics->raycast(at + Vec3(0, 3.5f, 0), Vec3(0, -1, 0), hit, 4.f, kDefaultRaycastLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.gameObject, point(p)->findChild("point")) << "first thing below the hover spot is the campfire";
  }
}

TEST_P(LevelTest, BoxDroppedAtEachRevivePointComesToRestOnTheGround) {
  std::vector<GameObject*> boxes;
  const int n = points();
  for (int p = 0; p < n; ++p) boxes.push_back(dropBox(point(p)->transform()->position() + Vec3(0, 3, 0), 2.f));
  tw.advance(4.0);
  for (int p = 0; p < n; ++p) {
    SCOPED_TRACE("revive" + L() + "_" + std::to_string(p));
    const Vec3 at = point(p)->transform()->position();
    auto* body = boxes[size_t(p)]->getComponent<Rigidbody>();
    EXPECT_LT(glm::length(body->velocity()), 0.05f) << "at rest";
    const float bottom = boxes[size_t(p)]->transform()->position().y - 1.f;
    EXPECT_GE(bottom, at.y - 0.05f) << "did not sink or fall";
    EXPECT_LE(bottom, at.y + 1.f) << "rests on the ground or the campfire";
    // What holds it up is the course, not just the campfire's own collider.
    std::vector<RaycastHit> hits;
    physics->raycastAll(boxes[size_t(p)]->transform()->position(), Vec3(0, -1, 0), hits, 4.f, kDefaultRaycastLayers,
                        QueryTriggers::Ignore);
    GameObject* course = root->findChild("course");
    const RaycastHit* ground = nullptr;
    for (const RaycastHit& h : hits)
      if (h.gameObject != boxes[size_t(p)] && h.gameObject != point(p)->findChild("point")) {
        ground = &h;
        break;
      }
    ASSERT_NE(ground, nullptr) << "no ground under the box";
    EXPECT_TRUE(isUnder(ground->gameObject, course)) << ground->gameObject->path();
    EXPECT_NEAR(ground->point.y, at.y, 0.05f);
    const auto& entered = boxes[size_t(p)]->getComponent<TriggerProbe>()->entered;
    EXPECT_TRUE(entered.empty()) << "touched nothing deadly, but entered " << (entered.empty() ? "" : entered[0]);
  }
}

TEST_P(LevelTest, EveryDeathZoneCatchesWhatFallsIntoItAndTheVoidCatchesFallsOffTheEdge) {
  struct Drop {
    std::string zone;
    GameObject* box;
  };
  std::vector<Drop> drops;
  // Lava under an exploding floor catches what falls in once the tiles over it have blown up, and
  // lava under a swinging bridge or a conveyor where the bridge or a box has moved off (here: the
  // bridges and the conveyors are taken away).
  std::vector<GameObject*> tiles;
  walk(root, [&](GameObject* g) {
    if (g->getComponent<game::bombFloor>() || g->getComponent<game::bridgeMove>() || g->getComponent<game::autoBoxGroup>())
      tiles.push_back(g);
  });
  for (GameObject* t : tiles) tw->destroy(t);
  if (!tiles.empty()) tw.step(1);
  for (GameObject* z : deathZones()) {
    if (z->name() == "deathzone_void") continue;
    auto* col = z->getComponent<BoxCollider>();
    ASSERT_NE(col, nullptr) << z->path();
    // The box falls where the zone is open from above: its middle, or, where something the weapon
    // crosses by spans it (a beam over lava), the first spot across it that nothing covers.
    const Transform& t = *z->transform();
    const Vec3 top = col->center() + Vec3(0, col->size().y / 2, 0);
    bool open = false;
    Vec3 at(0);
    for (float u : {0.f, 0.35f, -0.35f, 0.45f, -0.45f})
      for (float v : {0.f, 0.35f, -0.35f, 0.45f, -0.45f}) {
        if (open) break;
        const Vec3 spot = t.position() + t.rotation() * (top + Vec3(u * col->size().x, 0, v * col->size().z));
        RaycastHit first;
        if (physics->raycast(spot + Vec3(0, 10, 0), Vec3(0, -1, 0), first, 20.f, kDefaultRaycastLayers, QueryTriggers::Collide) &&
            first.gameObject == z) {
          open = true;
          at = spot;
        }
      }
    ASSERT_TRUE(open) << z->path() << " is covered all over: nothing can fall into it";
    drops.push_back({z->name(), dropBox(at + Vec3(0, 2, 0), 0.4f)});
  }
  // Behind the start, past the start platform's end.
  drops.push_back({"deathzone_void", dropBox(point(0)->transform()->position() + Vec3(20, 2, 0), 0.4f)});
  tw.advance(3.0);
  for (const Drop& d : drops) {
    EXPECT_TRUE(d.box->getComponent<TriggerProbe>()->entered_(d.zone)) << d.zone << " did not catch a box dropped into it";
  }
}

TEST_P(LevelTest, ABoxLandingByTheFlagIsInItsTrigger) {
  GameObject* flag = named("FlagString" + L())[0];
  GameObject* box = dropBox(flag->transform()->position() + Vec3(1.2f, 2, 0.8f), 0.5f);
  tw.advance(2.0);
  EXPECT_TRUE(box->getComponent<TriggerProbe>()->entered_(flag->name()));
  EXPECT_FALSE(box->getComponent<TriggerProbe>()->entered_("deathzone_void")) << "the flag stands on ground";
}

// The intended way through each level as a line on the ground (x, z), and the gaps on it that
// must be vaulted. Walking it in half-unit steps finds holes, seams and walls in the course.
struct Route {
  int level;
  std::vector<std::pair<float, float>> corners;
  int gaps;
  int beams = 0;  // stretches over ground under 3 units across
  float step = 0.55f;  // the highest step up or down on the way (a hard one is 1.5)
};
const Route kRoutes[] = {
    {0, {{0, 0}, {-44, 0}}, 0},
    {1, {{0, 0}, {-21, 0}, {-21, 44}}, 0},
    {2, {{0, 0}, {-48, 0}}, 1},
    {3, {{0, 0}, {-56, 0}}, 0},
    {4, {{0, 0}, {-60, 0}}, 0},
    {5, {{0, 0.75}, {-70, 0.75}}, 0, 0, 1.55f},  // beside the seam between the exploding tiles, sunk 1–1.5 in their pits
    {6, {{0, 0}, {-64, 0}}, 6},        // half a unit of lava at either end of each bridge, centred
    {7, {{0, 0.75}, {-70, 0.75}}, 11, 3},  // beside the tiles' seam; between the boxes, and before a far lip; the boxes are narrow
    {8, {{0, 0}, {-100, 0}}, 1},         // the lava before the last pads
    {9, {{0, 0}, {-22, 0}, {-42, 15}, {-66, 15}}, 0, 3},  // along the middle of each beam, turned at the campfires
    {10, {{0, 0}, {-67, 0}}, 0, 2},  // through the creatures' stretches, each under 3 units across
    {11, {{0, 0}, {-116, 0}}, 4, 1},  // the roach runs' trenches and the finale's gap; the narrow path at its end
};
const Route& routeOf(int level) {
  for (const Route& r : kRoutes)
    if (r.level == level) return r;
  ADD_FAILURE() << "no route for level " << level;
  return kRoutes[0];
}

// The level objects the weapon stands on: exploding floor tiles, swinging bridges, conveyor boxes,
// bounce pads and drop lifts.
bool isFloor(GameObject* g) {
  return g->getComponent<game::bombFloor>() || g->getComponent<game::bridgeMove>() || g->getComponent<game::autowalkBox>() ||
         g->getComponent<game::pong>() || g->getComponent<game::lift>();
}

// Whether a solid hit from above is what the weapon stands on: the course or a campfire near the
// course's height (not the floor of a pit), or a level object it stands on at any depth (exploding
// tiles may lie sunk in their pit).
bool standsOn(const RaycastHit& h, GameObject* course) {
  return isFloor(h.gameObject) || (h.point.y > -1.f && (isUnder(h.gameObject, course) || h.gameObject->name() == "point"));
}

TEST_P(LevelTest, TheRouteHasGroundAllTheWayExceptAtItsGapsAndNoClimbAboveOneStep) {
  const Route& route = routeOf(GetParam());
  GameObject* hazards = root->findChild("hazards");
  constexpr float kStep = 0.25f;
  float lastHeight = 0;
  bool inGap = false, haveLast = false;
  // How far back the route last stood on a bounce pad or a drop lift, and a deep drop still waiting
  // for the lift that should be at it (the seam between a lift and its shaft's wall comes first).
  constexpr float kNear = 0.5f;
  float sincePad = 1e9f, sinceLift = 1e9f, dropAwaitsLift = -1;
  std::string dropAt;
  float gapLength = 0;
  int gaps = 0;
  for (size_t c = 0; c + 1 < route.corners.size(); ++c) {
    const Vec3 a(route.corners[c].first, 0, route.corners[c].second), b(route.corners[c + 1].first, 0, route.corners[c + 1].second);
    const int n = int(glm::length(b - a) / kStep);
    for (int i = 0; i <= n; ++i) {
      const Vec3 at = a + (b - a) * (float(i) / float(n));
      // The ground is the first solid thing below that is not a hazard hanging over the way (a
      // knife's gallows and blade): what hangs over the route is not what the weapon stands on.
      // An exploding floor tile is floor: the weapon stands on it until it blows up; so is a
      // swinging bridge, here where it starts, in the middle of its swing, and so are a
      // conveyor's boxes where they start.
      RaycastHit hit;
      std::vector<RaycastHit> hits;
      physics->raycastAll(at + Vec3(0, 10, 0), Vec3(0, -1, 0), hits, 30.f, kDefaultRaycastLayers, QueryTriggers::Ignore);
      bool found = false;
      for (const RaycastHit& h : hits) {
        if (hazards && isUnder(h.gameObject, hazards) && !isFloor(h.gameObject)) continue;
        hit = h;
        found = true;
        break;
      }
      const bool ground = found && standsOn(hit, root->findChild("course"));
      if (!ground) {
        if (!inGap) {
          ++gaps;
          gapLength = 0;
          // Whatever is under a gap kills.
          RaycastHit below;
          ASSERT_TRUE(physics->raycast(at + Vec3(0, 10, 0), Vec3(0, -1, 0), below, 30.f, kDefaultRaycastLayers, QueryTriggers::Collide));
          EXPECT_TRUE(below.gameObject->compareTag("deathzone")) << "under the gap at " << at.x << "," << at.z;
        }
        inGap = true;
        gapLength += kStep;
        sincePad += kStep;
        sinceLift += kStep;
        EXPECT_LE(gapLength, 2.01f) << "gap too wide to vault at " << at.x << "," << at.z;
        continue;
      }
      inGap = false;
      // A bounce pad throws the weapon up a climb no flip makes, and a drop lift takes it down a
      // drop as deep as its shaft: a climb above one step must come straight after a pad, a deep
      // drop at a lift (just before or after it).
      sincePad = hit.gameObject->getComponent<game::pong>() ? 0 : sincePad + kStep;
      sinceLift = hit.gameObject->getComponent<game::lift>() ? 0 : sinceLift + kStep;
      if (dropAwaitsLift >= 0) {
        if (sinceLift == 0) dropAwaitsLift = -1;
        else if ((dropAwaitsLift -= kStep) < 0) ADD_FAILURE() << "a deep drop with no lift to take it at " << dropAt;
      }
      if (haveLast) {
        const float rise = hit.point.y - lastHeight;
        const std::string where = std::to_string(at.x) + "," + std::to_string(at.z);
        if (rise > route.step) {
          EXPECT_LE(sincePad, kNear + kStep) << "a climb of " << rise << " with no bounce pad before it at " << where;
          EXPECT_LE(rise, 3.f) << "higher than a pad throws reliably at " << where;
        } else if (rise < -route.step && sinceLift > kNear + kStep && dropAwaitsLift < 0) {
          dropAwaitsLift = kNear;
          dropAt = where;
        }
      }
      lastHeight = hit.point.y;
      haveLast = true;
    }
  }
  EXPECT_EQ(gaps, route.gaps);
  EXPECT_FALSE(inGap) << "the route ends on ground";
  EXPECT_LT(dropAwaitsLift, 0) << "a deep drop with no lift to take it at " << dropAt;
}

// Where the route runs over narrow ground (under 3 units across), what lies just past either edge
// kills or stops the weapon at the edge: a weapon that slips off a narrow plank dies, it does not
// land on a ledge beside it; a kerb or a pit's wall rising above the ground may guard an edge
// instead. Level objects that move over the ground (creatures, blades) are looked through. Counts
// the stretches of the route that run over such narrow ground.
TEST_P(LevelTest, BesideEveryNarrowStretchOfTheRouteIsDeath) {
  const Route& route = routeOf(GetParam());
  GameObject* course = root->findChild("course");
  GameObject* hazards = root->findChild("hazards");
  // The solid ground at (x, z) near the course's height, if any: the course, a campfire or a level
  // object the weapon stands on.
  auto groundAt = [&](Vec3 at) {
    std::vector<RaycastHit> hits;
    physics->raycastAll(at + Vec3(0, 10, 0), Vec3(0, -1, 0), hits, 30.f, kDefaultRaycastLayers, QueryTriggers::Ignore);
    for (const RaycastHit& h : hits) {
      if (hazards && isUnder(h.gameObject, hazards) && !isFloor(h.gameObject)) continue;
      return standsOn(h, course);
    }
    return false;
  };
  // The height of the ground's top at (x, z): the first solid thing a ray from above meets that is
  // not a level object moving over it.
  auto groundTop = [&](Vec3 at) {
    std::vector<RaycastHit> hits;
    physics->raycastAll(at + Vec3(0, 10, 0), Vec3(0, -1, 0), hits, 30.f, kDefaultRaycastLayers, QueryTriggers::Ignore);
    for (const RaycastHit& h : hits)
      if (!(hazards && isUnder(h.gameObject, hazards) && !isFloor(h.gameObject))) return h.point.y;
    return -100.f;
  };
  constexpr float kStep = 0.25f, kNarrow = 3.f;
  constexpr int kMouth = 8;  // samples (two units) at either end of a stretch, where it meets wider ground
  int stretches = 0;
  bool inNarrow = false;
  struct Sample {
    bool narrow = false;
    std::string fault;  // what lies past an edge that neither kills nor guards, if anything
  };
  std::vector<Sample> samples;
  for (size_t c = 0; c + 1 < route.corners.size(); ++c) {
    const Vec3 a(route.corners[c].first, 0, route.corners[c].second), b(route.corners[c + 1].first, 0, route.corners[c + 1].second);
    const Vec3 across = glm::normalize(Vec3(b.z - a.z, 0, a.x - b.x));
    const int n = int(glm::length(b - a) / kStep);
    for (int i = 0; i <= n; ++i) {
      const Vec3 at = a + (b - a) * (float(i) / float(n));
      Sample& sample = samples.emplace_back();
      if (!groundAt(at)) continue;  // a gap: the route test checks those
      // How far the ground reaches to either side, and what lies just past it.
      float reach[2] = {0, 0};
      for (int side = 0; side < 2; ++side) {
        const Vec3 dir = across * (side == 0 ? 1.f : -1.f);
        while (reach[side] < kNarrow && groundAt(at + dir * (reach[side] + 0.05f))) reach[side] += 0.05f;
      }
      const bool narrow = reach[0] + reach[1] < kNarrow;
      if (narrow && !inNarrow) ++stretches;
      inNarrow = narrow;
      sample.narrow = narrow;
      if (!narrow) continue;
      for (int side = 0; side < 2; ++side) {
        const Vec3 past = at + across * ((side == 0 ? 1.f : -1.f) * (reach[side] + 0.3f));
        std::vector<RaycastHit> hits;
        physics->raycastAll(past + Vec3(0, 10, 0), Vec3(0, -1, 0), hits, 30.f, kDefaultRaycastLayers, QueryTriggers::Collide);
        const RaycastHit* first = nullptr;
        for (const RaycastHit& h : hits)
          if (!(hazards && isUnder(h.gameObject, hazards) && !isFloor(h.gameObject))) {
            first = &h;
            break;
          }
        ASSERT_NE(first, nullptr) << "nothing at all past the edge at " << past.x << "," << past.z;
        const bool guard = !first->collider->isTrigger() && first->point.y > groundTop(at) + 0.2f;
        if (!first->gameObject->compareTag("deathzone") && !guard)
          sample.fault = "past the edge of the narrow ground at " + std::to_string(at.x) + "," + std::to_string(at.z) + " lies " +
                         first->gameObject->path() + " (its top at " + std::to_string(first->point.y) + ")";
      }
    }
  }
  // Away from a stretch's mouths (where the probe meets the wider ground it joins), every fault counts.
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i].fault.empty()) continue;
    bool inside = i >= size_t(kMouth) && i + kMouth < samples.size();
    for (size_t j = i - std::min(i, size_t(kMouth)); inside && j <= i + kMouth; ++j) inside = samples[j].narrow;
    EXPECT_FALSE(inside) << samples[i].fault;
  }
  EXPECT_EQ(stretches, route.beams);
}

TEST_P(LevelTest, NoWayPastTheFlagMissesItsTrigger) {
  const Route& route = routeOf(GetParam());
  GameObject* flag = named("FlagString" + L())[0];
  const auto& a = route.corners[route.corners.size() - 2];
  const auto& b = route.corners.back();
  const Vec3 along = glm::normalize(Vec3(b.first - a.first, 0, b.second - a.second));
  const Vec3 across(along.z, 0, -along.x);
  const Vec3 at = flag->transform()->position();
  int groundSamples = 0;
  for (float t = -6; t <= 6; t += 0.25f) {
    const Vec3 probe = at + across * t + Vec3(0, 10, 0);
    RaycastHit ground, first;
    if (!physics->raycast(probe, Vec3(0, -1, 0), ground, 30.f, kDefaultRaycastLayers, QueryTriggers::Ignore) ||
        !isUnder(ground.gameObject, root->findChild("course")))
      continue;
    ++groundSamples;
    ASSERT_TRUE(physics->raycast(probe, Vec3(0, -1, 0), first, 30.f, kDefaultRaycastLayers, QueryTriggers::Collide));
    EXPECT_EQ(first.gameObject, flag) << "ground beside the flag outside its trigger, " << t << " across";
  }
  EXPECT_GE(groundSamples, 12) << "the flag stands on the course";
}

// A cube creature lunges back and forth through its ball for as long as nothing bumps it: it must
// find its own ball, and every lunge must land on the course, or it drops off the course (into
// lava or the void) before the weapon ever meets it. Its ball stays where it is put and is only a
// trigger, so that the weapon cannot come to rest or wedge on it.
TEST_P(LevelTest, CreaturesStrikeAtTheirOwnBallsAndStayOnTheCourse) {
  TweenModule::of(tw.world());
  std::vector<game::cubb*> creatures;
  walk(root, [&](GameObject* g) {
    if (auto* c = g->getComponent<game::cubb>()) creatures.push_back(c);
  });
  if (creatures.empty()) GTEST_SKIP() << "level " << L() << " has no creatures";
  std::vector<Vec3> balls;
  tw.advance(0.2);
  for (game::cubb* c : creatures) {
    SCOPED_TRACE(c->gameObject()->path());
    GameObject* ball = c->gameObject()->parent()->findChild("ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(c->father.get(), ball) << "adopted its own ball";
    EXPECT_EQ(c->mystate, game::cubb::state::strike);
    auto* body = ball->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic()) << "the ball stays where it is put";
    for (Collider* col : ball->getComponents<Collider>()) EXPECT_TRUE(col->isTrigger()) << "nothing rests on the ball";
    balls.push_back(ball->transform()->position());
  }
  GameObject* course = root->findChild("course");
  float farthest = 0;
  for (int second = 0; second < 20; ++second) {
    tw.advance(1.0);
    for (size_t i = 0; i < creatures.size(); ++i) {
      SCOPED_TRACE(creatures[i]->gameObject()->path() + " after " + std::to_string(second + 1) + " s");
      const Vec3 at = creatures[i]->transform()->position();
      farthest = std::max(farthest, horizontal(at, balls[i]));
      EXPECT_GT(at.y, 0.25f) << "still standing on the ground";
      RaycastHit hit;
      ASSERT_TRUE(physics->raycast(at + Vec3(0, -0.3f, 0), Vec3(0, -1, 0), hit, 2.f, kDefaultRaycastLayers, QueryTriggers::Ignore))
          << "nothing under it at " << at.x << "," << at.z;
      EXPECT_TRUE(isUnder(hit.gameObject, course)) << "stands on " << hit.gameObject->path();
    }
  }
  EXPECT_LE(farthest, game::cubb::kLunge + 0.1f) << "lunging at its ball, it keeps within a lunge of it";
}

TEST(FlagTemplate, ClothWavesAndSignWaitsHidden) {
  test::registerGameTestTypes();
  testing::TestWorld tw{0.02f};
  GameObject* tpl = Assets::of(tw.world()).loadTemplate("props/flag");
  ASSERT_NE(tpl, nullptr);
  GameObject* flag = instantiate(*tpl);
  GameObject* cloth = flag->find("cloth");
  ASSERT_NE(cloth, nullptr);
  tw.step(1);
  const Quat before = cloth->transform()->localRotation();
  tw.advance(0.5);
  EXPECT_GT(std::abs(glm::dot(before, cloth->transform()->localRotation())), 0.f);
  EXPECT_LT(std::abs(glm::dot(before, cloth->transform()->localRotation())), 0.999f) << "the cloth turns about the pole";
  GameObject* sign = flag->find("sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_FALSE(sign->activeSelf()) << "the sign shows only once the level is passed";
  float top = 0;
  walk(flag, [&](GameObject* g) { top = std::max(top, g->transform()->position().y); });
  EXPECT_GE(top, 5.f) << "tall enough to be seen from far";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTest, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), [](const auto& info) {
  return "level" + std::to_string(info.param);
});

// The levels with roach nests.
INSTANTIATE_TEST_SUITE_P(Levels, RoachLevelTest, ::testing::Values(11), [](const auto& info) {
  return "level" + std::to_string(info.param);
});

}  // namespace
}  // namespace heft
