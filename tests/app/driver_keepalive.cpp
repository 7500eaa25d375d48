// The leak checker reports at process exit, after SDL has unloaded the GL driver; leaks inside the
// driver can then no longer be named, so tests/lsan.supp cannot match them. Holding the driver
// libraries loaded for the whole test process keeps their names (nothing else changes: the driver
// loads the same files, and they stay mapped until exit either way under a real app).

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
