#pragma once
// The play camera's three framings of the weapon (close, a little close, far), shared by the
// camera manager and the older level flow's weapon state: both glide the main and the weapon
// camera to the same local pose.

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace heft::game {

/// A camera's local pose relative to the follow rig.
struct CameraFraming {
  Vec3 position;
  Vec3 euler;
};

inline constexpr CameraFraming kFramingClose{{1.94f, 5.3f, 2}, {24, -45, 0}};
inline constexpr CameraFraming kFramingLittleClose{{4.45f, 5.8f, -0.45f}, {33, -45, 0}};
inline constexpr CameraFraming kFramingFar{{5.8f, 9.8f, -1.55f}, {40.5f, -45, 0}};

/// Glides each present camera (main, weapon) to `framing` over half a second.
void glideCameras(GameObject* mainCam, GameObject* swordCam, const CameraFraming& framing);

/// Turns `rig` about up over half a second until the offset to `target`, turned 45° about up (the
/// cameras look 45° aside within the rig), is its forward. Only the heading turns.
void turnRigTowards(GameObject& rig, const GameObject& target);

/// Sets the culling mask of the camera on `cam`, if both are there.
void setCullingMask(GameObject* cam, int mask);

}  // namespace heft::game
