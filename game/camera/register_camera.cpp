/*
 * Ties string names to the fields and methods of the three camera behaviours, so that they can be
 * reached by name through the reflection layer. The strings are separate from the C++ identifiers:
 * renaming a member does not rename its entry, and data that uses the old string depends on it
 * staying.
 */
#include "game/camera/register_camera.h"

#include "engine/assets/reflect.h"
#include "game/camera/camera_manager.h"
#include "game/camera/marker_camera.h"
#include "game/save/new_save_manager.h"
#include "game/sword/sword_manager.h"

namespace heft::game {

void registerCameraTypes() {
  // `playing` and `playingsword` are left out because the class sets them itself at run time. The
  // header only forward-declares the types behind `sm` and `nsm`, so their full definitions are
  // included above.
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
  // `rotateto` is listed, not the routine `rotateTo`: it checks the angle and starts the routine
  // itself. The two names differ only in case.
  TypeBuilder<camera>("camera")
      .field("bang", &camera::bang)
      .field("up", &camera::up)
      .field("up2", &camera::up2)
      .field("down2", &camera::down2)
      .field("down", &camera::down)
      .method("rotate", &camera::rotate)
      .method("rotateto", &camera::rotateto);
  // Shares the names `noplaying` and `toplaying` with cameraManager; the type name keeps them
  // apart.
  TypeBuilder<cameraState>("cameraState")
      .field("swordCam", &cameraState::swordCam)
      .field("bg1", &cameraState::bg1)
      .method("noplaying", &cameraState::noplaying)
      .method("toplaying", &cameraState::toplaying);
}

}  // namespace heft::game
