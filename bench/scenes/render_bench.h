#pragma once
// The renderer benchmark (`heft --bench-render`): frame times of the demo scene and of a field of
// lit, shadow-casting objects, measured with the GPU finished each frame.

#include <string>

#include "engine/render/render_settings.h"

namespace heft {

class World;

/// Frame-time figures of one run, in milliseconds.
struct FrameTimes {
  int frames = 0;
  double median = 0;
  double p99 = 0;
  double mean = 0;
};

/// Fills the world with `objects` lit, shadowed objects on a ground (several meshes and
/// materials, some turning each frame), a sun and a camera that sees them all.
void buildRenderBenchScene(World& world, int objects);

/// Times `frames` frames of the world (after a short warm-up); `animate` objects turn each frame.
FrameTimes timeFrames(World& world, int frames);

/// Runs both scenes at the settings' size and prints one line each; returns the exit code.
int runRenderBenchmark(const RenderSettings& settings, int objects = 2000, int frames = 300);

}  // namespace heft
