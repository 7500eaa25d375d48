// The in-play progress bar: markers of points 1 and 2 and of the weapon placed by horizontal
// distance from point 0, scaled so that the flag is at 940; the weapon's distance is capped at 940;
// no marker moves while the flag's distance is not positive.

#include <cmath>

#include "tests/game/checkpoints/checkpoint_fixture.h"

namespace heft::game {
namespace {

class ProgressBar : public CheckpointFixture {
 protected:
  void SetUp() override {
    CheckpointFixture::SetUp();
    GameObject* bar = tw->createObject("progress");
    bar->addComponent<RectTransform>();
    auto marker = [&](const char* name) {
      GameObject* g = tw->createObject(name, bar);
      return g->addComponent<RectTransform>();
    };
    p1 = marker("p1");
    p2 = marker("p2");
    mark = marker("weapon");
    sign = bar->addComponent<revivepointSign>();
    sign->nsm = Ref<newSaveManager>(nsm);
    sign->sm = Ref<swordManager>(sm);
    sign->gsm = Ref<gameStateManager>(gsm);
    sign->ui2 = Ref<RectTransform>(p1);
    sign->ui3 = Ref<RectTransform>(p2);
    sign->uiS = Ref<RectTransform>(mark);
  }
  GameObject* at(const std::string& name, Vec3 p) {
    GameObject* g = tw->createObject(name);
    g->transform()->setPosition(p);
    return g;
  }
  RectTransform *p1 = nullptr, *p2 = nullptr, *mark = nullptr;
  revivepointSign* sign = nullptr;
};

TEST_F(ProgressBar, MarkersArePlacedByHorizontalDistanceAlongTheBar) {
  // Heights differ and are ignored: 50, 100 and 200 units from point 0 in the x-z plane.
  at("revive0_0", {0, 0, 0});
  at("revive0_1", {-30, 5, 40});
  at("revive0_2", {-60, -2, 80});
  at("FlagString0", {120, 3, 160});
  makeWeapon({0, 7, -100})->getComponent<Rigidbody>()->setKinematic(true);
  tw.step(3);
  EXPECT_FLOAT_EQ(sign->disE, 200.f);
  EXPECT_NEAR(p1->anchoredPosition.x, 235.f, 1e-3f);
  EXPECT_NEAR(p2->anchoredPosition.x, 470.f, 1e-3f);
  EXPECT_NEAR(mark->anchoredPosition.x, 470.f, 1e-3f);
  EXPECT_EQ(sign->playingsword.get(), weapon);

  weapon->transform()->setPosition({-6, 0, 8});
  tw.step(2);
  EXPECT_NEAR(mark->anchoredPosition.x, 10 * 940.f / 200.f, 1e-3f) << "the weapon's marker follows it";
}

TEST_F(ProgressBar, TheWeaponsDistanceIsCappedAt940) {
  at("revive0_0", {0, 0, 0});
  at("revive0_1", {500, 0, 0});
  at("revive0_2", {1000, 0, 0});
  at("FlagString0", {2000, 0, 0});
  makeWeapon({1500, 0, 0})->getComponent<Rigidbody>()->setKinematic(true);
  tw.step(3);
  EXPECT_FLOAT_EQ(sign->disS, 940.f);
  EXPECT_NEAR(mark->anchoredPosition.x, 940.f * 940.f / 2000.f, 1e-2f) << "the cap is on the distance, not the marker";
  EXPECT_NEAR(p2->anchoredPosition.x, 470.f, 1e-3f) << "point markers are not capped";
}

TEST_F(ProgressBar, NoMarkerMovesWhileTheFlagIsMissingOrAtTheStart) {
  for (auto* m : {p1, p2, mark}) m->anchoredPosition.x = 7;
  at("revive0_0", {0, 0, 0});
  at("revive0_1", {-10, 0, 0});
  at("revive0_2", {-20, 0, 0});
  makeWeapon({-5, 0, 0})->getComponent<Rigidbody>()->setKinematic(true);
  tw.step(3);
  for (auto* m : {p1, p2, mark}) EXPECT_EQ(m->anchoredPosition.x, 7.f) << "no flag yet";

  GameObject* flag = at("FlagString0", {0, 4, 0});  // straight above the start: no scale
  tw.step(3);
  EXPECT_EQ(sign->disE, 0.f);
  for (auto* m : {p1, p2, mark}) {
    EXPECT_FALSE(std::isnan(m->anchoredPosition.x));
    EXPECT_EQ(m->anchoredPosition.x, 7.f) << "no division by a zero length";
  }

  // The level's objects appear again later (a level is built after its number changed): the
  // scale and the point markers are computed then.
  tw->destroy(flag);
  tw.step();
  at("FlagString0", {-40, 0, 0});
  tw.step(3);
  EXPECT_FLOAT_EQ(sign->disE, 40.f);
  EXPECT_NEAR(p1->anchoredPosition.x, 235.f, 1e-3f);
  EXPECT_NEAR(p2->anchoredPosition.x, 470.f, 1e-3f);
  EXPECT_NEAR(mark->anchoredPosition.x, 117.5f, 1e-3f);
}

TEST_F(ProgressBar, ALevelChangeMeasuresTheNewLevel) {
  at("revive0_0", {0, 0, 0});
  at("revive0_1", {-10, 0, 0});
  at("revive0_2", {-20, 0, 0});
  at("FlagString0", {-40, 0, 0});
  at("revive1_0", {100, 0, 0});
  at("revive1_1", {100, 0, 30});
  at("revive1_2", {100, 0, 45});
  at("FlagString1", {100, 0, 50});
  tw.step(3);
  EXPECT_EQ(sign->nowlv, 0);
  EXPECT_NEAR(p1->anchoredPosition.x, 235.f, 1e-3f);
  nsm->changeLevel(1);
  tw.step(3);
  EXPECT_EQ(sign->nowlv, 1);
  EXPECT_FLOAT_EQ(sign->disE, 50.f);
  EXPECT_NEAR(p1->anchoredPosition.x, 564.f, 1e-3f);
  EXPECT_NEAR(p2->anchoredPosition.x, 846.f, 1e-3f);
}

}  // namespace
}  // namespace heft::game
