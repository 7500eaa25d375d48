// Flights of five coins between interface elements: where they start, that each reaches its
// target and removes itself there.

#include <map>

#include "engine/core/type_info.h"
#include "engine/ui/image.h"
#include "game/rewards/coin_effect.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace heft::game {
namespace {

// Checks coinEffect's coin flights on a canvas laid out by hand. SetUp adds the coin template,
// loads a scene whose elements serve as sources and targets, and keeps pointers to the canvas and
// the effect. A test starts a flight on the effect, steps the world, finds the flying objects with
// coins() and measures their world positions, against at() where an element matters. buildGame is
// not called, so the store and controllers inherited from the fixture stay null.
class CoinEffectTest : public RewardsFixture {
 protected:
  void SetUp() override {
    // Must come first: it registers the component types that the template and the scene below
    // name.
    RewardsFixture::SetUp();
    addTemplate("flycoin", R"({"object": {"name": "flycoin", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [60, 60]}},
      {"type": "Image", "fields": {"shape": "coin", "raycastTarget": false}}, {"type": "coinfly"}]}})");
    // Elements at the corners and edges of the reference screen (canvas centre at 0, 0).
    ASSERT_TRUE(tw.loadScene(R"({"objects": [{"name": "ui", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
      "children": [
        {"name": "gift", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [760, -300]}}]},
        {"name": "counter1", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [760, 480]}}]},
        {"name": "upgrade", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 0]}}]},
        {"name": "counter2", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [-800, 470]}}]},
        {"name": "getCoins", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, -130]}}]},
        {"name": "buy", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [-230, -40]}}]},
        {"name": "counter3", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [-420, 240]}}]},
        {"name": "AD", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, -230]}}]},
        {"name": "counter4", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [-420, 290]}}]},
        {"name": "coinEffect", "components": [{"type": "RectTransform"}, {"type": "coinEffect", "fields": {
          "flycoin": "flycoin", "target": {"ref": "ui/coinEffect/target"}, "flycoinfather": {"ref": "ui/coinEffect/origin"},
          "giftbutton": {"ref": "ui/gift"}, "coinui1": {"ref": "ui/counter1"},
          "powerButton": {"ref": "ui/upgrade"}, "coinui2": {"ref": "ui/counter2"}, "powergetcoin": {"ref": "ui/getCoins"},
          "buyrevive": {"ref": "ui/buy"}, "coinui3": {"ref": "ui/counter3"},
          "passAD": {"ref": "ui/AD"}, "coinui4": {"ref": "ui/counter4"}}}],
         "children": [{"name": "target", "components": [{"type": "RectTransform"}]},
                      {"name": "origin", "components": [{"type": "RectTransform"}]}]}]}]})"))
        << tw.lastError();
    // If the scene fails to load, the assertion above returns from SetUp with both pointers still
    // null, and GoogleTest skips the test body.
    canvas = tw->find("ui");
    effect = canvas->findChild("coinEffect")->getComponent<coinEffect>();
    tw.step();
  }

  // World position of the element at this path below the canvas, without z. There is no null
  // check, so the element must still exist.
  Vec2 at(const std::string& name) {
    Vec3 p = canvas->find(name)->transform()->position();
    return {p.x, p.y};
  }
  // Recognises a coin by its coinfly component. The pointers are good only until the coins remove
  // themselves.
  std::vector<GameObject*> coins() {
    std::vector<GameObject*> out;
    tw->forEachObject([&](GameObject& g) { if (g.getComponent<coinfly>()) out.push_back(&g); }, false);
    return out;
  }

  GameObject* canvas = nullptr;
  coinEffect* effect = nullptr;
};

// The cases share one world, so a count of exactly five also relies on the previous case's coins
// being gone.
TEST_F(CoinEffectTest, EachFlightSendsFiveCoinsFromItsSourceThatReachTheirTargetAndGo) {
  struct Case {
    const char* method;
    const char* from;
    const char* to;
  };
  for (const Case& c : {Case{"giftcoinfly", "gift", "counter1"}, Case{"powergetcoinfly", "getCoins", "counter2"},
                        Case{"passadfly", "AD", "counter4"}, Case{"buyrevivefly", "buy", "counter3"},
                        Case{"powercoinfly", "counter2", "upgrade"}}) {
    SCOPED_TRACE(c.method);
    ASSERT_TRUE(callMethod(*effect, c.method));
    tw.step();
    std::vector<GameObject*> made = coins();
    ASSERT_EQ(made.size(), 5u);
    const Vec2 from = at(c.from), to = at(c.to);
    for (GameObject* coin : made) {
      Vec3 p = coin->transform()->position();
      EXPECT_LT(glm::length(Vec2(p.x, p.y) - from), 20.f) << "a coin starts at its source";
    }
    // Follow every coin until it goes; note where it was last seen.
    std::map<GameObject*, float> lastDistance;
    // A Ref turns empty when its coin is destroyed. alive[i] and made[i] are the same coin; in
    // this loop the raw pointer is only a map key and is not dereferenced.
    std::vector<Ref<GameObject>> alive(made.begin(), made.end());
    int frames = 0;
    while (frames < 300) {
      for (size_t i = 0; i < alive.size(); ++i)
        if (GameObject* g = alive[i].get()) {
          Vec3 p = g->transform()->position();
          // Measured before the step, so the last value noted can be one frame of travel away from
          // where the coin went.
          lastDistance[made[i]] = glm::length(Vec2(p.x, p.y) - to);
        }
      tw.step();
      ++frames;
      bool any = false;
      for (auto& r : alive) any = any || bool(r);
      if (!any) break;
    }
    // At 0.02 s a frame, 300 frames are 6 s; a coin that goes only on frame 300 already fails.
    EXPECT_LT(frames, 300) << "every coin arrives within 6 s";
    EXPECT_TRUE(coins().empty());
    // The shortest flight, buy to counter3, spans 190 by 280, about 338 units, so a coin that
    // vanished at its source would fail this limit.
    for (auto [coin, d] : lastDistance) EXPECT_LT(d, 160.f) << "a coin goes only once it is at its target";
  }
}

TEST_F(CoinEffectTest, TheFiveCoinsOfAFlightSpreadOut) {
  effect->passadfly();
  tw.step(6);
  std::vector<GameObject*> flying = coins();
  ASSERT_EQ(flying.size(), 5u);
  // Pairs of a coin with itself give 0, so five coins on one spot would leave this at 0.
  float widest = 0;
  for (GameObject* a : flying)
    for (GameObject* b : flying) widest = std::max(widest, glm::length(a->transform()->position() - b->transform()->position()));
  EXPECT_GT(widest, 5.f) << "each coin gets its own small random push";
}

// counter4 is the target of passadfly; it is destroyed, and a frame run, before the flight is
// asked for.
TEST_F(CoinEffectTest, AFlightWithAMissingElementMakesNoCoins) {
  tw->destroy(canvas->findChild("counter4"));
  tw.step();
  effect->passadfly();
  EXPECT_TRUE(coins().empty());
  EXPECT_TRUE(tw.log().contains(LogLevel::Warning, "coinEffect"));
}

}  // namespace
}  // namespace heft::game
