#include "game/camera/register_camera.h"

#include "engine/assets/reflect.h"
#include "game/camera/camera_manager.h"
#include "game/save/new_save_manager.h"
#include "game/sword/sword_manager.h"

namespace heft::game {

void registerCameraTypes() {
  TypeBuilder<cameraManager>("cameraManager")
      .field("forge", &cameraManager::forge)
      .field("mainCam", &cameraManager::mainCam)
      .field("swordCam", &cameraManager::swordCam)
      .field("cameraRig", &cameraManager::cameraRig)
      .field("autoc", &cameraManager::autoc)
      .field("bg1", &cameraManager::bg1)
      .field("bg2", &cameraManager::bg2)
      .field("sm", &cameraManager::sm)
      .field("nsm", &cameraManager::nsm)
      .field("setcamera", &cameraManager::setcamera)
      .field("aboutcamera", &cameraManager::aboutcamera)
      .method("moveClose", &cameraManager::moveClose)
      .method("moveLittleClose", &cameraManager::moveLittleClose)
      .method("movefar", &cameraManager::movefar)
      .method("lookSword", &cameraManager::lookSword)
      .method("lookRevive", &cameraManager::lookRevive)
      .method("toplaying", &cameraManager::toplaying)
      .method("playgameTeach", &cameraManager::playgameTeach)
      .method("noplaying", &cameraManager::noplaying)
      .method("buyrein", &cameraManager::buyrein)
      .method("buyreout", &cameraManager::buyreout)
      .method("toset", &cameraManager::toset)
      .method("outset", &cameraManager::outset)
      .method("toabout", &cameraManager::toabout)
      .method("outabout", &cameraManager::outabout);
}

}  // namespace heft::game
