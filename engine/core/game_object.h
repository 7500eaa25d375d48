#pragma once
// GameObject: a named node of the scene tree with a tag, a layer, an active switch, a Transform
// and components. Objects are created and destroyed through the World.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/invariant.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace heft {

class Scene;
class World;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  /// Layer 0..31 (values outside are clamped).
  int layer() const { return layer_; }
  void setLayer(int layer);
  /// Sets the layer of this object and every descendant.
  void setLayerRecursively(int layer);

  /// The object's own switch.
  bool activeSelf() const { return activeSelf_; }
  /// Active self and every ancestor active (and in a live scene, not destroyed).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object; components below get awake/onEnable or onDisable as their state changes.
  void setActive(bool active);

  Transform* transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t i) const {
    HEFT_ASSERT(i < children_.size(), "a child index past the last child");
    return children_[i].get();
  }
  /// Direct child by name (first match), or nullptr.
  GameObject* findChild(std::string_view name) const;
  /// Descendant by a path of names ("playuiold/dead/HOME"), or nullptr.
  GameObject* find(std::string_view path) const;
  /// The scene this object belongs to.
  Scene* scene() const { return scene_; }
  World& world() const { return *world_; }
  /// Path of names from the root ("game/uiCanvas/play").
  std::string path() const;

  // --- components ------------------------------------------------------------------------------
  /// Adds a component of type T (awake/onEnable at once if the object is active).
  template <class T>
  T* addComponent();
  /// Adds a component of a registered type.
  Component* addComponent(const TypeInfo& type);
  /// First component of type T (or derived), or nullptr.
  template <class T>
  T* getComponent() const;
  /// Every component of type T on this object.
  template <class T>
  std::vector<T*> getComponents() const;
  /// First T on this object or a descendant (depth-first); inactive ones only if asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  /// Every T on this object and its descendants, depth-first.
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  /// First T on this object or an ancestor.
  template <class T>
  T* getComponentInParent() const;
  /// First component whose registered type is named so (or derives from it), or nullptr.
  Component* getComponent(std::string_view typeName) const;
  /// All components, Transform first.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Calls f on this object and every descendant, parents before children, in child order.
  void forEachInTree(const std::function<void(GameObject&)>& f);

 private:
  friend class World;
  friend class Scene;
  friend class Transform;
  GameObject() = default;
  Component* attach(std::unique_ptr<Component> c, const TypeInfo* type, uint8_t tickMask);
  void refreshActive(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  World* world_ = nullptr;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

// --- template definitions ----------------------------------------------------------------------

template <class T>
T* GameObject::addComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(attach(std::make_unique<T>(), typeInfoOf<T>(), tickMaskOf<T>()));
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (const auto& ch : children_)
    if (!ch->isDestroyed())
      if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
    if (g.isDestroyed() || (!includeInactive && !g.activeInHierarchy_)) return;
    for (T* t : g.getComponents<T>()) out.push_back(t);
    for (const auto& ch : g.children_) walk(*ch);
  };
  walk(*this);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (T* t = g->getComponent<T>()) return t;
  return nullptr;
}

}  // namespace heft
