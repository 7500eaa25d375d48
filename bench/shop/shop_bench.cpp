// Cost of the weapon list's polling: one frame of a world holding the forge and 15 weapon cards
// (buy, select and forge controls and a level label each), against the same world without cards.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/ui/register.h"
#include "game/register_game.h"
#include "game/save/new_save.h"
#include "game/save/new_save_manager.h"
#include "game/shop/forge.h"
#include "game/shop/weapon_list.h"

namespace {

using namespace heft;
using namespace heft::game;

// One shop world with its own save directory. The World sits behind a pointer so that it can be
// created after the directory is set and destroyed before the directory is deleted.
struct ShopWorld {
  std::filesystem::path dir;
  std::unique_ptr<World> world;
  newSaveManager* nsm = nullptr;

  explicit ShopWorld(bool withCards) {
    // Shared by all ShopWorlds of the process, so that the types are registered once however often
    // the benchmarks are called.
    static bool registered = false;
    if (!registered) {
      registerUiTypes();
      registerGameTypes();
      registered = true;
    }
    dir = std::filesystem::temp_directory_path() / ("heft-shop-bench-" + std::to_string(::getpid()));
    // The directory has to exist before the addCoin below, which writes the save record to disk.
    std::filesystem::create_directories(dir);
    storage::setDataDir(dir);
    world = std::make_unique<World>();
    nsm = world->createObject("GameManager")->addComponent<newSaveManager>();
    nsm->addCoin(1000);
    GameObject* up = world->createObject("upgrade");
    auto* forge = up->addComponent<letsIntensify>();
    forge->nsm = Ref<newSaveManager>(nsm);
    forge->text = Ref<Text>(world->createObject("price", up)->addComponent<Text>());
    forge->im = Ref<Image>(up->addComponent<Image>());
    forge->bu = Ref<Button>(up->addComponent<Button>());
    // The forge is built in both variants, so the difference between the two benchmarks is the
    // cost of the cards alone.
    if (!withCards) return;
    for (int i = 0; i < kSwordCount; ++i) {
      GameObject* card = world->createObject("card" + std::to_string(i));
      GameObject* b = world->createObject("buy", card);
      b->addComponent<Button>();
      auto* buy = b->addComponent<buybutton>();
      buy->nsm = Ref<newSaveManager>(nsm);
      buy->swordNumber = i;
      // Prices run 0, 100, 200 and so on. The 1000 coins added above equal the price of card 10,
      // so the list holds both cheaper and dearer weapons.
      buy->price = 100 * i;
      buy->text = Ref<Text>(world->createObject("price", b)->addComponent<Text>());
      buy->kuang = Ref<Image>(b->addComponent<Image>());
      GameObject* u = world->createObject("use", card);
      u->addComponent<Button>();
      u->addComponent<CanvasGroup>();
      auto* use = u->addComponent<useButtom>();
      // The controls and the label of a card all refer to the one save manager, so each card polls
      // the same record; swordNumber and swordindex tell the cards apart.
      use->nsm = Ref<newSaveManager>(nsm);
      use->swordNumber = i;
      use->im = Ref<Image>(u->addComponent<Image>());
      use->selectit = "ui/weapons/frame_select.png";
      use->haveSelected = "ui/weapons/frame_inuse.png";
      GameObject* f = world->createObject("forge", card);
      f->addComponent<Button>();
      f->addComponent<CanvasGroup>();
      f->addComponent<skinpowerbutton>()->nsm = Ref<newSaveManager>(nsm);
      GameObject* l = world->createObject("level", card);
      l->addComponent<Text>();
      auto* label = l->addComponent<showForce>();
      label->nsm = Ref<newSaveManager>(nsm);
      label->ifshownowsword = false;
      label->swordindex = i;
    }
  }
  ~ShopWorld() {
    // The world goes first, so its components are torn down while their save directory still
    // exists. As a plain member it would outlive this body and the deletion below.
    world.reset();
    std::filesystem::remove_all(dir);
  }
};

// Building the world and the 60 warm-up frames, one second of game time, lie outside the timed
// loop. One iteration is one frame, so the reported time is the cost of a frame.
void frames(benchmark::State& state, bool withCards) {
  ShopWorld w(withCards);
  for (int i = 0; i < 60; ++i) w.world->tick(1.f / 60);  // past every first run
  for (auto _ : state) w.world->tick(1.f / 60);
}

void BM_FrameWithoutWeaponList(benchmark::State& state) { frames(state, false); }
void BM_FrameWithWeaponList(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_FrameWithoutWeaponList);
BENCHMARK(BM_FrameWithWeaponList);

}  // namespace
