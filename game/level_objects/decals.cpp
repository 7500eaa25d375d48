/*
 * Finds a surface by ray casting and builds a new object on it. Either operation gives up with
 * nullptr, before anything is created, when its source is unset or a ray misses. One fits a
 * four-vertex mesh to its hit points in world space, while the other copies an existing object and
 * keeps its rotation.
 */
#include "game/level_objects/decals.h"

#include <array>
#include <memory>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"

namespace heft::game {

uint32_t decalLayers() { return ~(1u << 12); }

GameObject* decalYo::lay() {
  BoxCollider* b = box.get();
  if (!b) return nullptr;
  const float h = transform()->position().y;
  const Vec3 half = b->size() * 0.5f;
  const Transform& bt = *b->gameObject()->transform();
  const std::array<Vec3, 4> offsets = {Vec3(half.x, h, half.z), Vec3(half.x, h, -half.z), Vec3(-half.x, h, half.z),
                                       Vec3(-half.x, h, -half.z)};
  const Vec3 up = bt.up();
  std::array<Vec3, 4> p{};
  PhysicsWorld& physics = PhysicsWorld::of(world());
  for (size_t i = 0; i < 4; ++i) {
    const Vec3 corner = bt.transformPoint(b->center() + offsets[i]);
    RaycastHit hit;
    if (!physics.raycast(corner, -up, hit, kReach, decalLayers(), QueryTriggers::Ignore)) {
      // A corner over nothing has no place: no decal rather than one with a stray vertex.
      log::warning("decalYo '" + gameObject()->name() + "': corner " + std::to_string(i) + " is over nothing");
      return nullptr;
    }
    // The lift follows the box's up axis, not the normal of the surface: over ground at height 0,
    // an upright box gives a vertex at 0.04.
    p[i] = hit.point + up * kLift;
  }
  const Vec3 g = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
  // Vertices are stored relative to their mean g, and the object is then placed at g without
  // rotation, because these offsets are already in world axes.
  auto mesh = Mesh::fromArrays({p[0] - g, p[1] - g, p[2] - g, p[3] - g}, {0, 1, 3, 0, 3, 2},
                               {Vec2(1, 1), Vec2(1, 0), Vec2(0, 1), Vec2(0, 0)});
  GameObject* decal = world().createObject(gameObject()->name() + ".decal", gameObject()->parent());
  decal->transform()->setPosition(g);
  decal->transform()->setRotation(Quat(1, 0, 0, 0));
  auto* r = decal->addComponent<MeshRenderer>();
  r->setMesh(mesh);
  r->castShadows = false;
  r->setMaterialRef(ma);
  return decal;
}

GameObject* decalHey::lay() {
  GameObject* original = box.get();
  if (!original) return nullptr;
  const Vec3 forward = original->transform()->forward();
  RaycastHit hit;
  // The ray starts at this object but runs along the forward axis of `box`, so the two are placed
  // and turned independently.
  if (!PhysicsWorld::of(world()).raycast(transform()->position(), forward, hit, kReach, decalLayers(), QueryTriggers::Ignore) ||
      !hit.collider)
    return nullptr;
  return instantiate(*original, hit.point - forward * kGap, original->transform()->rotation(), original->parent());
}

}  // namespace heft::game
