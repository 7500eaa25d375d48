// The timed gift's countdown: readiness, the text, the shared claim keys and the local clock.

#include <gtest/gtest.h>

#include <string>

#include "engine/io/settings_store.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/gift_text.h"
#include "tests/game/menu/menu_fixture.h"

namespace heft::game {
namespace {

// The gifts of one test live in one world and share its stored claim, so a claim made on one gift
// is also what the next one finds when it starts.
class GiftTest : public MenuFixture {
 protected:
  // The component sits on the timer child, beside the Text it writes, while bu, im and light point
  // to the parent button, its picture and its glow. All fields are filled in before the test runs
  // its next frame, so the gift already has its references and its wait by then.
  gifttext* makeGift(const char* name, int hours = 0, int minutes = 5, int seconds = 0) {
    GameObject* button = uiObject(name, {150, 150});
    button->addComponent<Image>();
    auto* bu = button->addComponent<Button>();
    GameObject* timer = uiObject("timer", {220, 50}, button);
    timer->addComponent<Text>();
    GameObject* glow = uiObject("light", {190, 190}, button);
    auto* g = timer->addComponent<gifttext>();
    g->bu = Ref<Button>(bu);
    g->im = Ref<Image>(button->getComponent<Image>());
    g->light = Ref<GameObject>(glow);
    g->waithour = hours, g->waitmin = minutes, g->waitsec = seconds;
    return g;
  }
  // The clock also moves on with the frames of tw.advance. A test that needs an exact second
  // therefore sets the clock and calls tick with no frame in between.
  void setClock(int y, int mo, int d, int h, int mi, int s) { Platform::of(tw.world()).clock().set({y, mo, d, h, mi, s}); }
  // One whole-second tick as the schedule runs it, at the clock's moment.
  void tick(gifttext* g) {
    // The remainder is worked out from the moment just read, and the display from that remainder.
    // In another order the text and the button would lag one tick behind.
    g->getnowtime();
    g->subtime();
    g->showtime();
  }
  static std::string shown(gifttext* g) { return g->gameObject()->getComponent<Text>()->text; }
  static bool open(gifttext* g) { return g->bu->interactable; }
};

TEST_F(GiftTest, FirstStartWithNoStoredClaimIsReadyShowingZero) {
  setClock(2026, 12, 22, 10, 0, 0);
  gifttext* g = makeGift("gift");
  tw.advance(0.5);
  EXPECT_TRUE(g->istime);
  EXPECT_EQ(shown(g), "0:00");
  EXPECT_TRUE(open(g));
  EXPECT_EQ(g->im->color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(g->light->activeSelf());
  // A month of -1 marks a gift that was never claimed. Being offered must not count as a claim.
  EXPECT_EQ(g->lastmonth, -1);
}

TEST_F(GiftTest, FiveMinuteWaitCountsDownAndOpensStrictlyAfterIt) {
  setClock(2026, 12, 22, 10, 0, 0);
  gifttext* g = makeGift("gift");
  tw.step(1);
  g->thistime();
  struct Step {
    int minute, second;
    const char* text;
    bool ready;
  };
  // The claim at 10:00:00 makes 10:05:00 the available moment. At 10:04:50 ten seconds are left,
  // so "0:10" shows. At 10:05:00 nothing is left, yet the gift stays closed, and only 10:05:01
  // opens it, so "0:00" appears both closed and open.
  const Step steps[] = {{0, 1, "4:59", false}, {1, 0, "4:00", false}, {4, 50, "0:10", false},
                        {4, 59, "0:01", false}, {5, 0, "0:00", false}, {5, 1, "0:00", true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "10:0" << s.minute << ":" << s.second);
    setClock(2026, 12, 22, 10, s.minute, s.second);
    tick(g);
    EXPECT_EQ(shown(g), s.text);
    EXPECT_EQ(g->istime, s.ready);
    EXPECT_EQ(open(g), s.ready);
    EXPECT_EQ(g->light->activeSelf(), s.ready);
    EXPECT_EQ(g->im->color, s.ready ? (Color{1, 1, 1, 1}) : (Color{0.5f, 0.5f, 0.5f, 1}));
  }
  // The ticks only compare against the available moment: it is still 10:05:00 after the gift has
  // opened.
  EXPECT_EQ(g->adhour, 10);
  EXPECT_EQ(g->admin, 5);
  EXPECT_EQ(g->adsec, 0);
}

TEST_F(GiftTest, HoursOfTheRemainingWaitAreNotShown) {
  setClock(2026, 12, 22, 10, 0, 0);
  gifttext* g = makeGift("gift", 1, 5, 3);
  tw.step(1);
  g->thistime();
  tick(g);
  // The wait of 1:05:03 is split into hours, minutes and seconds. The hour is kept in subhour
  // while the text has just "5:03", with the seconds padded to two digits.
  EXPECT_EQ(g->subhour, 1);
  EXPECT_EQ(shown(g), "5:03");
  EXPECT_FALSE(g->istime);
}

TEST_F(GiftTest, WaitsAcrossMidnightMonthAndYearEndOpenAfterTheRealWait) {
  struct Case {
    const char* what;
    int claim[6];
    int wait[3];
    int waiting[6];  // a moment just before the end of the wait: shows `left`
    const char* left;
    int ready[6];    // one second past the wait
  };
  // Each row passes a different calendar boundary. In the leap day row, 23:00 on 28 February plus
  // two hours is 01:00 on the 29th, so 00:59:59 leaves one second and 01:00:01 opens. Without the
  // 29th the available moment would fall on 1 March.
  const Case cases[] = {
      {"midnight", {2026, 3, 14, 23, 58, 30}, {0, 5, 0}, {2026, 3, 15, 0, 3, 29}, "0:01", {2026, 3, 15, 0, 3, 31}},
      {"month end", {2026, 4, 30, 23, 59, 0}, {0, 5, 0}, {2026, 5, 1, 0, 0, 0}, "4:00", {2026, 5, 1, 0, 4, 1}},
      {"year end", {2026, 12, 31, 23, 57, 0}, {0, 5, 0}, {2027, 1, 1, 0, 1, 0}, "1:00", {2027, 1, 1, 0, 2, 1}},
      {"leap day", {2028, 2, 28, 23, 0, 0}, {2, 0, 0}, {2028, 2, 29, 0, 59, 59}, "0:01", {2028, 2, 29, 1, 0, 1}},
      {"next day noon", {2026, 6, 1, 13, 0, 0}, {23, 0, 0}, {2026, 6, 2, 11, 59, 0}, "1:00", {2026, 6, 2, 12, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setClock(c.claim[0], c.claim[1], c.claim[2], c.claim[3], c.claim[4], c.claim[5]);
    gifttext* g = makeGift(c.what, c.wait[0], c.wait[1], c.wait[2]);
    tw.step(1);
    // The claim replaces the one stored by the case before. In the last row that older claim, from
    // 2028, even lies ahead of the clock in 2026, and the new one must still take its place.
    g->thistime();
    setClock(c.waiting[0], c.waiting[1], c.waiting[2], c.waiting[3], c.waiting[4], c.waiting[5]);
    tick(g);
    EXPECT_FALSE(g->istime);
    EXPECT_EQ(shown(g), c.left);
    setClock(c.ready[0], c.ready[1], c.ready[2], c.ready[3], c.ready[4], c.ready[5]);
    tick(g);
    EXPECT_TRUE(g->istime);
    EXPECT_EQ(shown(g), "0:00");
    // Switching off the button takes its timer child along, so this gift stays out of the frames
    // that the next case runs.
    g->gameObject()->parent()->setActive(false);
  }
}

TEST_F(GiftTest, AvailableMomentCarriesIntoTheNextDay) {
  setClock(2026, 12, 31, 23, 58, 30);
  gifttext* g = makeGift("gift");
  tw.step(1);
  // The available moment is worked out by the claim itself, with no tick needed. 23:58:30 plus
  // five minutes is 24:03:30, which has to carry through day, month and year to 00:03:30 on 1
  // January 2027.
  g->thistime();
  EXPECT_EQ(g->adyear, 2027);
  EXPECT_EQ(g->admonth, 1);
  EXPECT_EQ(g->adday, 1);
  EXPECT_EQ(g->adhour, 0);
  EXPECT_EQ(g->admin, 3);
  EXPECT_EQ(g->adsec, 30);
}

TEST_F(GiftTest, ClockSetBackBeforeTheClaimShowsTheFullWait) {
  setClock(2026, 12, 22, 10, 0, 0);
  gifttext* g = makeGift("gift");
  tw.step(1);
  g->thistime();
  // The remainder is capped at the whole wait. At 09:59:59 the plain difference to 10:05:00 would
  // be 5:01, but "5:00" has to show, and it stays there however far back the clock goes.
  const int earlier[][6] = {{2026, 12, 22, 9, 59, 59}, {2026, 12, 21, 10, 30, 0}, {2025, 12, 22, 10, 0, 0}};
  for (const auto& t : earlier) {
    setClock(t[0], t[1], t[2], t[3], t[4], t[5]);
    tick(g);
    EXPECT_FALSE(g->istime);
    EXPECT_EQ(shown(g), "5:00");
    EXPECT_EQ(g->subsec, 0);
  }
}

TEST_F(GiftTest, ClaimIsStoredUnderTheSixKeysAndReadByANewStart) {
  setClock(2026, 7, 9, 8, 7, 6);
  gifttext* g = makeGift("gift");
  tw.step(1);
  g->thistime();
  SettingsStore& s = SettingsStore::of(tw.world());
  const char* keys[] = {"lastyear", "lastmonth", "lastday", "lasthour", "lastmin", "lastsec"};
  const int values[] = {2026, 7, 9, 8, 7, 6};
  // The fallback -99 differs from every expected value and from the -1 of a gift never claimed, so
  // a key that was not written fails here.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(s.getInt(keys[k], -99), values[k]) << keys[k];
  // The file, read by a store opened afresh (the next start of the game).
  SettingsStore reopened(s.file());
  // No save call stands between the claim and this read, so thistime must have brought the values
  // into the file itself.
  EXPECT_EQ(reopened.getInt("lastmin", -99), 7);
  EXPECT_EQ(reopened.getInt("lastsec", -99), 6);
}

// A stored claim that is no date (lastmonth 2147483647 would overflow the day count) counts as
// never claimed: the gift is offered, and the log says so once.
TEST_F(GiftTest, AStoredClaimThatIsNoDateOffersTheGift) {
  setClock(2026, 7, 9, 8, 7, 6);
  SettingsStore& s = SettingsStore::of(tw.world());
  const char* keys[] = {"lastyear", "lastmonth", "lastday", "lasthour", "lastmin", "lastsec"};
  const int values[] = {2026, 2147483647, 9, 8, 7, 6};
  // The keys are written before the gift exists, so it meets the bad month when it first reads its
  // claim.
  for (int k = 0; k < 6; ++k) s.setInt(keys[k], values[k]);
  LogCapture log;
  gifttext* g = makeGift("gift");
  // One and a half seconds leave room for a whole-second tick after the start, so a message
  // repeated by each tick would raise the count above one.
  tw.advance(1.5);
  EXPECT_TRUE(g->istime);
  EXPECT_TRUE(open(g));
  EXPECT_EQ(shown(g), "0:00");
  EXPECT_EQ(log.count("not a date"), 1);
  g->thistime();  // claiming stores a real date again
  EXPECT_EQ(s.getInt("lastmonth"), 7);
}

TEST_F(GiftTest, ClaimOnOnePanelReachesTheOtherWithinAboutASecond) {
  // Frames of 1/8 s add up exactly, so the clock and the schedule agree on whole seconds.
  tw.setFrameSeconds(0.125f);
  setClock(2026, 12, 22, 10, 0, 0);
  gifttext* start = makeGift("startGift");
  gifttext* forge = makeGift("forgeGift");
  tw.advance(2.0);
  ASSERT_TRUE(start->istime);
  ASSERT_TRUE(forge->istime);
  start->thistime();
  tw.advance(1.2);
  EXPECT_FALSE(start->istime);
  EXPECT_FALSE(forge->istime) << "read from the shared keys and counted down";
  EXPECT_FALSE(open(forge));
  EXPECT_EQ(shown(forge), shown(start));
  // Just the minute is compared, because 1.2 seconds after the claim the last tick may have left
  // 4:59 or 4:58.
  EXPECT_EQ(shown(forge)[0], '4') << shown(forge);
  // Five minutes on, both open again by themselves.
  tw.advance(301.0);
  // By now 302.2 seconds have passed since the claim. The gift opens one second after the full
  // 300, and its tick may come up to a second later still.
  EXPECT_TRUE(start->istime);
  EXPECT_TRUE(forge->istime);
  EXPECT_EQ(shown(forge), "0:00");
}

TEST(GiftClock, LocalSecondsCountCalendarDaysExactly) {
  EXPECT_EQ(localSeconds(1970, 1, 1, 0, 0, 0), 0);
  // 2000 is divisible by 400 and has a 29 February, so two days lie between these dates. 1900 is
  // divisible by 100 but not by 400 and has none. Its dates also lie before 1970, where the count
  // is negative.
  EXPECT_EQ(localSeconds(2000, 3, 1, 0, 0, 0) - localSeconds(2000, 2, 28, 0, 0, 0), 2 * 86400);  // leap year
  EXPECT_EQ(localSeconds(1900, 3, 1, 0, 0, 0) - localSeconds(1900, 2, 28, 0, 0, 0), 86400);      // not one
  EXPECT_EQ(localSeconds(2027, 1, 1, 0, 0, 0) - localSeconds(2026, 12, 31, 23, 59, 59), 1);
  // 22 December 2026 is day 20809 after 1 January 1970. 20809 * 86400 is 1797897600, and 10:05:03
  // adds 36303.
  EXPECT_EQ(localSeconds(2026, 12, 22, 10, 5, 3), 1797933903);
}

}  // namespace
}  // namespace heft::game
