// Materials: files by name, a copy per renderer on first change, swapping by name.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/asset_paths.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register.h"
#include "engine/render/render_module.h"

namespace heft {
namespace {

namespace fs = std::filesystem;

// A private asset folder per test, so tests may run in parallel.
class MaterialFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRenderTypes();
    // The asset root belongs to the process, so the old one is noted before it is replaced and put
    // back in TearDown.
    previous_ = assets::root();
    // The process id separates test programs running side by side, and the test's name separates
    // the tests within one.
    dir_ = fs::temp_directory_path() / ("heft_mat_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "materials");
    assets::setRoot(dir_);
  }
  void TearDown() override {
    // The root is moved back first, so it never points to a folder that has been deleted.
    assets::setRoot(previous_);
    fs::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the file is complete when a test
  // reads it. Writing a name again replaces the old contents.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "materials" / (name + ".json")) << text; }
  // Sets the material by name, as a scene would. The world owns the renderer, so the pointer is
  // good only as long as w lives.
  MeshRenderer* renderer(World& w, const char* material) {
    auto* r = w.createObject("r")->addComponent<MeshRenderer>();
    r->setMaterial(material);
    return r;
  }
  fs::path previous_, dir_;
};

TEST_F(MaterialFiles, ReadsEveryKeyAndSharesOneMaterialPerName) {
  write("lava", R"({"color": "#FF5A2A", "emission": [1, 0.5, 0], "lit": false, "transparent": true,
                    "texture": "textures/lava.png", "doubleSided": true})");
  World w;
  auto& lib = RenderModule::of(w).materials();
  // The texture named in the file is not in the folder. The material loads all the same, since it
  // just keeps the path.
  auto lava = lib.get("lava");
  ASSERT_TRUE(lava);
  EXPECT_NEAR(lava->color.r, 1, 1e-6f);
  // Hex pairs are scaled by 255: 5A is 90, which gives about 0.353.
  EXPECT_NEAR(lava->color.g, 0x5A / 255.f, 1e-6f);
  // Three numbers are enough for a colour; alpha is then 1.
  EXPECT_EQ(lava->emission, Color(1, 0.5f, 0, 1));
  EXPECT_FALSE(lava->lit);
  EXPECT_TRUE(lava->transparent);
  EXPECT_TRUE(lava->doubleSided);
  EXPECT_EQ(lava->texture, "textures/lava.png");
  // Compares pointers, not contents: both calls have to return the same object.
  EXPECT_EQ(lib.get("lava"), lava) << "loaded once, then shared";
}

TEST_F(MaterialFiles, BadFilesAreReportedWithTheirNameAndKey) {
  write("typo", R"({"colour": "#FFFFFF"})");
  write("badvalue", R"({"lit": "yes"})");
  write("broken", R"({"color": )");
  World w;
  auto& lib = RenderModule::of(w).materials();
  LogCapture log;
  // A failed load gives a null pointer, and the log says which file and which key or reason.
  EXPECT_FALSE(lib.get("typo"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "typo.json: unknown key 'colour'"));
  EXPECT_FALSE(lib.get("badvalue"));
  EXPECT_TRUE(log.contains("bad value for 'lit'"));
  EXPECT_FALSE(lib.get("broken"));
  EXPECT_TRUE(log.contains("broken.json: not a JSON object"));
  EXPECT_FALSE(lib.get("missing"));
  EXPECT_TRUE(log.contains("material 'missing': cannot read"));
}

// A bad or missing material is read and reported once, however often it is used.
TEST_F(MaterialFiles, ABadMaterialIsReportedOnceNotOnEveryUse) {
  write("typo", R"({"colour": "#FFFFFF"})");
  World w;
  LogCapture log;
  // A hundred uses in all, fifty of each name, against one report per name expected below.
  for (int i = 0; i < 50; ++i) {
    renderer(w, "typo");
    renderer(w, "missing");
  }
  auto reports = [&](const char* what) {
    int n = 0;
    // The comparison adds 1 for a matching line and 0 otherwise. Lines below Info are left out of
    // the count.
    for (const LogLine& l : log.lines()) n += l.level >= LogLevel::Info && l.text.find(what) != std::string::npos;
    return n;
  };
  EXPECT_EQ(reports("material 'typo'"), 1);
  EXPECT_EQ(reports("material 'missing'"), 1);
  // The library remembers failures too. Without clearing, the corrected file written next would
  // not be read.
  RenderModule::of(w).materials().clear();  // forgetting them reads the files again
  write("typo", R"({"color": "#FFFFFF"})");
  EXPECT_TRUE(RenderModule::of(w).materials().get("typo"));
}

TEST_F(MaterialFiles, ChangingOneRendererCopiesItsMaterialOnly) {
  // Two floor tiles share "floor"; reddening one leaves the other and the library alone.
  write("floor", R"({"color": "#808080"})");
  World w;
  MeshRenderer* a = renderer(w, "floor");
  MeshRenderer* b = renderer(w, "floor");
  auto shared = RenderModule::of(w).materials().get("floor");
  EXPECT_EQ(a->sharedMaterial(), shared);
  EXPECT_FALSE(a->ownsMaterial());

  // Halfway from grey to red: the red part goes from 0x80/255, about 0.502, to about 0.751.
  a->setColor(lerp(a->color(), Color(1, 0, 0, 1), 0.5f));
  EXPECT_TRUE(a->ownsMaterial());
  // Once the renderer has its own copy, sharedMaterial() returns that copy and not the library's
  // object.
  EXPECT_NE(a->sharedMaterial(), shared);
  EXPECT_NEAR(a->color().r, (0x80 / 255.f + 1) / 2, 1e-6f);
  EXPECT_EQ(b->color(), shared->color);
  // The library's material keeps its exact value, so a renderer that takes "floor" later still
  // gets the grey one.
  EXPECT_EQ(shared->color.r, 0x80 / 255.f);

  // Further changes go to the same copy, not to a new one each time.
  Material* copy = &a->material();
  a->setColor(Color(1, 0, 0, 1));
  // Addresses are compared because a second copy would look the same by its values.
  EXPECT_EQ(&a->material(), copy);
}

TEST_F(MaterialFiles, SwappingByNameReplacesTheLookAndDropsTheCopy) {
  write("darkmatel", R"({"color": "#333333"})");
  write("matel", R"({"color": "#FF8800", "emission": "#331100"})");
  World w;
  MeshRenderer* r = renderer(w, "darkmatel");
  // Forces a copy of its own first, so that the swap has something to drop.
  r->setColor(Color(0, 0, 1, 1));
  r->setMaterial("matel");
  // After the swap the renderer points at the library's object again, and the blue is gone with
  // the copy.
  EXPECT_FALSE(r->ownsMaterial());
  EXPECT_EQ(r->sharedMaterial(), RenderModule::of(w).materials().get("matel"));

  LogCapture log;
  // The name fails to load, so the look must stay as it was, with an error in the log.
  r->setMaterial("nope");
  EXPECT_EQ(r->sharedMaterial()->name, "matel") << "a missing material keeps the old one";
  EXPECT_TRUE(log.contains(LogLevel::Error, "material 'nope': cannot read"));
}

TEST_F(MaterialFiles, ACopiedRendererSharesUntilItChangesItself) {
  // What instantiate does: copy the registered fields into a fresh component.
  write("wood", R"({"color": "#C98B4E"})");
  World w;
  MeshRenderer* original = renderer(w, "wood");
  original->setColor(Color(0.2f, 0.3f, 0.4f, 1));
  original->castShadows = false;
  auto* copy = w.createObject("copy")->addComponent<MeshRenderer>();
  CloneMap map;
  // Goes through the registered fields alone, so a setting that is not registered would not reach
  // the copy. The map starts empty and is shared by all the fields.
  for (const FieldInfo& f : typeInfoOf<MeshRenderer>()->fields) f.copy(*original, *copy, map);
  EXPECT_EQ(copy->color(), Color(0.2f, 0.3f, 0.4f, 1));
  EXPECT_FALSE(copy->castShadows);
  // It shows the original's changed colour without owning a material, so the two share one until
  // either changes.
  EXPECT_FALSE(copy->ownsMaterial());
  // The check below fails if this wrote through to the material they still share.
  copy->setColor(Color(1, 1, 1, 1));
  EXPECT_EQ(original->color(), Color(0.2f, 0.3f, 0.4f, 1)) << "the copy made its own before changing";
}

TEST(ShippedMaterials, EveryFileInTheAssetFolderParses) {
  int count = 0;
  for (const auto& e : fs::directory_iterator(assets::path("materials"))) {
    std::ifstream in(e.path());
    // The extra parentheses keep this from being read as a function declaration. The empty braces
    // stand for the end-of-stream iterator.
    std::string text((std::istreambuf_iterator<char>(in)), {});
    Material m;
    std::string err;
    // EXPECT lets the loop go on, so one run names every file that does not parse.
    EXPECT_TRUE(MaterialLibrary::parse(text, m, err)) << e.path() << ": " << err;
    ++count;
  }
  // Keeps the test from passing on an empty or nearly empty folder.
  EXPECT_GE(count, 10);
}

}  // namespace
}  // namespace heft
