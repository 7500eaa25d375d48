/*
 * Gives the level-object components, and those of their members that are to be reached by name,
 * their string names in the engine's registry. One function does it, one statement per type: a
 * temporary TypeBuilder takes the type's name and the chained calls add members to it. The strings
 * repeat the C++ names letter by letter, odd spellings included, so a member renamed in its class
 * no longer matches its string here. Run-time state such as bridgeMove's add and bornTime is left
 * out, and the two buoyancy zones go through a shared helper because their fields sit in a common
 * base.
 */
#include "game/level_objects/register_level_objects.h"

#include "engine/assets/reflect.h"
#include "game/level_objects/creatures.h"
#include "game/level_objects/decals.h"
#include "game/level_objects/faces.h"
#include "game/level_objects/hazards.h"
#include "game/level_objects/platforms.h"
#include "game/level_objects/roaches.h"
#include "game/level_objects/sandbox_run.h"
#include "game/level_objects/water.h"

namespace heft::game {
namespace {

/// The surface and full-immersion fields both buoyancy zones share.
template <class Zone>
void buoyancyFields(TypeBuilder<Zone>&& b) {
  // The address of an inherited member has the base's type, float buoyancyZone::*, even when
  // spelled through the derived class. The casts turn it into a member pointer of Zone, so that
  // field sees the type being registered; a Zone must therefore derive from buoyancyZone, and
  // unambiguously.
  b.field("waterSurfaceY", static_cast<float Zone::*>(&buoyancyZone::waterSurfaceY))
      .field("entireInWaterY", static_cast<float Zone::*>(&buoyancyZone::entireInWaterY))
      .field("waterSurface", static_cast<Ref<GameObject> Zone::*>(&buoyancyZone::waterSurface))
      .field("entireIn", static_cast<Ref<GameObject> Zone::*>(&buoyancyZone::entireIn));
}

}  // namespace

void registerLevelObjectTypes() {
  // Hazards.
  TypeBuilder<bombFloor>("bombFloor");
  TypeBuilder<shell>("shell").field("cannonball", &shell::cannonball).field("wait", &shell::wait);
  TypeBuilder<cannonball>("cannonball").method("deadOnTime", &cannonball::deadOnTime);
  TypeBuilder<goDownRock>("goDownRock")
      .field("waittime", &goDownRock::waittime)
      .field("smallrock", &goDownRock::smallrock)
      .field("smalltime", &goDownRock::smalltime);
  TypeBuilder<knifeDong>("knifeDong")
      .field("up", &knifeDong::up)
      .field("down", &knifeDong::down)
      .field("wait", &knifeDong::wait)
      .field("time", &knifeDong::time);
  TypeBuilder<smallMonster>("smallMonster").field("village", &smallMonster::village);
  TypeBuilder<stick>("stick").field("anotherSide", &stick::anotherSide);

  // Water.
  TypeBuilder<waterFlow>("waterFlow").field("forcee", &waterFlow::forcee);
  TypeBuilder<waterFlow2>("waterFlow2").field("forcee", &waterFlow2::forcee).field("direction", &waterFlow2::direction);
  // The temporary binds to the helper's rvalue reference and Zone is deduced from it. The two
  // marker objects win over the two numbers: buoyancyZone::start overwrites a height when its
  // marker is set.
  buoyancyFields(TypeBuilder<flotage>("flotage"));
  buoyancyFields(TypeBuilder<flotageNew>("flotageNew"));
  // Registered without fields: it takes the drags it restores from the body itself at start.
  TypeBuilder<waterDrag>("waterDrag");

  // Moving platforms and props.
  TypeBuilder<bridgeMove>("bridgeMove")
      .field("neg", &bridgeMove::neg)
      .field("direction", &bridgeMove::direction)
      .field("force", &bridgeMove::force)
      .field("speed", &bridgeMove::speed);
  TypeBuilder<rotateMe>("rotateMe").field("speed", &rotateMe::speed).field("negative", &rotateMe::negative);
  TypeBuilder<transformRotate>("transformRotate")
      .field("speed", &transformRotate::speed)
      .field("rotateDirection", &transformRotate::rotateDirection);
  TypeBuilder<addtou>("addtou").field("force", &addtou::force);
  TypeBuilder<rotationSu>("rotationSu").field("cam", &rotationSu::cam);
  TypeBuilder<HJWalk>("HJWalk").field("HJ", &HJWalk::HJ).field("TR", &HJWalk::TR).field("negative", &HJWalk::negative);
  // The ends are registered as the transforms fromm and too; the public vectors from and to are
  // not registered here, unlike those of autowalkBox below.
  TypeBuilder<autoBoxGroup>("autoBoxGroup")
      .field("fromm", &autoBoxGroup::fromm)
      .field("too", &autoBoxGroup::too)
      .field("accout", &autoBoxGroup::accout)
      .field("speed", &autoBoxGroup::speed)
      .field("autobox", &autoBoxGroup::autobox);
  TypeBuilder<autowalkBox>("autowalkBox")
      .field("speed", &autowalkBox::speed)
      .field("from", &autowalkBox::from)
      .field("to", &autowalkBox::to)
      .field("dis", &autowalkBox::dis);
  // brother is a list of object references, while the dropped state stays private to the class.
  TypeBuilder<lift>("lift").field("brother", &lift::brother);
  TypeBuilder<pong>("pong");
  TypeBuilder<movegrass>("movegrass");
  TypeBuilder<shan>("shan");
  // The marker overrides no behaviour method, so it does no work of its own in play.
  TypeBuilder<EmptySceneMarker>("EmptySceneMarker")
      .field("_debug", &EmptySceneMarker::_debug)
      .field("_radius", &EmptySceneMarker::_radius)
      .field("_debugColor", &EmptySceneMarker::_debugColor);

  // Creatures, hit reactions and faces, decals.
  TypeBuilder<cubb>("cubb")
      .field("rotating", &cubb::rotating)
      .field("father", &cubb::father)
      .method("gethitRo", &cubb::gethitRo)
      .method("planeRotate", &cubb::planeRotate)
      .method("walk", &cubb::walk);
  TypeBuilder<gethitBig>("gethitBig");
  TypeBuilder<getHitBigContro>("getHitBigContro")
      .field("xSmx", &getHitBigContro::xSmx)
      .field("ySmx", &getHitBigContro::ySmx)
      .field("zSmx", &getHitBigContro::zSmx)
      .field("xSm", &getHitBigContro::xSm)
      .field("ySm", &getHitBigContro::ySm)
      .field("zSm", &getHitBigContro::zSm);
  TypeBuilder<getHitBigFace>("getHitBigFace")
      .field("eye1", &getHitBigFace::eye1)
      .field("eye2", &getHitBigFace::eye2)
      .field("mouth", &getHitBigFace::mouth);
  TypeBuilder<eyesMove>("eyesMove").field("eye1", &eyesMove::eye1).field("eye2", &eyesMove::eye2).method("lookat", &eyesMove::lookat);
  TypeBuilder<decalYo>("decalYo")
      .field("box", &decalYo::box)
      .field("ma", &decalYo::ma)
      .method("makeDecal", &decalYo::makeDecal);
  TypeBuilder<decalHey>("decalHey").field("box", &decalHey::box).method("makeDecal", &decalHey::makeDecal);

  // Roaches.
  TypeBuilder<roachfaher>("roachfaher")
      .field("roach", &roachfaher::roach)
      .field("wait", &roachfaher::wait)
      .field("most", &roachfaher::most)
      .field("lifetime", &roachfaher::lifetime)
      .field("killDepth", &roachfaher::killDepth)
      .method("bornRoach", &roachfaher::bornRoach);
  // speed is both the limit below which the roach is pushed and a factor of the push, so raising
  // it changes both; multi changes the push alone.
  TypeBuilder<rigRoach>("rigRoach").field("speed", &rigRoach::speed).field("multi", &rigRoach::multi);
  TypeBuilder<roachWall>("roachWall").field("neg", &roachWall::neg);

  // The sandbox scenes' runner.
  TypeBuilder<sandboxRun>("sandboxRun")
      .field("weapon", &sandboxRun::weapon)
      .field("spawn", &sandboxRun::spawn)
      .field("rig", &sandboxRun::rig)
      .field("fallLimit", &sandboxRun::fallLimit)
      .method("respawn", &sandboxRun::respawn);
}

}  // namespace heft::game
