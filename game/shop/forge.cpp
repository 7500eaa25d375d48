/*
 * Sells upgrade levels for one weapon at a time and labels weapons with their level, both read
 * from the save record's sword list. The price is cached: a repeating call recomputes it every
 * 0.25 s, and update() carries it to the text and the greyed look about every 0.05 s. A purchase
 * recomputes the price, takes the coins through the store and only then raises the level. The
 * label remembers the level and language it last wrote and touches its text only when one of them
 * differs.
 */
#include "game/shop/forge.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/localization.h"
#include "game/save/new_save_manager.h"

namespace heft::game {
namespace {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGray{0.5f, 0.5f, 0.5f, 1};
}  // namespace

// --- letsIntensify -----------------------------------------------------------------------------

int letsIntensify::forgeLevel() const {
  // A null store or an index outside the list reads as level 0, which makes the price 0 and
  // addIntensify() refuse.
  if (!nsm || powerSword < 0 || powerSword >= int(nsm->nowsave.swords.size())) return 0;
  return nsm->nowsave.swords[size_t(powerSword)].force;
}

void letsIntensify::start() {
  getprice();
  invokeRepeating("getprice", 0.25f, 0.25f);
  refreshAffordability();
}

void letsIntensify::update() {
  w -= time().deltaTime;
  if (w > 0) return;
  w = 0.05f;
  // The string is rebuilt only when the price changed.
  if (text && (price != shownPrice_ || text->text.empty())) {
    shownPrice_ = price;
    text->text = std::to_string(price);
  }
  refreshAffordability();
}

// Level 7 costs 10 * 7 = 70 coins and level 8 costs 80. At level 50 the price still reads 500,
// though addIntensify() sells nothing there.
void letsIntensify::getprice() { price = kUpgradePricePerLevel * forgeLevel(); }

void letsIntensify::setPowerSword(int index) {
  powerSword = index;
  getprice();
  refreshAffordability();
}

void letsIntensify::addIntensify() {
  // A level above 0 also proves that nsm is set and powerSword is in range, so neither is tested
  // again below.
  const int level = forgeLevel();
  if (level <= 0) {
    log::error("letsIntensify: weapon " + std::to_string(powerSword) + " has no record or no level to raise");
    return;
  }
  if (level >= kMaxSwordForce) return;
  // Charge for the level the weapon has now, not a price up to 0.25 s old (the forge may just
  // have been opened for another weapon).
  getprice();
  // A false result ends the purchase before the level is touched.
  if (!nsm->subCoin(price)) return;
  log::debug("0");
  nsm->addSwordForce(powerSword);
  getprice();
  refreshAffordability();
}

void letsIntensify::subIntensify() {
  if (nsm && nsm->getNowForce() > 1) nsm->addNowSwordForce(-1);
}

void letsIntensify::refreshAffordability() {
  if (!nsm) return;
  const bool affordable = nsm->nowsave.coin >= price;
  if (im) im->color = affordable ? kWhite : kGray;
  if (bu) bu->interactable = affordable;
  if (par && par->activeSelf() != affordable) par->setActive(affordable);
}

// --- showForce ---------------------------------------------------------------------------------

void showForce::start() {
  text = Ref<Text>(gameObject()->getComponent<Text>());
  localization_ = &Localization::of(world());
  showforce();
  invokeRepeating("showforce", 0.1f, 0.1f);
}

void showForce::update() {
  w -= time().deltaTime;
  if (w > 0) return;
  w = 0.1f;
  showforce();
}

void showForce::showforce() {
  if (!text || !nsm || !localization_) return;
  int index = swordindex;
  if (ifshownowsword) {
    if (!powerMananger) return;
    index = powerMananger->powerSword;
  }
  if (index < 0 || index >= int(nsm->nowsave.swords.size())) return;
  const int level = nsm->nowsave.swords[size_t(index)].force;
  const std::string& language = localization_->currentLanguage();
  const int lang = language == "English" ? 0 : language == "Chinese" ? 1 : 2;
  // Leaving before the shown values are stored keeps them in step with the text still on the
  // label.
  if (lang == 2) return;
  if (level == shownLevel_ && lang == shownLanguage_) return;
  shownLevel_ = level;
  shownLanguage_ = lang;
  text->text = (lang == 0 ? "LEVEL " : "等级 ") + std::to_string(level);
}

}  // namespace heft::game
