// Scene and template files: fields, references, wiring, nested templates, and the errors.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/asset_paths.h"
#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/scene_loader.h"
#include "tests/engine/core/probes.h"
#include "tests/support/harness.h"

namespace heft::testing {
namespace {

// Loads scenes and templates, checks the objects, references and wiring that come out, and then
// switches between the scenes listed in the project settings. The asset root points at the test
// fixtures, so template, project and scene names resolve to files there, while the field and error
// tests give their scene text inline. Loading by index needs a scene source set on the world
// first. A switch asked for with loadScene is checked after the next step, whereas loadSceneNow
// has its result at once.
class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbes();
    calls().clear();
    assets::setRoot(std::string(HEFT_TEST_FIXTURES) + "/assets");
  }
  TestWorld tw;
};

TEST_F(SceneFiles, FieldsReferencesAndWiringLoad) {
  // The Linker refers to game/panel before the panel appears in the text, so references can be
  // resolved only once the objects they name have been built.
  ASSERT_TRUE(tw.loadScene(R"({"objects": [
    {"name": "game", "tag": "interactive", "layer": 10, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"type": "Linker", "fields": {
        "number": 4, "speed": 2.5, "label": "hi", "offset": [1, 0, 0], "tint": "#FF000080",
        "target": {"ref": "game/panel"}, "counter": {"ref": "game/panel"},
        "anyComponent": {"ref": "game/panel", "component": "Counter"},
        "list": [{"ref": "game"}, {"ref": "game/panel"}],
        "onFire": [{"target": "game/panel", "component": "Counter", "method": "add", "arg": 3},
                   {"target": "game/panel", "component": "Counter", "method": "ping"}]}}],
     "children": [{"name": "panel", "active": false, "components": [{"type": "Counter"}]}]}
  ]})")) << tw.lastError();
  GameObject* game = tw->find("game");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->tag(), "interactive");
  EXPECT_EQ(game->layer(), 10);
  // A turn of 90 degrees about y swings the forward direction onto +x.
  EXPECT_NEAR(game->transform()->forward().x, 1.f, 1e-5f);
  auto* l = game->getComponent<Linker>();
  EXPECT_EQ(l->number, 4);
  EXPECT_FLOAT_EQ(l->speed, 2.5f);
  EXPECT_EQ(l->label, "hi");
  // The last two digits of the colour are its alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(l->tint.a, 128 / 255.f, 1e-6f);
  GameObject* panel = game->find("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(l->target.get(), panel);
  // The target and counter fields hold the same reference text; the field's type decides whether
  // it gives the object or the Counter on it.
  EXPECT_EQ(l->counter.get(), panel->getComponent<Counter>());
  EXPECT_EQ(l->anyComponent.get(), panel->getComponent<Counter>()) << "a reference to any component finds it by type";
  ASSERT_EQ(l->list.size(), 2u);
  EXPECT_EQ(l->list[0].get(), game);
  l->fire();  // wiring reaches an inactive target, in order
  // The first wiring entry passes its argument 3 to add, and the second calls ping once without
  // one.
  EXPECT_EQ(panel->getComponent<Counter>()->total, 3);
  EXPECT_EQ(panel->getComponent<Counter>()->pings, 1);
}

TEST_F(SceneFiles, AwakeRunsOnlyAfterEveryObjectExists) {
  ASSERT_TRUE(tw.loadScene(R"({"objects": [{"name": "a", "components": [{"type": "Recorder"}]},
                                          {"name": "b", "components": [{"type": "Recorder"}]}]})"));
  // Objects awake in file order, and each is enabled before the next one awakes.
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));
}

TEST_F(SceneFiles, BadFilesFailWithOneClearMessageAndLeaveNothing) {
  // Each row holds a single mistake, so the message can be tied to it. The "has no Counter" rows
  // are references whose object is found but lacks the component, a different failure from a path
  // that does not resolve.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})", "object 'a': unknown component type 'Nope'"},
      {R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Linker", "fields": {"numbr": 1}}]}]}]})",
       "object 'a/b': field 'numbr' of Linker: no such field"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Linker", "fields": {"number": "x"}}]}]})",
       "field 'number' of Linker: expected an integer"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Linker", "fields": {"target": {"ref": "a/missing"}}}]}]})",
       "object 'a': field 'target' of Linker: reference 'a/missing' does not resolve"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Linker", "fields": {"counter": {"ref": "a"}}}]}]})",
       "'a' has no Counter"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Linker", "fields": {"onFire": [{"target": "a", "component": "Counter", "method": "zap"}]}}]}]})",
       "Counter has no method 'zap'"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Linker", "fields": {"anyComponent": {"ref": "a"}}}]}]})",
       "field 'anyComponent' of Linker: a reference to a component of any type needs its type"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Linker", "fields": {"anyComponent": {"ref": "a", "component": "Counter"}}}]}]})",
       "'a' has no Counter"},
      {R"({"objects": [{"name": "a", "layer": 40}]})", "field 'layer'"},
      {R"({"objects": [{"name": "a", "colour": 1}]})", "unknown key 'colour'"},
      {R"({"objects": [{"name": "a", "transform": {"position": [1, 2]}}]})", "field 'transform.position'"},
      {R"({"objects": [{"name": "a", "children": [{"template": "nothere"}]}]})", "template 'nothere' cannot be loaded"},
      {R"({"things": []})", "needs {\"objects\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_FALSE(tw.loadScene(c.json));
    EXPECT_NE(tw.lastError().find(c.message), std::string::npos) << tw.lastError();
    EXPECT_EQ(tw->find("a"), nullptr) << "a failed load leaves no objects behind";
    // Runs a frame so that a leftover component would awake and be caught by the check after the
    // loop.
    tw.step();
  }
  EXPECT_TRUE(calls().empty()) << "nothing of a failed load ever awoke";
}

