/*
 * Keeps one node of the scene tree: its children, its components and its cached active state. Both
 * ways of adding a component end in attach, which fills in the component's fields and then lets
 * the world sync it. Changing the active switch goes through the world's refreshTree, while
 * refreshActive recomputes the cached flag from the parent down. Lookups skip destroyed children
 * and components.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace heft {

GameObject::~GameObject() {
  // Children first, then components in reverse order of creation (Transform last).
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

void GameObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::setLayerRecursively(int layer) {
  forEachInTree([&](GameObject& g) { g.setLayer(layer); });
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->refreshTree(*this);
}

GameObject* GameObject::findChild(std::string_view n) const {
  for (const auto& c : children_)
    if (!c->isDestroyed() && c->name_ == n) return c.get();
  return nullptr;
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* cur = this;
  // Takes one name per pass: "a/b" finds child "a", then "b" below it. Empty parts and "." stay on
  // the current object, so "./a//b" gives the same result and an empty path returns this object. A
  // name that is not found makes cur null, which becomes the result.
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") cur = cur->findChild(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
  return p;
}

Component* GameObject::addComponent(const TypeInfo& type) {
  std::unique_ptr<Component> c = type.create();
  uint8_t mask = 0;
  // The concrete type is not known at compile time here, so tickMaskOf cannot be used; the mask
  // the new object already carries is passed on, because attach overwrites it.
  if (auto* b = dynamic_cast<Behaviour*>(c.get())) mask = b->tickMask();
  return attach(std::move(c), &type, mask);
}

Component* GameObject::attach(std::unique_ptr<Component> c, const TypeInfo* type, uint8_t tickMask) {
  Component* raw = c.get();
  // Owner, type and tick mask must be set before syncComponent, since awake and onEnable may run
  // at once and use them. The raw pointer stays good after the move, which transfers ownership
  // without moving the component.
  raw->owner_ = this;
  if (type) raw->type_ = type;
  if (auto* b = dynamic_cast<Behaviour*>(raw)) b->setTickMask(tickMask);
  components_.push_back(std::move(c));
  world_->syncComponent(*raw);
  return raw;
}

Component* GameObject::getComponent(std::string_view typeName) const {
  const TypeInfo* want = TypeRegistry::instance().find(typeName);
  if (!want) return nullptr;
  for (const auto& c : components_)
    if (!c->isDestroyed() && c->typeInfo() && c->typeInfo()->isA(want)) return c.get();
  return nullptr;
}

void GameObject::forEachInTree(const std::function<void(GameObject&)>& f) {
  f(*this);
  // Index loop: f may add children.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInTree(f);
}

void GameObject::refreshActive(bool parentActive) {
  // The flag must be settled before the loop below, which hands it down as parentActive: one
  // inactive object turns off its whole subtree, whatever the children's own switches say.
  activeInHierarchy_ = parentActive && activeSelf_ && !isDestroyed() && scene_ && scene_->isLive();
  for (auto& c : children_) c->refreshActive(activeInHierarchy_);
}

}  // namespace heft
