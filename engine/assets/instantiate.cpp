/*
 * Copies an object tree in two passes inside one world batch. cloneTree first makes the objects
 * and components, recording each original with its copy in a CloneMap and the components in a list
 * of pairs; the field values are then copied from that list, when the map is complete.
 */
#include "engine/assets/instantiate.h"

#include <vector>

#include "engine/assets/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace heft {
namespace {

struct Pair {
  const Component* from;
  Component* to;
};

GameObject* cloneTree(World& w, const GameObject& src, GameObject* parent, CloneMap& map, std::vector<Pair>& pairs) {
  GameObject* dst = w.createObject(src.name(), parent);
  dst->setTag(src.tag());
  dst->setLayer(src.layer());
  Transform* st = src.transform();
  Transform* dt = dst->transform();
  dt->setLocalPosition(st->localPosition());
  dt->setLocalRotation(st->localRotation());
  dt->setLocalScale(st->localScale());
  map.add(src, *dst);
  map.add(*st, *dt);
  for (const auto& c : src.components()) {
    // createObject has already given the copy its transform, whose values were set above.
    if (c.get() == st || c->isDestroyed()) continue;
    const TypeInfo* type = c->typeInfo();
    if (!type || !type->create) {
      log::warning("instantiate: a component of '" + src.path() + "' has no registered type and is not copied");
      continue;
    }
    Component* copy = dst->addComponent(*type);
    map.add(*c, *copy);
    if (c->isBehaviour()) static_cast<Behaviour*>(copy)->setEnabled(c->enabled());
    pairs.push_back({c.get(), copy});
  }
  for (size_t i = 0; i < src.childCount(); ++i) {
    const GameObject* ch = src.child(i);
    if (!ch->isDestroyed()) cloneTree(w, *ch, dst, map, pairs);
  }
  // The switch last, so that the whole tree exists before anything is activated.
  if (!src.activeSelf()) dst->setActive(false);
  return dst;
}

}  // namespace

GameObject* instantiate(GameObject& original, GameObject* parent) {
  World& w = original.world();
  if (original.isDestroyed()) {
    log::error("instantiate: the original '" + original.name() + "' is destroyed");
    return nullptr;
  }
  w.beginBatch();
  CloneMap map;
  std::vector<Pair> pairs;
  GameObject* root = cloneTree(w, original, parent, map, pairs);
  // Fields wait for this pass because a reference may point to an object cloned later, such as a
  // later sibling, and remapping it needs that entry in the map. The loop up the base chain copies
  // inherited fields too.
  for (const Pair& p : pairs)
    for (const TypeInfo* t = p.from->typeInfo(); t; t = t->base)
      for (const FieldInfo& f : t->fields) f.copy(*p.from, *p.to, map);
  w.endBatch();
  return root;
}

GameObject* instantiate(GameObject& original, const Vec3& position, const Quat& rotation, GameObject* parent) {
  World& w = original.world();
  // An outer batch around the one in the call below, so the root is placed before this batch ends.
  w.beginBatch();
  GameObject* root = instantiate(original, parent);
  if (root) root->transform()->setPositionAndRotation(position, rotation);
  w.endBatch();
  return root;
}

}  // namespace heft
