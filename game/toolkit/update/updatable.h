#pragma once
// The three things the update manager calls: every frame, every physics step, late in every frame.

namespace Tolva::Common::UpdateManager {

/// Called every frame (with the scene's updates).
class IUpdatable {
 public:
  virtual ~IUpdatable() = default;
  virtual void UpdateMe() = 0;
};

/// Called every physics step (with the scene's fixed updates).
class IFixedUpdatable {
 public:
  virtual ~IFixedUpdatable() = default;
  virtual void FixedUpdateMe() = 0;
};

/// Called every frame after all ordinary updates (with the scene's late updates).
class ILateUpdatable {
 public:
  virtual ~ILateUpdatable() = default;
  virtual void LateUpdateMe() = 0;
};

}  // namespace Tolva::Common::UpdateManager
