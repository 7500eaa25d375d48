/*
 * Counts down to the next gift by putting the clock and the last claim on one scale of seconds and
 * comparing their distance with the wait. start fills both times once, then hands over to
 * repeating calls: subtime derives readiness and the remaining wait from them, and showtime draws
 * the result. Delays of 0, 0.1 and 0.15 s put reading the clock, subtracting and drawing in that
 * order. thistime stores a claim, which other instances find when they next read the settings.
 */
#include "game/menu/gift_text.h"

#include <string>

#include "engine/core/log.h"
#include "engine/io/settings_store.h"
#include "engine/platform/platform.h"
#include "engine/render/animation.h"

namespace heft::game {
namespace {

// thistime and getPlayerpref index their value lists by this order, so all three must change
// together.
constexpr const char* kKeys[] = {"lastyear", "lastmonth", "lastday", "lasthour", "lastmin", "lastsec"};

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years run from March here, so a leap day is the last day of its year and shifts no later
  // month. For 2024-03-01: era 5, yoe 24, doy 0, doe 8766, result 19783.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The date of a day count (inverse of daysFromCivil).
void civilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Taking out the leap days first keeps the last day of a leap cycle in its own year: doe 1460
  // gives 1459 / 365 = 3, where a plain division would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(yoe + era * 400 + (month <= 2));
}

void setShown(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get(); o && o->activeSelf() != on) o->setActive(on);
}

}  // namespace

int64_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
  return daysFromCivil(year, month, day) * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
}

void gifttext::start() {
  text_ = gameObject()->getComponent<Text>();
  getnowtime();
  getPlayerpref();
  addtime();
  invokeRepeating("getnowtime", 0, 1);
  invokeRepeating("subtime", 0.1f, 1);
  invokeRepeating("showtime", 0.15f, 1);
  invokeRepeating("getPlayerpref", 1, 0.2f);
}

void gifttext::getnowtime() {
  const LocalDateTime t = Platform::of(world()).clock().now();
  nowyear = t.year, nowmonth = t.month, nowday = t.day;
  nowhour = t.hour, nowmin = t.minute, nowsec = t.second;
}

void gifttext::getPlayerpref() {
  const SettingsStore& s = SettingsStore::of(world());
  if (s.hasKey("lastsec")) {
    int* fields[] = {&lastyear, &lastmonth, &lastday, &lasthour, &lastmin, &lastsec};
    for (int k = 0; k < 6; ++k) *fields[k] = s.getInt(kKeys[k]);
    // A stored time that is no date (a damaged or edited file) counts as never claimed.
    const bool isDate = lastyear >= 1 && lastyear <= 9999 && lastmonth >= 1 && lastmonth <= 12 && lastday >= 1 &&
                        lastday <= 31 && lasthour >= 0 && lasthour <= 23 && lastmin >= 0 && lastmin <= 59 &&
                        lastsec >= 0 && lastsec <= 60;
    if (isDate) return;
    if (!warnedBadTime_) log::warning("gift: the stored claim time is not a date; the gift is offered now");
    warnedBadTime_ = true;
  }
  // lastyear may keep its old value, since claimed() looks at the month alone.
  lastmonth = lastday = lasthour = lastmin = lastsec = -1;
}

void gifttext::addtime() {
  if (!claimed()) {
    // Never claimed: available since always.
    adyear = lastyear, admonth = lastmonth, adday = lastday, adhour = lasthour, admin = lastmin, adsec = lastsec;
    return;
  }
  // A claim at 23:58:00 with a wait of 300 s lands on second 86580 of its day, which becomes
  // 00:03:00 on the next.
  int64_t at = localSeconds(lastyear, lastmonth, lastday, lasthour, lastmin, lastsec) + waitSeconds();
  // Rounds down for times before 1970 too, so that ofDay stays within 0..86399; plain division
  // would round towards zero.
  int64_t days = at >= 0 ? at / 86400 : (at - 86399) / 86400;
  const int64_t ofDay = at - days * 86400;
  civilFromDays(days, adyear, admonth, adday);
  adhour = int(ofDay / 3600), admin = int(ofDay / 60 % 60), adsec = int(ofDay % 60);
}

void gifttext::subtime() {
  addtime();
  if (!claimed()) {
    istime = true;
    subhour = submin = subsec = 0;
    return;
  }
  const int64_t now = localSeconds(nowyear, nowmonth, nowday, nowhour, nowmin, nowsec);
  const int64_t claim = localSeconds(lastyear, lastmonth, lastday, lasthour, lastmin, lastsec);
  const int64_t wait = waitSeconds();
  const int64_t elapsed = now - claim;
  // Ready once strictly past the available time; a clock set back before the claim waits in full.
  istime = elapsed > wait;
  // With a wait of 300 and 100 s elapsed, 200 are left, shown as 3:20. At exactly 300 nothing is
  // left, yet istime is still false.
  int64_t left = elapsed < 0 ? wait : wait - elapsed;
  if (left < 0) left = 0;
  subhour = int(left / 3600), submin = int(left / 60 % 60), subsec = int(left % 60);
}

void gifttext::showtime() {
  Text* text = text_.get();
  const int ready = istime ? 1 : 0;
  const int m = istime ? 0 : submin, s = istime ? 0 : subsec;
  // The string is rebuilt only when what it shows changed.
  if (text && (m != shownMin_ || s != shownSec_ || text->text.empty())) {
    text->text = std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
    shownMin_ = m, shownSec_ = s;
  }
  if (Button* b = bu.get()) b->interactable = istime;
  if (Image* i = im.get()) i->color = istime ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 0.5f, 1};
  setShown(light, istime);
  setShown(giftpar, istime);
  // shownReady_ starts at -1, so the first call picks a state either way; after that only a change
  // does.
  if (ready != shownReady_) {
    shownReady_ = ready;
    if (GameObject* g = gift.get())
      if (auto* anim = g->getComponent<Animator>()) anim->play(istime ? "gift" : "stop");
  }
}

void gifttext::thistime() {
  lastyear = nowyear, lastmonth = nowmonth, lastday = nowday;
  lasthour = nowhour, lastmin = nowmin, lastsec = nowsec;
  SettingsStore& s = SettingsStore::of(world());
  const int values[] = {lastyear, lastmonth, lastday, lasthour, lastmin, lastsec};
  for (int k = 0; k < 6; ++k) s.setInt(kKeys[k], values[k]);
  // Only the available time is renewed here; istime and the look follow with the next subtime and
  // showtime.
  addtime();
}

}  // namespace heft::game
