#pragma once
// What the scene-file fuzz target checks for one input, shared with the test that replays the
// fuzzer's finds: the bytes read as a scene file and as a template file must build or fail with a
// message, never throw, hang or crash; what builds must run a frame, copy and tear down.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/json_file.h"
#include "engine/assets/reflect.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/world.h"

namespace heft::fuzz {

enum class Mood { Calm = 0, Angry = 1 };

/// Fields of every kind the codecs read, and references and wiring to follow.
class FuzzProbe : public Behaviour {
 public:
  bool flag = false;
  int number = 0;
  uint8_t small = 0;
  int64_t big = 0;
  float speed = 0;
  double precise = 0;
  Mood mood = Mood::Calm;
  std::string label;
  Vec2 size{0, 0};
  Vec3 offset{0, 0, 0};
  Vec4 extra{0, 0, 0, 0};
  Quat turn{1, 0, 0, 0};
  Color tint;
  Ref<GameObject> target;
  Ref<FuzzProbe> peer;
  Ref<Component> any;
  Ref<Transform> place;
  std::vector<int> numbers;
  std::vector<Ref<GameObject>> list;
  MethodCallList onFire;
  TemplateRef spawn;
  int hits = 0;
  void update() override {
    if (++hits == 1) onFire.invoke();
  }
  void hit() { ++hits; }
  void add(int n) { number += n; }
  void scale(float f) { speed *= f; }
  void say(const std::string& s) { label = s; }
};

inline void registerFuzzTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeBuilder<FuzzProbe>("FuzzProbe")
      .field("flag", &FuzzProbe::flag)
      .field("number", &FuzzProbe::number)
      .field("small", &FuzzProbe::small)
      .field("big", &FuzzProbe::big)
      .field("speed", &FuzzProbe::speed)
      .field("precise", &FuzzProbe::precise)
      .field("mood", &FuzzProbe::mood)
      .field("label", &FuzzProbe::label)
      .field("size", &FuzzProbe::size)
      .field("offset", &FuzzProbe::offset)
      .field("extra", &FuzzProbe::extra)
      .field("turn", &FuzzProbe::turn)
      .field("tint", &FuzzProbe::tint)
      .field("target", &FuzzProbe::target)
      .field("peer", &FuzzProbe::peer)
      .field("any", &FuzzProbe::any)
      .field("place", &FuzzProbe::place)
      .field("numbers", &FuzzProbe::numbers)
      .field("list", &FuzzProbe::list)
      .field("onFire", &FuzzProbe::onFire)
      .field("spawn", &FuzzProbe::spawn)
      .method("hit", &FuzzProbe::hit)
      .method("add", &FuzzProbe::add)
      .method("scale", &FuzzProbe::scale)
      .method("say", &FuzzProbe::say);
}

/// Runs one input; aborts on a failure without a message (the sanitizers catch the rest).
inline void checkSceneFile(std::string_view text) {
  nlohmann::json file;
  std::string error;
  if (!parseJsonFile(text, "fuzz.json", file, error)) {
    if (error.empty()) std::abort();
    return;
  }
  World world;
  if (buildSceneObjects(world, world.activeScene(), file, "fuzz.json", error)) {
    world.tick(1.f / 60.f);
    for (size_t i = 0; i < world.activeScene().rootCount() && i < 4; ++i) instantiate(*world.activeScene().root(i));
    world.tick(1.f / 60.f);
  } else if (error.empty()) {
    std::abort();
  }
  error.clear();
  if (GameObject* t = buildTemplateObject(world, world.storeScene(), file, "fuzz-template.json", error)) {
    instantiate(*t);
    world.tick(1.f / 60.f);
  } else if (error.empty()) {
    std::abort();
  }
  for (FuzzProbe* p : world.findAll<FuzzProbe>(true))
    if (GameObject* spawned = p->spawn.get(world)) instantiate(*spawned);
  world.tick(1.f / 60.f);
}

}  // namespace heft::fuzz
