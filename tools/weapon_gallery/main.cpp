// weapon_gallery: renders every weapon template lying on a floor into one PNG and checks each
// template's contract on the way.
//
//   SDL_VIDEODRIVER=offscreen weapon_gallery [--out FILE] [--size WxH] [--settle SECONDS]
//   weapon_gallery --feel      (no window: each weapon's handling figures, then how predictable its
//                               flips are over 200 starts)
//   weapon_gallery --flips N [--only NAME]   (only the predictability table, over N starts)
//   SDL_VIDEODRIVER=offscreen weapon_gallery --icons DIR   (the weapon list's pictures and frames)
//
// Exit 0: written and every template keeps the contract; 1: a contract problem (listed; the
// picture is still written); 2: bad arguments, no window, or the file could not be written.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "game/sword/register_weapon_addons.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"
#include "engine/render/render_settings.h"
#include "game/save/new_save.h"
#include "tools/weapon_gallery/feel.h"
#include "tools/weapon_gallery/flip_figures.h"
#include "tools/weapon_gallery/gallery.h"
#include "tools/weapon_gallery/icons.h"

namespace {

// One markdown table row per weapon: the tuned body and what it does.
int printFeelTable() {
  using namespace heft;
  std::printf("| weapon | mass | angular drag | max spin | inertia (x, y, z) | centre of mass | left purity | settles | upright | flip | peak spin | let go when flipped | hop | travel |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  int bad = 0;
  for (std::string_view name : game::kSwordNames) {
    const tools::FeelReport r = tools::measureWeaponFeel(name);
    if (!r.loaded) {
      std::printf("| %.*s | no template |\n", int(name.size()), name.data());
      ++bad;
      continue;
    }
    std::printf("| %s | %.2f | %.2f | %.1f | %.3f, %.3f, %.3f | %.2f, %.2f, %.2f | %.3f | %.2f s, tilt %.0f°, x·up %.2f, gap %.3f | %.2f s | %.2f s | %.1f rad/s | %s in %.2f s | %.2f | %.2f |\n",
                r.name.c_str(), r.mass, r.angularDrag, r.maxAngularVelocity, r.inertia.x, r.inertia.y, r.inertia.z, r.centerOfMass.x, r.centerOfMass.y, r.centerOfMass.z, r.leftPurity,
                r.settleSeconds, r.restTiltDegrees, r.restFlatness, r.restLowest, r.uprightSeconds, r.flipSeconds,
                r.peakSpin, r.landedFlipped ? "flipped" : "not flipped", r.releaseSettleSeconds, r.hopHeight, r.travel);
  }
  return bad ? 1 : 0;
}

// One markdown table row per weapon: how predictable its flips are over many starts.
int printFlipTable(int starts, const std::string& only) {
  using namespace heft;
  std::printf("| weapon | rest poses | rolled round | lands ahead | keeps course | flips over | mean ahead | side spread | turn (°/s) | turn spread |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (std::string_view name : game::kSwordNames) {
    if (!only.empty() && name != only) continue;
    const tools::FlipFigures f = tools::measureFlipFigures(name, starts, 7);
    std::printf("| %s | %d | %.0f %% | %.0f %% | %.0f %% | %.0f %% | %.2f | %.2f | %.0f | %.0f |\n", f.name.c_str(), f.restPoses,
                100 * f.rolledShare, 100 * f.aheadShare, 100 * f.keptShare, 100 * f.flippedShare, f.meanAhead, f.sideSpread,
                f.turnDegreesPerSecond, f.turnSpread);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace heft;
  std::string out = "weapons.png";
  RenderSettings settings;
  settings.width = 1600;
  settings.height = 900;
  settings.vsync = false;
  settings.frameRateTarget = 0;
  float settle = 2.f;
  bool feel = false;
  int flipStarts = 0;
  std::string only;
  std::string iconsDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--feel") {
      feel = true;
    } else if (a == "--flips" && hasValue) {
      flipStarts = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--only" && hasValue) {
      only = argv[++i];
    } else if (a == "--icons" && hasValue) {
      iconsDir = argv[++i];
      settings.width = settings.height = 256;
    } else if (a == "--out" && hasValue) {
      out = argv[++i];
    } else if (a == "--size" && hasValue && std::sscanf(argv[i + 1], "%dx%d", &settings.width, &settings.height) == 2 &&
               settings.width > 0 && settings.height > 0) {
      ++i;
    } else if (a == "--settle" && hasValue) {
      settle = std::strtof(argv[++i], nullptr);
    } else {
      std::fprintf(stderr, "usage: weapon_gallery [--out FILE] [--size WxH] [--settle SECONDS] | --feel | --flips N [--only NAME] | --icons DIR\n");
      return 2;
    }
  }

  registerPhysicsTypes();
  registerRenderTypes();
  game::registerWeaponAddonTypes();
  if (feel) {
    // The handling table, then how predictable the flips are.
    const int bad = printFeelTable();
    std::printf("\n");
    return printFlipTable(flipStarts > 0 ? flipStarts : 200, only) | bad;
  }
  if (flipStarts > 0) return printFlipTable(flipStarts, only);
  World world;
  world.time().fixedDeltaTime = 0.02f;
  std::string error;
  RenderModule* render = addRenderModule(world, settings, error);
  if (!render) {
    std::fprintf(stderr, "weapon_gallery: %s\n", error.c_str());
    return 2;
  }
  if (!iconsDir.empty()) {
    std::vector<std::string> problems = tools::renderWeaponIcons(world, iconsDir);
    for (std::string& p : tools::writeShopPictures(iconsDir, 128)) problems.push_back(std::move(p));
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::printf("wrote the weapon pictures and frames into %s (%zu problems)\n", iconsDir.c_str(), problems.size());
    return problems.empty() ? 0 : 1;
  }
  tools::Gallery gallery = tools::buildWeaponGallery(world);
  // Fixed frames: the physics lets every weapon come to rest before the picture is taken.
  const float frame = 1.f / 50;
  for (float t = 0; t < settle; t += frame) world.tick(frame);
  render->captureNextFrame();
  world.tick(frame);
  if (!writePng(render->lastCapture(), out, error)) {
    std::fprintf(stderr, "weapon_gallery: %s\n", error.c_str());
    return 2;
  }
  for (const std::string& p : gallery.problems) std::fprintf(stderr, "%s\n", p.c_str());
  std::printf("wrote %s (%zu weapons, %zu problems)\n", out.c_str(), gallery.weapons.size(), gallery.problems.size());
  return gallery.problems.empty() ? 0 : 1;
}
