#pragma once
// A camera that follows the nearest of four markers (camera): it keeps 7 to 10 units from it,
// drifts to the height of the higher of `up` and `down`, looks at the middle of `up2` and `down2`
// and can orbit about its marker with an eased turn. cameraState switches the sword camera and the
// menu backdrop for the menu and play looks.

#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"

namespace heft::game {

class camera : public Behaviour {
 public:
  /// The distances the camera keeps from its marker, and the glide factors per frame.
  static constexpr float kFar = 10.f, kNear = 7.f, kGlide = 0.006f, kRise = 0.005f;
  /// The current marker.
  Ref<Transform> bang;
  /// The four markers (missing ones are skipped).
  Ref<Transform> up, up2, down2, down;

  void lateUpdate() override;
  /// Orbits about `bang` by `angle` degrees about (0, -1, 0).
  void rotate(float angle);
  /// Starts the eased orbit rotateTo(angle); a non-finite angle is refused.
  void rotateto(float angle);
  /// The eased orbit: steps growing by 10 % to half the angle, then shrinking by 10 %.
  Routine rotateTo(float totalAngle);
  /// Degrees turned by the eased orbits so far (for the tools and tests).
  float turned() const { return turned_; }

 private:
  float turned_ = 0;
};

class cameraState : public Behaviour {
 public:
  /// The backdrop's fade length.
  static constexpr float kFade = 0.2f;
  Ref<GameObject> swordCam;
  Ref<Image> bg1;
  void start() override { noplaying(); }
  /// Sword camera on, backdrop shown.
  void noplaying();
  /// Sword camera off, backdrop hidden.
  void toplaying();
};

}  // namespace heft::game
