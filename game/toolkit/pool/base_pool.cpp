/*
 * Keeps reusable engine objects in a list used as a stack, and keeps one process-wide list of
 * pools that can be searched by name. Both lists hold references that turn null when their object
 * is destroyed, so the methods that count, search or print sweep null entries out first. A pool
 * joins the second list through its awake.
 */
#include "game/toolkit/pool/base_pool.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/toolkit/pool/pool_manager.h"

namespace Tolva::Common::Pool {

std::string objectText(const heft::Object& o) {
  if (auto* g = dynamic_cast<const heft::GameObject*>(&o)) return g->name();
  if (auto* c = dynamic_cast<const heft::Component*>(&o)) return c->gameObject()->name();
  return "?";
}

void BasePool::awake() { PoolManager::RegisterPool(this); }

void BasePool::dropDead() const {
  _objs.erase(std::remove_if(_objs.begin(), _objs.end(), [](const heft::Ref<heft::Object>& r) { return !r; }),
              _objs.end());
}

int BasePool::Count() const {
  dropDead();
  return int(_objs.size());
}

void BasePool::Setup(const std::string& name) { Setup(name, 30); }

void BasePool::Setup(const std::string& name, int limit) {
  _name = name;
  // A refused limit leaves the old one in place, so the default is put in: Setup("a", -1) ends
  // with a limit of 30.
  if (!SetLimit(limit)) _limit = 30;
}

bool BasePool::PushObject(heft::Object* obj) {
  if (!obj || obj->isDestroyed()) return false;
  // Must come before the limit test: with a limit of 3 and one of three held objects destroyed,
  // the sweep frees a place and the push succeeds.
  dropDead();
  for (const auto& r : _objs)
    if (r.get() == obj) return false;
  if (int(_objs.size()) >= _limit) return false;
  _objs.emplace_back(obj);
  return true;
}

void BasePool::PushObjects(const std::vector<heft::Object*>& objs) {
  for (heft::Object* o : objs) PushObject(o);
}

heft::Object* BasePool::popLast() {
  // Without this sweep a dead last entry would come back as null, and PopObject would look empty
  // while live objects lie under it.
  dropDead();
  if (_objs.empty()) return nullptr;
  heft::Object* o = _objs.back().get();
  _objs.pop_back();
  return o;
}

bool BasePool::SetLimit(int limit) {
  if (limit < 0) {
    heft::log::warning("BasePool " + _name + ": a limit below 0 (" + std::to_string(limit) + ") is refused");
    return false;
  }
  dropDead();
  // Cuts from the end, so the newest go: [a, b, c] cut to 2 keeps a and b.
  if (limit < _limit && int(_objs.size()) > limit) _objs.resize(size_t(limit));
  _limit = limit;
  return true;
}

std::string BasePool::ToString() const {
  dropDead();
  std::string s = "[Count : " + std::to_string(_objs.size()) + ", List : [";
  for (size_t i = 0; i < _objs.size(); ++i) s += (i ? ", " : "") + objectText(*_objs[i].get());
  return s + "]";
}

std::vector<heft::Ref<BasePool>>& PoolManager::pools() {
  static std::vector<heft::Ref<BasePool>> list;
  return list;
}

void PoolManager::dropDead() {
  auto& l = pools();
  l.erase(std::remove_if(l.begin(), l.end(), [](const heft::Ref<BasePool>& r) { return !r; }), l.end());
}

void PoolManager::RegisterPool(BasePool* pool) {
  if (!pool) return;
  dropDead();
  for (const auto& r : pools())
    if (r.get() == pool) return;
  pools().emplace_back(pool);
}

void PoolManager::UnRegisterPool(BasePool* pool) {
  auto& l = pools();
  l.erase(std::remove_if(l.begin(), l.end(), [pool](const heft::Ref<BasePool>& r) { return r.get() == pool; }), l.end());
}

BasePool* PoolManager::GetPool(const std::string& name) {
  dropDead();
  for (const auto& r : pools())
    if (r->CompareName(name)) return r.get();
  return nullptr;
}

int PoolManager::PoolCount() {
  dropDead();
  return int(pools().size());
}

}  // namespace Tolva::Common::Pool
