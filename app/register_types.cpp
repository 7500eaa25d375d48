#include "app/register_types.h"

namespace heft::app {

void registerAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // Engine subsystems and game folders add their register calls here as they land.
}

}  // namespace heft::app
