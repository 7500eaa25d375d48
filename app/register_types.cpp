#include "app/register_types.h"

#include "engine/ui/register.h"

namespace heft::app {

void registerAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // Engine subsystems and game folders add their register calls here as they land.
  registerUiTypes();  // also the tween service's types
}

}  // namespace heft::app
