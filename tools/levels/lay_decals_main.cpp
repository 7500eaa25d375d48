// heft-lay-decals TEMPLATE.json [--out FILE]: lays the decals of the template's decalYo and
// decalHey objects into it (or into FILE). Run it after make_levels.py has written the template.
#include <cstdio>
#include <string>

#include "tools/levels/lay_decals.h"

int main(int argc, char** argv) {
  std::string in, out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (in.empty() && !a.empty() && a[0] != '-') in = a;
    else {
      std::fprintf(stderr, "usage: heft-lay-decals TEMPLATE.json [--out FILE]\n");
      return 2;
    }
  }
  if (in.empty()) {
    std::fprintf(stderr, "usage: heft-lay-decals TEMPLATE.json [--out FILE]\n");
    return 2;
  }
  heft::levels::DecalRun run;
  std::string error;
  if (!heft::levels::layDecalsInFile(in, out.empty() ? in : out, run, error)) {
    std::fprintf(stderr, "heft-lay-decals: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& n : run.notes) std::printf("%s\n", n.c_str());
  std::printf("%d laid, %d over nothing, %d of an earlier run replaced\n", run.laid, run.missed, run.replaced);
  return run.missed > 0 ? 3 : 0;
}
