#include "tools/weapon_gallery/gallery.h"

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/save/new_save.h"
#include "game/sword/weapon_contract.h"

namespace heft::tools {
namespace {
constexpr float kCellWidth = 2.9f;  // along x, the weapons' length
constexpr float kCellDepth = 1.55f;  // along z
constexpr float kDropHeight = 0.35f;  // above the floor, so every weapon falls onto its flat side

Color hex(const char* text) {
  Color c;
  colorFromHex(text, c);
  return c;
}
}  // namespace

Quat lyingFlatPose() {
  // Columns: where local x, y and z go. x up, y along +x, z toward the camera (-z).
  return glm::quat_cast(glm::mat3(Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)));
}

Gallery buildWeaponGallery(World& world) {
  Gallery g;
  PhysicsWorld::of(world);

  const int count = int(std::size(game::kSwordNames));
  const int rows = (count + kGalleryColumns - 1) / kGalleryColumns;
  const float width = kGalleryColumns * kCellWidth;
  const float depth = rows * kCellDepth;

  GameObject* env = world.createObject("Environment");
  auto* e = env->addComponent<Environment>();
  e->fog = false;

  GameObject* sun = world.createObject("Sun");
  sun->transform()->setEulerAngles({55, 30, 0});
  sun->addComponent<Light>()->shadowDistance = 25;

  GameObject* floor = world.createObject("Floor");
  floor->transform()->setPosition({0, -0.25f, 0});
  auto* floorMesh = floor->addComponent<MeshRenderer>();
  floorMesh->setPrimitive("box", {{"size", {width + 4, 0.5f, depth + 4}}});
  floorMesh->setMaterial("stone");
  floorMesh->setColor(hex("#C9D3DC"));
  floor->addComponent<BoxCollider>()->setSize({width + 4, 0.5f, depth + 4});

  GameObject* cam = world.createObject("GalleryCamera");
  cam->transform()->setPosition({0, 8.4f, -5.9f});
  cam->transform()->setEulerAngles({55, 0, 0});
  g.camera = cam->addComponent<Camera>();
  g.camera->fieldOfView = 50;

  Assets& assets = Assets::of(world);
  for (int i = 0; i < count; ++i) {
    GalleryWeapon w;
    w.name = std::string(game::kSwordNames[size_t(i)]);
    const int col = i % kGalleryColumns, row = i / kGalleryColumns;
    // Row 0 is the far one, so the table reads left to right, top to bottom on screen.
    w.cell = Vec3((col - (kGalleryColumns - 1) * 0.5f) * kCellWidth, 0, ((rows - 1) * 0.5f - row) * kCellDepth);
    if (GameObject* tpl = assets.loadTemplate(w.name)) {
      for (std::string& p : game::weaponContractProblems(*tpl)) g.problems.push_back(std::move(p));
      w.object = instantiate(*tpl, w.cell + Vec3(0, kDropHeight, 0), lyingFlatPose());
    } else {
      g.problems.push_back(w.name + ": no template");
    }
    g.weapons.push_back(w);
  }
  return g;
}

}  // namespace heft::tools
