// The star total, the per-level star icons and the level-passed panel's stars.

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/rewards/star_display.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace heft::game {
namespace {

// Checks that the star displays follow the save store. Each test builds the game, records stars
// with getstar or by sweeping the weapon through one, runs frames, and reads what the display
// shows: a text, an icon's alpha, or which star objects are active and how large they are.
class StarDisplayTest : public RewardsFixture {};

TEST_F(StarDisplayTest, TheTotalIsTheNumberOfCollectedCellsAndFollowsNewStars) {
  buildGame();
  for (auto [level, index] : {std::pair{0, 1}, {3, 0}, {3, 2}, {11, 2}}) nsm->getstar(level, index);
  // Zeroed after the getstar calls, so the 4 expected below has to come from the recorded cells.
  nsm->nowsave.star = 0;  // a stale count, as an old record may hold
  GameObject* total = tw->createObject("stars");
  auto* text = total->addComponent<Text>();
  total->addComponent<starAccount>();
  tw.step(2);
  EXPECT_EQ(nsm->nowsave.star, 4);
  EXPECT_EQ(text->text, "4");

  GameObject* w = makeWeapon();  // level 0's star (index 0) is new
  tw.step();
  // The sweep from 6 to 9 crosses the star at x = 8 but neither the coins (3 to 5) nor the flag
  // (12), so only the star count changes.
  sweep(w, 6, 9);
  tw.step();
  EXPECT_EQ(nsm->nowsave.star, 5);
  EXPECT_EQ(text->text, "5");
}

TEST_F(StarDisplayTest, AnIconFadesOnRealTimeWhileItsStarIsMissingAndComesBackWhenItIsTaken) {
  buildGame();
  nsm->getstar(1, 1);
  struct Case {
    int level, index;
    float alpha;
  };
  std::vector<std::pair<Image*, float>> icons;
  for (const Case& c : {Case{1, 1, 1.f}, Case{1, 0, 0.f}, Case{2, 1, 0.f}}) {
    GameObject* g = tw->createObject("icon");
    auto* image = g->addComponent<Image>();
    auto* sign = g->addComponent<starSign>();
    // Set before the next frame runs, so the icon's first update already sees its own level and
    // index.
    sign->level = c.level, sign->index = c.index;
    icons.emplace_back(image, c.alpha);
  }
  tw->time().timeScale = 0;  // the fade does not wait for the game
  tw.advance(0.3);
  for (auto [image, alpha] : icons) EXPECT_FLOAT_EQ(image->color.a, alpha);
  tw->time().timeScale = 1;
  // A star collected while its icon exists shows within a second and its fade.
  nsm->getstar(1, 0);
  // Allows the second within which the icon notices the star, plus the 0.3 s that was enough for a
  // fade above.
  tw.advance(1.3);
  EXPECT_FLOAT_EQ(icons[1].first->color.a, 1.f);
  EXPECT_FLOAT_EQ(icons[0].first->color.a, 1.f);
  EXPECT_FLOAT_EQ(icons[2].first->color.a, 0.f) << "the others stay as they were";
}

TEST_F(StarDisplayTest, ThePassedPanelShowsExactlyTheStarsOfItsLevel) {
  buildGame();
  GameObject* box = tw->find("ui")->find("passLevel/box/passStar");
  auto* show = box->getComponent<passStarShow>();
  // This is the fixture's uiControl, not the "ui" object. The panel is loaded inactive, so this
  // call precedes the frames that are checked.
  ui->passin();
  nsm->getstar(2, 0);
  nsm->getstar(2, 2);
  nsm->getstar(1, 1);
  struct Case {
    int level;
    bool s1, s2, s3;
  };
  // Star index 0 belongs to s1, 1 to s2 and 2 to s3. One panel goes through all three levels, so
  // stars left on from the level before must also be switched off.
  for (const Case& c : {Case{2, true, false, true}, Case{1, false, true, false}, Case{0, false, false, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    show->level = c.level;
    tw.step();
    EXPECT_EQ(box->findChild("s1")->activeSelf(), c.s1);
    EXPECT_EQ(box->findChild("s2")->activeSelf(), c.s2);
    EXPECT_EQ(box->findChild("s3")->activeSelf(), c.s3);
  }
}

TEST_F(StarDisplayTest, ShownStarsPopEachTimeThePanelOpens) {
  buildGame();
  nsm->getstar(0, 0);
  // The scale stays 0 until 0.2 s and reaches 1 at 0.5 s, without looping.
  const char* pop = R"({"type": "Animator", "fields": {"states": [{"name": "pop", "clip": {"length": 0.5, "loop": false,
      "tracks": [{"path": "", "property": "scale", "keys": [[0, [0, 0, 1]], [0.2, [0, 0, 1]], [0.5, [1, 1, 1]]]}]}}]}})";
  ASSERT_TRUE(tw.loadScene(std::string(R"({"objects": [{"name": "panel", "active": false, "children": [
      {"name": "passStar", "components": [{"type": "passStarShow", "fields": {
         "star1": {"ref": "panel/passStar/a"}, "star2": {"ref": "panel/passStar/b"}, "star3": {"ref": "panel/passStar/c"}}}],
       "children": [{"name": "a", "components": [)") + pop + R"(]}, {"name": "b", "components": [)" + pop +
                          R"(]}, {"name": "c"}]}]}]})"))
      << tw.lastError();
  GameObject* panel = nullptr;
  tw->forEachObject([&](GameObject& g) { if (!panel && g.name() == "panel") panel = &g; });
  ASSERT_NE(panel, nullptr);
  GameObject* a = panel->find("passStar/a");
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    panel->setActive(true);
    // Three frames are 0.06 s, still inside the clip's flat start. On the second opening this
    // fails unless the clip starts over, because the first one left the scale at 1.
    tw.step(3);
    EXPECT_LT(a->transform()->localScale().x, 0.5f) << "the star waits, then pops";
    EXPECT_FALSE(panel->find("passStar/b")->activeSelf());
    // Brings the time since opening to about 0.66 s, past the clip's end at 0.5 s.
    tw.advance(0.6);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1.f);
    panel->setActive(false);
    tw.step();
  }
}

}  // namespace
}  // namespace heft::game
