// The toolkit's behaviours and the faults it mends, on fixed frames.
#include <gtest/gtest.h>

#include "app/register_types.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_module.h"
#include "game/toolkit/sandbox/toolkit_sandbox.h"
#include "game/toolkit/ui/popup_frame_manager.h"
#include "engine/core/world.h"
#include "engine/ui/ui_module.h"
#include "game/toolkit/animation/frame_animation.h"
#include "game/toolkit/audio/audio_manager.h"
#include "game/toolkit/effects/effects.h"
#include "game/toolkit/helpers/clock_time.h"
#include "game/toolkit/helpers/helpers.h"
#include "game/toolkit/message/message_center.h"
#include "game/toolkit/pool/pool_manager.h"
#include "game/toolkit/ui/alert_dialog_manager.h"
#include "game/toolkit/ui/fake_ads.h"
#include "game/toolkit/update/update_manager.h"
#include "tests/support/harness.h"

namespace {

using namespace Tolva;
using heft::testing::TestWorld;

// The three callbacks share one tally, so a test can check only their sum: one frame with one
// update, one fixed step and one late update makes 3.
struct Counter : Common::UpdateManager::IUpdatable, Common::UpdateManager::IFixedUpdatable,
                 Common::UpdateManager::ILateUpdatable {
  int calls = 0;
  void UpdateMe() override { ++calls; }
  void FixedUpdateMe() override { ++calls; }
  void LateUpdateMe() override { ++calls; }
};

// The message centre is shared by the whole process, so the test empties it both before and after
// itself; a listener left over from another test would break the exact counts below.
TEST(MessageCenter, DuplicateKeptOnceAndRemovalDuringDispatchIsNeverCalled) {
  auto& mc = Common::Message::MessageCenter::Instance();
  mc.RemoveAllListener();
  int a = 0, b = 0;
  auto ha = Common::Message::MessageEventHandler::keyed(&a, 1, [&](Common::Message::Message&) { ++a; });
  Common::Message::MessageEventHandler hb;
  hb = Common::Message::MessageEventHandler::keyed(&b, 1, [&](Common::Message::Message&) { ++b; });
  mc.AddListener("hit", ha);
  // Adding the same handler again leaves one entry, so a single removal further down is enough to
  // take it out completely.
  mc.AddListener("hit", ha);
  EXPECT_EQ(mc.ListenerCount("hit"), 1);
  // The first handler removes the second during dispatch: the second must not run.
  auto remover = Common::Message::MessageEventHandler::keyed(&mc, 7, [&](Common::Message::Message&) { mc.RemoveListener("hit", hb); });
  mc.RemoveListener("hit", ha);
  // Removing the last listener drops the message name as well, so no empty entry stays behind.
  EXPECT_EQ(mc.NameCount(), 0);
  mc.AddListener("hit", remover);
  mc.AddListener("hit", hb);
  // Order matters here: the remover was added first, so it runs first and takes hb out while the
  // message is still going round. b stays 0, and the one listener left is the remover itself.
  mc.SendMessage("hit", nullptr);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(mc.ListenerCount("hit"), 1);
  // The payload mixes a set of named values with a bare 5. Looking up "hp" searches the named
  // values and gives a pointer to 3. The pointer is null when nothing matches, hence the ASSERT
  // before it is read.
  Common::Message::Message m("x", nullptr, 0, {Common::Message::MessageValues{{"hp", 3}}, 5});
  ASSERT_NE(m.Get<int>("hp"), nullptr);
  EXPECT_EQ(*m.Get<int>("hp"), 3);
  EXPECT_FALSE(m["other"].has_value());
  mc.RemoveAllListener();
}

TEST(UpdateManager, ThreeCallsPerFrameWithOnePhysicsStepAndNothingAfterDestruction) {
  TestWorld tw(0.02f);
  // With the fixed step equal to the frame length, one frame holds exactly one physics step. A
  // shorter fixed step would raise the tally above 3.
  tw->time().fixedDeltaTime = 0.02f;
  Counter c;
  using Common::UpdateManager::UpdateManager;
  UpdateManager::RegisterUpdatable(tw.world(), &c);
  // The second registration of the same object must change nothing; if it counted, the frame would
  // give 4 calls instead of 3.
  UpdateManager::RegisterUpdatable(tw.world(), &c);
  UpdateManager::RegisterFixedUpdatable(tw.world(), &c);
  UpdateManager::RegisterLateUpdatable(tw.world(), &c);
  tw.step(1);
  EXPECT_EQ(c.calls, 3);
  // The manager is destroyed and one frame passes so that its teardown has run. Registering
  // afterwards must not bring a new manager to life: Instance gives null and the search of the
  // world finds none.
  tw->destroy(UpdateManager::Instance(tw.world())->gameObject());
  tw.step(1);
  Counter d;
  UpdateManager::RegisterUpdatable(tw.world(), &d);
  EXPECT_EQ(UpdateManager::Instance(tw.world()), nullptr);
  EXPECT_TRUE(tw->findAll<UpdateManager>(true).empty());
}

TEST(BasePool, LimitsAndOrder) {
  TestWorld tw;
  auto* pool = tw->createObject("p")->addComponent<Common::Pool::BasePool>();
  std::vector<heft::GameObject*> objs;
  for (int i = 0; i < 31; ++i) objs.push_back(tw->createObject("o" + std::to_string(i)));
  // The starting limit is 30, so indices 0 to 29 are accepted and index 30 is refused.
  for (int i = 0; i < 31; ++i) EXPECT_EQ(pool->PushObject(objs[size_t(i)]), i < 30) << i;
  EXPECT_FALSE(pool->PushObject(objs[0]));
  pool->Clear();
  // Objects that Clear let go can be pushed again; objs[9] comes back out of this second filling.
  for (int i = 0; i < 15; ++i) pool->PushObject(objs[size_t(i)]);
  EXPECT_FALSE(pool->SetLimit(-1));
  // Lowering the limit trims at once and from the newest end: of 15 entries, 0 to 9 stay. A pop
  // takes the newest, so it gives objs[9] and leaves 9. Destroying objs[8] then brings the count
  // to 8. A negative limit is refused and changes nothing.
  EXPECT_TRUE(pool->SetLimit(10));
  EXPECT_EQ(pool->Count(), 10);
  EXPECT_EQ(pool->PopObject<heft::GameObject>(), objs[9]);
  tw->destroy(objs[8]);  // a dead entry drops out
  EXPECT_EQ(pool->Count(), 8);
  pool->Clear();
  pool->PushObject(objs[20]);
  pool->PushObject(objs[21]);
  EXPECT_EQ(pool->ToString(), "[Count : 2, List : [o20, o21]");
  // The entry is a GameObject, so asking for a Transform gives null, yet the entry still leaves
  // the pool: the count goes from 2 to 1. A caller that asks for the wrong type loses the object
  // from the pool.
  EXPECT_EQ(pool->PopObject<heft::Transform>(), nullptr);
  EXPECT_EQ(pool->Count(), 1);
}

TEST(Singleton, DestroyedDuplicateKeepsTheLiveInstance) {
  TestWorld tw;
  // The first call to Instance creates the manager on an object of its own, named after the full
  // type name.
  auto* first = Common::UpdateManager::UpdateManager::Instance(tw.world());
  auto* dup = tw->createObject("dup")->addComponent<Common::UpdateManager::UpdateManager>();
  EXPECT_EQ(first->gameObject()->name(), "Tolva.Common.UpdateManager.UpdateManager");
  // Destroying the second manager must not clear the stored instance, which belongs to the first.
  // The frame that follows lets the teardown run, since that is where such a mistake would show.
  tw->destroy(dup->gameObject());
  tw.step(1);
  EXPECT_EQ(Common::UpdateManager::UpdateManager::Instance(tw.world()), first);
}

TEST(AudioManager, ThirtyFirstRecycledPlayerIsDestroyed) {
  heft::app::registerAllTypes();
  TestWorld tw;
  tw->addModule<heft::AudioModule>();
  auto* m = Audio::AudioManager::Instance(tw.world());
  std::vector<Audio::AudioComponent*> players;
  // All 31 players are created before any time passes, so they play together and none can be
  // reused for a later one.
  for (int i = 0; i < 31; ++i) players.push_back(Audio::AudioManager::CreateSFX(tw.world(), "button_click"));
  EXPECT_TRUE(players[0]->Player()->mute());  // switches are off at first
  // Changing the switches reaches players that already exist, not only those created later.
  m->SetON_OFF(true, true);
  EXPECT_FALSE(players[0]->Player()->mute());
  EXPECT_EQ(Audio::AudioManager::CreateSFX(tw.world(), ""), nullptr);
  tw.advance(0.5);  // 60 ms clicks have ended: each recycles itself
  // The 31 players come back, but the pool takes 30. The last one must be destroyed rather than
  // left loose in the world, which the count of live components below confirms: 30, not 31.
  EXPECT_EQ(m->Pool()->Count(), 30);
  EXPECT_TRUE(m->Players().empty());
  int live = 0;
  for (auto* p : tw->findAll<Audio::AudioComponent>(true)) live += p ? 1 : 0;
  EXPECT_EQ(live, 30);
}

TEST(FrameAnimation, ForwardAndReversedAndGuards) {
  struct Case {
    bool inverse;
    std::vector<int> expected;
  };
  // Shown frames are numbered from 1. Four frames run 1, 2, 3, 4 and wrap to 1; inverted, they
  // start at 4 and wrap from 1 back to 4. Six values are enough to see the wrap.
  for (const Case& c : {Case{false, {1, 2, 3, 4, 1, 2}}, Case{true, {4, 3, 2, 1, 4, 3}}}) {
    // This state is not held by the test world, so it is reset for each case; otherwise the second
    // case would start from what the first left.
    TimeManager::Reset();
    TestWorld tw(0.05f);
    auto* fa = tw->createObject("a")->addComponent<AnimationKit::FrameAnimation>();
    AnimationKit::FrameAnimationData d;
    d.Name = "spin";
    d.Frames = {"f1", "f2", "f3", "f4"};
    d.Inverse = c.inverse;
    fa->_animDatas = {d};
    fa->Play("spin");
    std::vector<int> seen;
    // The cap of 40 frames, 2 seconds at 0.05 s each, makes a stuck animation fail the comparison
    // instead of hanging the test.
    for (int i = 0; i < 40 && seen.size() < c.expected.size(); ++i) {
      tw.step(1);
      // A frame may stay up for several steps, so only changes are recorded. 0 means that nothing
      // has been shown yet and is skipped.
      if (fa->ShownFrame() != 0 && (seen.empty() || seen.back() != fa->ShownFrame())) seen.push_back(fa->ShownFrame());
    }
    EXPECT_EQ(seen, c.expected) << c.inverse;
  }
  TestWorld tw(0.05f);
  auto* fa = tw->createObject("a")->addComponent<AnimationKit::FrameAnimation>();
  AnimationKit::FrameAnimationData empty;
  empty.Name = "none";
  int completed = -1;
  empty.CompletedEvents.push_back([&](int n) { completed = n; });
  empty.Loop = false;
  fa->_animDatas = {empty};
  fa->Play("none");
  // With no frames to show and no loop, Play completes before it returns: no step runs between the
  // call and this check. The value starts at -1 so that a callback that never came is told apart
  // from the 0 it passes.
  EXPECT_EQ(completed, 0);
  AnimationKit::FrameAnimationHandler h(3, [](int) {});
  h.Clear();
  h.Call(3);  // no crash after Clear
}

TEST(Effects, FlickerTwoTimesQuarterSecondLastsOneSecond) {
  heft::app::registerAllTypes();
  TimeManager::Reset();
  TestWorld tw(0.01f);
  auto* spr = tw->createObject("s")->addComponent<heft::SpriteRenderer>();
  spr->color = heft::Color(0.2f, 0.4f, 0.6f, 1);
  double endedAt = -1;
  // Each flicker has two halves of 0.25 s, so two flickers last 2 x 2 x 0.25 = 1 second. The
  // allowed error of 0.03 s is three frames of this world.
  RendererExtension::Flicker(*spr, 2, 0.25f, [&] { endedAt = tw->time().realtimeSinceStartup; });
  tw.advance(1.2);
  EXPECT_NEAR(endedAt, 1.0, 0.03);
  // The sprite must end with the exact colour it began with, not with one close to it left by the
  // last blend.
  EXPECT_EQ(spr->color, heft::Color(0.2f, 0.4f, 0.6f, 1));
  bool zero = false;
  // A zero duration calls the callback within the call itself, without waiting for a frame.
  RendererExtension::Flicker(*spr, 2, 0, [&] { zero = true; });
  EXPECT_TRUE(zero);
}

TEST(Helpers, ClockTimeBorderDirectionsAndNumbers) {
  // 10 seconds less 10001 ms is -1 ms. It is held with only the hour negative: -1 hour is -3600000
  // ms, and 59:59.999 adds 3599999, which gives -1.
  Utilities::ClockTime t = Utilities::ClockTime(0, 0, 10, 0) - int64_t(10001);
  EXPECT_EQ(t, Utilities::ClockTime(-1, 59, 59, 999));
  EXPECT_TRUE(t.IsTimeOver());
  EXPECT_EQ(t.TimeToMilliSecond(), -1);
  // Minutes beyond 59 carry into the hours: 1 h 75 min equals 2 h 15 min.
  EXPECT_EQ(Utilities::ClockTime(1, 75, 0, 0), Utilities::ClockTime(2, 15, 0, 0));
  // The arguments are minimum x, minimum y, maximum x, maximum y. Distances ignore the sign, so of
  // 4, 10, 3 and 2 the smallest is 2 and the largest 10. The centre is (-4 + 3) / 2 = -0.5 and
  // (-10 + 2) / 2 = -4.
  Defines::Border2D b(-4, -10, 3, 2);
  EXPECT_EQ(b.minDistance(), 2);
  EXPECT_EQ(b.maxDistance(), 10);
  EXPECT_EQ(b.Center(), heft::Vec2(-0.5f, -4));
  // A sideways part of only 0.005 already makes the direction None; straight up needs x to be 0
  // here.
  EXPECT_EQ(Helpers::TwoDHelper::Get2DDirection({0.005f, 1}), Helpers::TwoDDirection::None);
  EXPECT_EQ(Helpers::TwoDHelper::Get2DDirection({0, 1}), Helpers::TwoDDirection::Upper);
  EXPECT_EQ(Helpers::MathExtension::ToDecimalUnRound(3.14159f, 2), 3.14);
  EXPECT_EQ(Helpers::MathExtension::ToDecimalUnRound(3, 2), -1);
  // The ninth power of ten still fits in a 32-bit int, whose largest value is 2147483647. The
  // tenth does not, so the result is empty instead of overflowing.
  EXPECT_FALSE(Helpers::MathExtension::GetDigits(10).has_value());
  EXPECT_EQ(*Helpers::MathExtension::GetDigits(9), 1000000000);
  EXPECT_EQ(Helpers::ColorHelper::GetOctonaryByColor({1, 0, 0, 1}), "#FF0000FF");
  Helpers::RandomHelper::SetSeed(7);
  int trues = 0;
  // Over 20000 draws the share of trues has a standard deviation of about 0.003, so the margin of
  // 0.015 is wide, and the fixed seed keeps the run repeatable.
  for (int i = 0; i < 20000; ++i) trues += Helpers::RandomHelper::RandomBool(0.3f) ? 1 : 0;
  EXPECT_NEAR(trues / 20000.0, 0.3, 0.015);
  // No point of the unit square is more than about 0.71 from its centre, so a distance of 5 cannot
  // be met. The search must give up with an empty result rather than run on.
  EXPECT_FALSE(Helpers::RandomHelper::RandomPosition2DInBorderAwayFromTarget(Defines::Border2D(0, 0, 1, 1), {0.5f, 0.5f}, 5, 50));
}

TEST(FakeADs, TimeTextAndOneSuccess) {
  // The fraction is in hundredths, padded to two digits: 850 ms reads 85 and 50 ms reads 05, not
  // 5.
  EXPECT_EQ(UI::FakeADs::FormatTime(Utilities::ClockTime(0, 0, 9, 850)), "09:85");
  EXPECT_EQ(UI::FakeADs::FormatTime(Utilities::ClockTime(0, 0, 9, 50)), "09:05");
  TestWorld tw(0.05f);
  auto* ads = UI::FakeADs::Instance(tw.world());
  ads->_duration = Utilities::ClockTime(0, 0, 1, 0);
  int first = 0, second = 0;
  // Success adds 1 and any other result adds 100, so a total of 1 proves exactly one success and
  // nothing else.
  ads->Show([&](UI::ADsFinishedResult r) { first += r == UI::ADsFinishedResult::Success ? 1 : 100; });
  tw.advance(1.5);
  EXPECT_EQ(first, 1);
  // Showing the ad again must drop the earlier callback: first stays at 1 while second becomes 1.
  ads->Show([&](UI::ADsFinishedResult) { ++second; });
  tw.advance(1.5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(AlertDialogs, FourthRefusedSpacingTenShakeTwentyFive) {
  heft::app::registerAllTypes();
  TestWorld tw(0.02f);
  heft::UiModule::of(tw.world());
  auto* m = UI::AlertDialogManager::Instance(tw.world());
  auto* a = UI::AlertDialogManager::Create(tw.world(), "one");
  auto* b = UI::AlertDialogManager::Create(tw.world(), "two, a longer text");
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(UI::AlertDialogManager::Create(tw.world(), "three"));
  EXPECT_EQ(UI::AlertDialogManager::Create(tw.world(), "four"), nullptr);
  tw.step(3);
  float lowest = 1e9f;
  // The lowest height is sampled over 12 frames, 0.24 s, to catch the bottom of the shake before
  // the dialog comes to rest.
  for (int i = 0; i < 12; ++i) {
    tw.step(1);
    lowest = std::min(lowest, a->Rect()->anchoredPosition.y);
  }
  tw.advance(0.3);
  const heft::Vec2 restA = a->Rect()->anchoredPosition, restB = b->Rect()->anchoredPosition;
  // The newer dialog rests below the older one, by the older one's height plus a gap of 10.
  EXPECT_NEAR(restA.y - restB.y, a->BackgroundSize().y + 10, 0.01f);
  // The shake dips 25 below the rest position. Sampling once a frame can miss the very bottom,
  // hence the wider margin of 0.6.
  EXPECT_NEAR(lowest, restA.y - 25, 0.6f);
  EXPECT_EQ(m->Count(), 3);
}

TEST(ToolkitSandbox, ShippedSceneShowsEachPiece) {
  heft::app::registerAllTypes();
  TimeManager::Reset();
  TestWorld tw(0.02f);
  heft::UiModule::of(tw.world());
  tw->setSceneSource(std::make_unique<heft::FileSceneSource>(std::vector<std::string>{"sandbox/toolkit"}));
  ASSERT_TRUE(tw->loadSceneNow(0));
  tw.step(2);
  auto* sandbox = tw->findFirst<toolkitSandbox>();
  ASSERT_NE(sandbox, nullptr);
  EXPECT_EQ(UI::PopupFrameManager::Instance(tw.world())->Count(), 2);
  EXPECT_NE(UI::PopupFrameManager::Get(tw.world(), "welcome"), nullptr);
  // Three alerts are up and one was turned away, the same limit of three that the dialog manager
  // keeps elsewhere.
  EXPECT_EQ(sandbox->refusedAlerts, 1);
  EXPECT_EQ(UI::AlertDialogManager::Instance(tw.world())->Count(), 3);
  tw.advance(1.2);
  EXPECT_EQ(sandbox->flickersDone, 1);
  EXPECT_GT(sandbox->animation->ShownFrame(), 0);
  EXPECT_GT(sandbox->pool->Count(), 0);
  // Clicking the middle button closes the popup: the open count falls from 2 to 1 and the popup
  // turns up in the pool.
  UI::PopupFrameManager::Get(tw.world(), "welcome")->_midButton->fireClick();
  tw.advance(0.5);  // fades out on real time and goes to the pool
  EXPECT_EQ(UI::PopupFrameManager::Instance(tw.world())->Count(), 1);
  EXPECT_EQ(UI::PopupFrameManager::Instance(tw.world())->Pool()->Count(), 1);
}

}  // namespace

TEST(ToolkitRandom, IntegerVectorsStayInTheirHalfOpenRangesAndEmptyRangesGiveTheMinimum) {
  Helpers::RandomHelper::SetSeed(11);
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    glm::ivec2 a = Helpers::RandomHelper::RandomVector2Int({-2, 5}, {3, 7});
    ASSERT_TRUE(a.x >= -2 && a.x < 3 && a.y >= 5 && a.y < 7) << a.x << " " << a.y;
    glm::ivec3 b = Helpers::RandomHelper::RandomVector3Int({0, 0, 0}, {2, 2, 2});
    ASSERT_TRUE(b.x >= 0 && b.x < 2 && b.y >= 0 && b.y < 2 && b.z >= 0 && b.z < 2);
    // Upper bounds are excluded, so the top values are 2 for a.x and 1 for b.z. With even draws
    // both fall together about once in ten tries, so 2000 tries are ample.
    sawTop = sawTop || (a.x == 2 && b.z == 1);
  }
  EXPECT_TRUE(sawTop) << "the last value of each range is reached";
  // The y range runs from 4 down to 1 and so holds no value; the minimum, 4, comes back.
  EXPECT_EQ(Helpers::RandomHelper::RandomVector3Int({4, 4, 4}, {4, 1, 9}).y, 4);
}

TEST(ToolkitRandom, EnumIgnoringTheFirstNeverGivesIt) {
  Helpers::RandomHelper::SetSeed(5);
  bool sawLast = false;
  for (int i = 0; i < 2000; ++i) {
    auto d = Helpers::RandomHelper::RandomEnumIgnoreFirst<Helpers::TwoDDirection>();
    // None is the first value of the enum and must never be drawn, while the last one, UpperLeft,
    // must still be reachable.
    ASSERT_NE(d, Helpers::TwoDDirection::None);
    sawLast = sawLast || d == Helpers::TwoDDirection::UpperLeft;
  }
  EXPECT_TRUE(sawLast);
}
