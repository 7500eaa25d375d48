#pragma once
// BasePool: a named last-in-first-out store of up to `limit` engine objects (components or scene
// objects) kept for reuse. Objects destroyed while held drop out of it by themselves.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Tolva::Common::Pool {

class BasePool : public heft::Behaviour {
 public:
  /// Registers the pool with the PoolManager.
  void awake() override;

  /// Own transform.
  heft::Transform* CacheTransform() const { return transform(); }
  /// Number of live objects held.
  int Count() const;
  /// The pool's name.
  const std::string& PoolName() const { return _name; }
  /// Name and the default limit of 30; or both.
  void Setup(const std::string& name);
  void Setup(const std::string& name, int limit);
  /// Keeps `obj` unless it is held already, dead, or the pool is full.
  bool PushObject(heft::Object* obj);
  /// PushObject for each, results dropped.
  void PushObjects(const std::vector<heft::Object*>& objs);
  /// Takes the last held object: it if it is a T, else nullptr (it is taken either way).
  template <class T>
  T* PopObject() {
    heft::Object* o = popLast();
    return o ? dynamic_cast<T*>(o) : nullptr;
  }
  /// Sets the limit, keeping only the first `limit` objects when it shrinks; a limit below 0 is
  /// refused (false, logged).
  bool SetLimit(int limit);
  int Limit() const { return _limit; }
  void SetName(const std::string& name) { _name = name; }
  /// Forgets every held object (none is destroyed).
  void Clear() { _objs.clear(); }
  /// Exact, case-sensitive name test.
  bool CompareName(const std::string& name) const { return _name == name; }
  /// "[Count : N, List : [a, b]".
  std::string ToString() const;

  std::string _name = "Pool";
  int _limit = 30;

 private:
  heft::Object* popLast();
  void dropDead() const;
  mutable std::vector<heft::Ref<heft::Object>> _objs;
};

/// The text of a held engine object: a scene object's name, a component's object's name.
std::string objectText(const heft::Object& o);

}  // namespace Tolva::Common::Pool
