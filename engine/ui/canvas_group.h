#pragma once
// CanvasGroup: group opacity for a subtree. Alpha multiplies down the tree; `interactable` off
// greys out and disables every control below; `blocksPointer` off lets pointers pass through
// every graphic below to what lies underneath.

#include "engine/core/component.h"

namespace heft {

class CanvasGroup final : public Component {
 public:
  /// Opacity of the subtree, 0..1 (multiplied with the groups above).
  float alpha = 1;
  /// Off: every control below is greyed and ignores pointers.
  bool interactable = true;
  /// Off: pointers pass through every graphic below.
  bool blocksPointer = true;
};

}  // namespace heft
