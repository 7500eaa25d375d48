#pragma once
// PoolManager: finds pools by name. Pools register themselves when made; destroyed pools drop out.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/toolkit/pool/base_pool.h"
#include "game/toolkit/singleton/singleton.h"

namespace Tolva::Common::Pool {

class PoolManager : public Singleton::Singleton<PoolManager> {
 public:
  /// Lists a pool (once).
  static void RegisterPool(BasePool* pool);
  /// Forgets a pool.
  static void UnRegisterPool(BasePool* pool);
  /// First live pool with the name, or nullptr.
  static BasePool* GetPool(const std::string& name);
  /// Live pools listed (dead ones are dropped first).
  static int PoolCount();

 private:
  static std::vector<heft::Ref<BasePool>>& pools();
  static void dropDead();
};

}  // namespace Tolva::Common::Pool
