#pragma once
// Scene: a set of root objects. The world holds the active scene, a scene for objects that
// survive scene loads, and (not live) stores of template objects that are never awake.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace heft {

class GameObject;
class World;

class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex, bool live);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// Index in the project's scene list, or -1.
  int buildIndex() const { return buildIndex_; }
  /// Objects in a live scene run; objects in a store (templates) never awake or tick.
  bool isLive() const { return live_; }
  World& world() const { return world_; }

  size_t rootCount() const { return roots_.size(); }
  GameObject* root(size_t i) const { return roots_[i].get(); }
  /// First root with the name (not destroyed), or nullptr.
  GameObject* findRoot(std::string_view name) const;

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  World& world_;
  std::string name_;
  int buildIndex_;
  bool live_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace heft
