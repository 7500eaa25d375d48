// Merging still meshes: which renderers join a merged mesh and what the merged mesh holds.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register.h"
#include "engine/render/static_meshes.h"

namespace heft {
namespace {

// A script that could move or recolour what is near it.
class Busy : public Behaviour {};

// Each test gets a new fixture, and so its own world, root and materials.
struct StaticMerge : ::testing::Test {
  void SetUp() override {
    registerRenderTypes();
    root = world.createObject("level");
  }
  // The size sets x and z while the height stays 1. Boxes meant to merge are given different
  // sizes, because two of the same size count as sharing one mesh and are left alone.
  MeshRenderer* box(GameObject* parent, const char* name, Vec3 at, float size, const std::shared_ptr<Material>& mat) {
    GameObject* go = world.createObject(name, parent);
    go->transform()->setLocalPosition(at);
    auto* r = go->addComponent<MeshRenderer>();
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void.
    EXPECT_TRUE(r->setPrimitive("box", {{"size", {size, 1, size}}}));
    r->setSharedMaterial(mat);
    return r;
  }
  World world;
  GameObject* root = nullptr;
  // Two default materials with equal contents: renderers are grouped by which material object they
  // hold, not by how it looks.
  std::shared_ptr<Material> grass = std::make_shared<Material>(), stone = std::make_shared<Material>();
};

TEST_F(StaticMerge, StillBoxesOfOneMaterialBecomeOneMeshInPlace) {
  GameObject* piece = world.createObject("piece", root);
  // The parent's offset has to end up in the merged mesh, which is why the heights below are
  // centred on 2.
  piece->transform()->setLocalPosition({0, 2, 0});
  MeshRenderer* a = box(piece, "a", {1, 0, 0}, 2, grass);
  MeshRenderer* b = box(piece, "b", {5, 0, 0}, 3, grass);
  MeshRenderer* c = box(piece, "c", {9, 0, 0}, 2, stone);
  // The result counts the renderers merged away, not the meshes made.
  EXPECT_EQ(mergeStaticMeshes(world, *root), 2);
  EXPECT_FALSE(a->enabled());
  EXPECT_FALSE(b->enabled());
  EXPECT_TRUE(c->enabled()) << "alone in its material";
  MeshRenderer* merged = nullptr;
  // The merged renderer is found as the enabled one that is not c, since a and b were switched
  // off.
  for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>())
    if (r->enabled() && r != c) merged = r;
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->sharedMaterial(), grass);
  const Mesh& m = *merged->meshData();
  // The sources are appended whole, with no corners welded together.
  EXPECT_EQ(m.vertices.size(), a->meshData()->vertices.size() + b->meshData()->vertices.size());
  EXPECT_EQ(m.indices.size(), a->meshData()->indices.size() + b->meshData()->indices.size());
  // The boxes' corners, where they were: a spans x 0..2, b 3.5..6.5, both y 1.5..2.5.
  EXPECT_NEAR(m.bounds().min.x, 0, 1e-4);
  EXPECT_NEAR(m.bounds().max.x, 6.5, 1e-4);
  EXPECT_NEAR(m.bounds().min.y, 1.5, 1e-4);
  EXPECT_NEAR(m.bounds().max.y, 2.5, 1e-4);
}

TEST_F(StaticMerge, BoxesUnderBesideOrSharingOneMeshStayTheirOwn) {
  // Each of the four groups holds a pair in the same material, so one reason alone keeps each pair
  // apart. The first has a script on the parent.
  GameObject* scripted = world.createObject("scripted", root);
  scripted->addComponent<Busy>();
  box(scripted, "under a script 1", {0, 0, 0}, 2, grass);
  box(scripted, "under a script 2", {4, 0, 0}, 3, grass);
  GameObject* camp = world.createObject("camp", root);
  // Here the script sits on a sibling, not above the boxes, and still holds them back.
  world.createObject("fire", camp)->addComponent<Busy>();
  box(camp, "beside a script 1", {0, 0, 8}, 2, grass);
  box(camp, "beside a script 2", {4, 0, 8}, 3, grass);
  GameObject* animated = world.createObject("animated", root);
  animated->addComponent<Animator>();
  box(animated, "animated 1", {0, 0, 16}, 2, grass);
  box(animated, "animated 2", {4, 0, 16}, 3, grass);
  GameObject* same = world.createObject("same", root);
  // Both are size 2, unlike the pairs above, so the shared mesh is what stops this merge.
  box(same, "same mesh 1", {0, 0, 24}, 2, grass);
  box(same, "same mesh 2", {4, 0, 24}, 2, grass);
  EXPECT_EQ(mergeStaticMeshes(world, *root), 0);
  // Checked as well as the count, since a renderer switched off without a merged mesh would vanish
  // from view.
  for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>()) EXPECT_TRUE(r->enabled()) << r->gameObject()->name();
}

TEST_F(StaticMerge, FarApartBoxesGoIntoSeparateChunks) {
  GameObject* piece = world.createObject("piece", root);
  box(piece, "near 1", {0, 0, 0}, 2, grass);
  box(piece, "near 2", {4, 0, 0}, 3, grass);
  // The far pair repeats the near pair's sizes, which does not keep them out: within each chunk
  // the two boxes differ.
  box(piece, "far 1", {0, 0, 300}, 2, grass);
  box(piece, "far 2", {4, 0, 300}, 3, grass);
  // Four renderers merged, although they end up in two meshes.
  EXPECT_EQ(mergeStaticMeshes(world, *root), 4);
  int pieces = 0;
  for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>())
    if (r->enabled()) ++pieces;
  // The four originals are off, so what remains enabled is the merged meshes; a single chunk would
  // give 1.
  EXPECT_EQ(pieces, 2) << "one merged mesh per chunk, so each can be culled";
}

}  // namespace
}  // namespace heft
