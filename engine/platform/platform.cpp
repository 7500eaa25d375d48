/*
 * Adds itself to a world on first request and then serves as that world's single source for
 * language, clock, toast and quit calls.
 */
#include "engine/platform/platform.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/device_language.h"

namespace heft {

Platform& Platform::of(World& world) {
  if (auto* p = world.module<Platform>()) return *p;
  return world.addModule<Platform>(world);
}

std::string Platform::deviceLanguage() const {
  // The override wins over the locale environment, and clearing it brings the environment's answer
  // back.
  if (!languageOverride_.empty()) return languageOverride_;
  return languageFromLocale(environmentLocale());
}

void Platform::toast(const std::string& text) {
  log::info("toast: " + text);
  if (toastPresenter_) toastPresenter_(text);
}

void Platform::quit() {
  log::info("platform: quit requested");
  world_.requestQuit(0);
}

void Platform::beginFrame(World& world) { clock_.advance(world.time().unscaledDeltaTime); }

}  // namespace heft
