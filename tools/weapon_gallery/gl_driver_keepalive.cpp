// Under the leak checker: keeps the GL driver libraries loaded until exit, so that the driver's
// own leaks keep their names and tests/lsan.supp matches them (as the render tests do).

#include <dlfcn.h>

namespace {

struct KeepGlDriversLoaded {
  KeepGlDriversLoaded() {
    const char* libs[] = {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                          "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"};
    for (const char* lib : libs) dlopen(lib, RTLD_LAZY | RTLD_NODELETE);  // absent ones are skipped
  }
} keepGlDriversLoaded;

}  // namespace
