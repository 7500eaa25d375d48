#include "game/flow/register_flow.h"

#include "engine/assets/reflect.h"
#include "game/flow/launch.h"

namespace heft::game {

void registerFlowTypes() {
  TypeBuilder<LaunchLogic>("LaunchLogic").field("_logoDelay", &LaunchLogic::_logoDelay).field("_logo", &LaunchLogic::_logo);
  TypeBuilder<LoadScene>("LoadScene")
      .field("showHealthGame", &LoadScene::showHealthGame)
      .field("healthGame", &LoadScene::healthGame)
      .method("OnLogoAnimCompleted", &LoadScene::OnLogoAnimCompleted)
      .method("ShowHealthGameCanvas", &LoadScene::ShowHealthGameCanvas)
      .method("LoadMenuScene", &LoadScene::LoadMenuScene);
}

}  // namespace heft::game
