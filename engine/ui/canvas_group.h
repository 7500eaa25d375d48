#pragma once
// CanvasGroup: group opacity for a subtree. Alpha multiplies down the tree; `interactable` off
// greys out and disables every control below; `blocksPointer` off lets pointers pass through
// every graphic below to what lies underneath.

#include "engine/core/component.h"

namespace heft {

class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksPointer = true;
};

}  // namespace heft
