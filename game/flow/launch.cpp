/*
 * Sets up the display and shows the logo, after which scene 1 is loaded by a timed routine or by
 * the logo animation's end, which can stop at a notice panel first.
 */
#include "game/flow/launch.h"

#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace heft::game {

void LaunchLogic::awake() {
  Platform& p = Platform::of(world());
  p.setTargetFrameRate(60);
  p.setScreenSleepAllowed(false);
}

void LaunchLogic::start() { startRoutine(showLogoThenLoad()); }

Routine LaunchLogic::showLogoThenLoad() {
  if (GameObject* logo = _logo.get()) logo->setActive(true);
  co_await wait(_logoDelay);
  world().loadSceneAsync(1);
}

// With the notice on, nothing loads here: LoadMenuScene does it later.
void LoadScene::OnLogoAnimCompleted() {
  if (showHealthGame) ShowHealthGameCanvas();
  else world().loadScene(1);
}

void LoadScene::ShowHealthGameCanvas() {
  if (GameObject* g = healthGame.get()) g->setActive(true);
}

void LoadScene::LoadMenuScene() { world().loadScene(1); }

}  // namespace heft::game