TEST_F(SceneFiles, NestedTemplatesWithOverrides) {
  // The result is the template's own object, kept inactive, or null when it cannot be loaded. What
  // is to run is a copy made from it.
  GameObject* shelf = Assets::of(tw.world()).loadTemplate("shelf");
  ASSERT_NE(shelf, nullptr);
  EXPECT_FALSE(shelf->activeInHierarchy()) << "templates never run";
  GameObject* copy = instantiate(*shelf);
  GameObject* top = copy->find("topCrate");
  GameObject* plain = copy->find("crate");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(plain, nullptr);
  // The two crates stand side by side with different numbers, 9 and 7, so an override on one must
  // not reach the other. The lid is checked the same way below: off in the top crate, on in the
  // plain one.
  EXPECT_EQ(top->getComponent<Linker>()->number, 9);
  EXPECT_EQ(plain->getComponent<Linker>()->number, 7);
  EXPECT_EQ(top->layer(), 10);
  EXPECT_FALSE(top->find("lid")->activeSelf());
  EXPECT_TRUE(plain->find("lid")->activeInHierarchy());
  EXPECT_NEAR(top->transform()->localPosition().y, 2.f, 1e-6f);
  // Each copy's internal reference points at its own lid.
  EXPECT_EQ(top->getComponent<Linker>()->target.get(), top->find("lid"));
  EXPECT_EQ(plain->getComponent<Linker>()->counter.get(), plain->find("lid")->getComponent<Counter>());
}

TEST_F(SceneFiles, ProjectSettingsLayersAndMatrix) {
  const ProjectSettings& p = Assets::of(tw.world()).project();
  EXPECT_EQ(p.layerFromName("Weapon"), 10);
  // Text that is a number is taken as the layer itself, so "13" gives 13; a name that is not known
  // gives -1.
  EXPECT_EQ(p.layerFromName("13"), 13);
  EXPECT_EQ(p.layerFromName("Nope"), -1);
  // Asked both ways round, since an ignored pair must not depend on the order of its layers. A
  // layer can also ignore itself, as 14 does.
  EXPECT_FALSE(p.layersCollide(10, 12));
  EXPECT_FALSE(p.layersCollide(12, 10));
  EXPECT_FALSE(p.layersCollide(14, 14));
  EXPECT_TRUE(p.layersCollide(10, 14));
  EXPECT_EQ(p.scenes, (std::vector<std::string>{"first", "second", "broken"}));

  ProjectSettings bad;
  std::string err;
  EXPECT_FALSE(parseProjectSettings(R"({"ignoreCollisions": [["Weapon", "Nowhere"]]})", bad, err));
  EXPECT_NE(err.find("ignoreCollisions"), std::string::npos);
  // Broken JSON comes back as false like any other bad setting, not as an exception.
  EXPECT_FALSE(parseProjectSettings("{", bad, err));
}

TEST_F(SceneFiles, SceneSwitchKeepsSurvivorsAndReportsBrokenFiles) {
  // Scene indices follow the project's list: 0 is first, 1 is second and 2 is broken.
  tw->setSceneSource(std::make_unique<FileSceneSource>(Assets::of(tw.world()).project().scenes));
  ASSERT_TRUE(tw->loadSceneNow(0));
  GameObject* keeper = tw->find("keeper");
  ASSERT_NE(keeper, nullptr);
  tw->dontDestroyOnLoad(keeper);
  tw.step();
  // Drops what the first scene recorded, so that the count of destroy calls below covers the
  // switch alone.
  calls().clear();
  tw->loadScene(1);
  tw.step();
  EXPECT_EQ(tw->find("plain"), nullptr);
  // The same pointer is expected: the kept object itself must survive, not be replaced by one of
  // the same name.
  EXPECT_EQ(tw->find("keeper"), keeper);
  EXPECT_NE(tw->find("level/shelf/topCrate"), nullptr);
  EXPECT_EQ(tw->activeScene().buildIndex(), 1);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "keeper:destroy"), 0);

  // The broken scene fails on its JSON, and the error is logged while the second scene's objects
  // stay in place.
  tw->loadScene(2);
  tw.step();
  EXPECT_TRUE(tw.log().contains(LogLevel::Error, "malformed JSON"));
  EXPECT_NE(tw->find("level"), nullptr) << "a scene that cannot be read leaves the current one";
}

TEST_F(SceneFiles, BackgroundLoadFinishesOverFrames) {
  tw->setSceneSource(std::make_unique<FileSceneSource>(Assets::of(tw.world()).project().scenes));
  auto op = tw->loadSceneAsync(1);
  // Reading happens on another thread: give it real time, frame by frame (bounded).
  for (int i = 0; i < 5000 && !op->isDone; ++i) {
    tw.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_TRUE(op->ok);
  EXPECT_FLOAT_EQ(op->progress, 1.f);
  EXPECT_NE(tw->find("level"), nullptr);
  // Index 9 is past the three scenes listed, so the operation comes back already finished and
  // failed, without a step in between.
  auto bad = tw->loadSceneAsync(9);
  EXPECT_TRUE(bad->isDone);
  EXPECT_FALSE(bad->ok);
}

}  // namespace
}  // namespace heft::testing
