// The test video's panel as the interface draws it: shown with the countdown over everything,
// catching the pointer, closed by a press on its close control, gone when the network closes it.

#include <gtest/gtest.h>

#include "app/ad_panel_view.h"
#include "app/register_types.h"
#include "engine/platform/ads.h"
#include "engine/platform/local_ad_network.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "tests/support/harness.h"

namespace heft::app {
namespace {

class AdPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAllTypes();
    tw->display().width = 1920;  // a window's size: presses are read as fractions of it
    tw->display().height = 1080;
    ui = &UiModule::of(tw.world());
    net = Ads::of(tw.world()).localNetwork();
    ASSERT_NE(net, nullptr);
    net->setVideoSeconds(2);
    net->setPresenter(&view);
    net->setRewardDidGivenHandler([this](const std::string&, const std::string&) { ++given; });
    net->setRewardDidAbandonHandler([this](const std::string&, const std::string&) { ++abandoned; });
    net->setCustomerId("test");
    net->initialize(2);
    tw.step(2);  // the video loads
    ASSERT_TRUE(net->isRewardedVideoReady());
  }
  void TearDown() override { net->setPresenter(nullptr); }

  std::string countdown() { return view.root()->findChild("countdown")->getComponent<Text>()->text; }

  testing::TestWorld tw{0.05f};
  UiModule* ui = nullptr;
  LocalAdNetwork* net = nullptr;
  AdPanelView view{tw.world()};
  int given = 0, abandoned = 0;
};

TEST_F(AdPanel, WatchedToTheEndShowsTheCountdownThenGoes) {
  net->showRewardedVideo("test");
  tw.step();
  ASSERT_NE(view.root(), nullptr);
  EXPECT_TRUE(view.root()->activeInHierarchy());
  EXPECT_EQ(countdown(), "2");
  ui->layoutNow();
  // The full-screen video catches the pointer: the game below gets nothing.
  GameObject* hit = ui->raycast({960, 540});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name(), "video");
  tw.advance(1.1);
  EXPECT_EQ(countdown(), "1");
  tw.advance(1.0);
  EXPECT_EQ(given, 1);
  tw.advance(1.0);
  EXPECT_FALSE(view.root()->activeInHierarchy()) << "closed by itself after the reward";
}

TEST_F(AdPanel, PressOnTheCloseControlAbandons) {
  net->showRewardedVideo("test");
  tw.step();
  const ScreenRect& c = net->panel().closeControl;
  Vec2 size = ui->windowSize();
  Vec2 at{(c.x + c.width / 2) * size.x, (c.y + c.height / 2) * size.y};
  ui->layoutNow();
  GameObject* hit = ui->raycast(at);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name(), "close") << "the close mark is drawn where the network takes presses";
  tw->input().pointerDown(1, at);
  tw.step();
  tw->input().pointerUp(1, at);
  tw.step(3);
  EXPECT_EQ(abandoned, 1);
  EXPECT_EQ(given, 0);
  EXPECT_FALSE(view.root()->activeInHierarchy());
}

}  // namespace
}  // namespace heft::app
