// The game scene's weapon list: one card per weapon of the table, in its order, every control of a
// card naming that card's weapon, a picture of the right size for each, and a price for every weapon
// a new record does not own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/register_types.h"
#include "engine/assets/asset_paths.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/io/storage.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "game/save/new_save_manager.h"
#include "engine/core/type_info.h"
#include "game/save/new_save.h"
#include "game/shop/forge.h"
#include "game/shop/weapon_list.h"
#include "tests/support/harness.h"

namespace heft::app {
namespace {
namespace fs = std::filesystem;

// Loads the shipped game scene against an empty save directory and checks its weapon shop, first
// as data and then under a finger. One test walks the cards in step with the weapon table; the
// other opens the shop through the game's own methods and sends pointer events. Both point storage
// at a directory of their own before the world exists, because the save is read from there. The
// world lives in an inner block so that it is gone before the directory is deleted.
TEST(ShopContent, EveryWeaponHasItsCardInTheGameScene) {
  registerAllTypes();
  // The process id keeps test processes running side by side apart, and the removal clears what an
  // earlier process with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("heft-shop-content-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  storage::setDataDir(dir / "data");
  storage::setConfigDir(dir / "config");
  {
    heft::testing::TestWorld tw;
    const auto& scenes = Assets::of(tw.world()).project().scenes;
    ASSERT_GT(scenes.size(), 1u);
    tw->setSceneSource(std::make_unique<FileSceneSource>(scenes));
    std::string error;
    ASSERT_TRUE(tw->loadSceneNow(1, &error)) << error;
    GameObject* content = tw->find("game");
    ASSERT_NE(content, nullptr);
    content = content->find("uiCanvas/skin/box/list/viewport/content");
    ASSERT_NE(content, nullptr);
    // The count has to match before the loop, which takes child i to be the card of weapon i.
    ASSERT_EQ(content->childCount(), size_t(game::kSwordCount));
    // A new record tells which weapons start locked; those are the ones that need a price above
    // zero, since an owned one is never bought.
    const game::newSave fresh = game::makeNewSave();
    for (int i = 0; i < game::kSwordCount; ++i) {
      const std::string name(game::kSwordNames[size_t(i)]);
      SCOPED_TRACE(name);
      GameObject* card = content->child(size_t(i));
      ASSERT_EQ(card->name(), "card_" + name);
      auto* buy = card->find("buy")->getComponent<game::buybutton>();
      auto* use = card->find("use")->getComponent<game::useButtom>();
      auto* forge = card->find("forge")->getComponent<game::skinpowerbutton>();
      auto* level = card->find("level")->getComponent<game::showForce>();
      ASSERT_TRUE(buy && use && forge && level);
      EXPECT_EQ(buy->swordNumber, i);
      EXPECT_EQ(use->swordNumber, i);
      EXPECT_EQ(forge->swordNumber, i);
      EXPECT_EQ(level->swordindex, i);
      // The level label must show its own card's weapon, so the flag for showing the weapon in
      // hand has to be off.
      EXPECT_FALSE(level->ifshownowsword);
      if (!fresh.swords[size_t(i)].unlock) {
        EXPECT_GT(buy->price, 0);
      }
      ASSERT_TRUE(buy->rawim);
      int w = 0, h = 0;
      EXPECT_TRUE(pictureSize(buy->rawim->texture, w, h)) << buy->rawim->texture;
      EXPECT_EQ(w, 256);
      EXPECT_EQ(h, 256);
      // The two frames of the use control only have to exist as pictures; their size is not
      // compared.
      for (const std::string& frame : {use->selectit, use->haveSelected}) EXPECT_TRUE(pictureSize(frame, w, h)) << frame;
    }
  }
  fs::remove_all(dir);
}

// A finger dragged across a card scrolls the list (and its scroll bar) and buys nothing; a tap on a
// buy control buys.
TEST(ShopContent, DraggingOverACardScrollsTheListAndATapBuys) {
  registerAllTypes();
  const fs::path dir = fs::temp_directory_path() / ("heft-shop-drag-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  storage::setDataDir(dir / "data");
  storage::setConfigDir(dir / "config");
  {
    heft::testing::TestWorld tw;
    tw->setSceneSource(std::make_unique<FileSceneSource>(Assets::of(tw.world()).project().scenes));
    std::string error;
    ASSERT_TRUE(tw->loadSceneNow(1, &error)) << error;
    tw.advance(1);
    GameObject* manager = tw->find("GameManager");
    auto* nsm = manager->getComponent<game::newSaveManager>();
    // Enough coins for either weapon touched below, so a purchase that does not happen is not for
    // lack of money.
    nsm->addCoin(5000);
    ASSERT_TRUE(callMethod(*manager->getComponent("uiControl"), "startout"));
    // The shop is opened from the menu by calling the methods by name, and the second that follows
    // lets the panel settle before positions are read.
    ASSERT_TRUE(callMethod(*manager->getComponent("gameStateManager"), "toskin"));
    tw.advance(1);
    const std::string list = "game/uiCanvas/skin/box/list";
    auto* scroll = tw->find(list)->getComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_EQ(scroll->normalizedPosition(), 0.f);

    const Vec2 start = tw->find(list + "/viewport/content/card_longsword/buy")->getComponent<RectTransform>()->windowRect().center();
    tw->input().pointerDown(0, start);
    tw.step();
    // Ten moves of 60 to the left, each with its own frame, so the list sees a gradual drag of 600
    // rather than one jump.
    for (int i = 1; i <= 10; ++i) {
      tw->input().pointerMove(0, start - Vec2(60.f * float(i), 0));
      tw.step();
    }
    // The release is at the last point of the drag, so it adds no movement of its own.
    tw->input().pointerUp(0, start - Vec2(600, 0));
    tw.step();
    EXPECT_GT(scroll->normalizedPosition(), 0.1f);
    auto* bar = tw->find("game/uiCanvas/skin/box/bar")->getComponent<Scrollbar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->value(), scroll->normalizedPosition(), 1e-3f);  // the scroll bar follows
    // Weapon 1 is the longsword, whose buy control the finger went down on.
    EXPECT_FALSE(nsm->getIfUnlock(1));
    EXPECT_EQ(nsm->nowsave.coin, 5000);

    // The position is read after the drag because scrolling has moved the cards; one taken earlier
    // would miss the control.
    const Vec2 tap = tw->find(list + "/viewport/content/card_banana/buy")->getComponent<RectTransform>()->windowRect().center();
    tw->input().pointerDown(0, tap);
    tw.step();
    // Down and up at the same point, a frame apart, make a tap: the banana is weapon 5 and costs
    // 150, leaving 4850 coins.
    tw->input().pointerUp(0, tap);
    tw.step();
    EXPECT_TRUE(nsm->getIfUnlock(5));
    EXPECT_EQ(nsm->nowsave.coin, 5000 - 150);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace heft::app
