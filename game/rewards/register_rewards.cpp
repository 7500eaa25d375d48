/*
 * Binds the reward components and their members to the text names by which they can be reached.
 * Each TypeBuilder chain handles one class, pairing a string with a member pointer, so renaming a
 * C++ member leaves its text name as it was. Private members, such as cached managers, are not
 * listed; the components fill them at run time.
 */
#include "game/rewards/register_rewards.h"

#include "engine/assets/reflect.h"
#include "game/rewards/coin_counter.h"
#include "game/rewards/coin_effect.h"
#include "game/rewards/flag_string.h"
#include "game/rewards/pickups.h"
#include "game/rewards/star_display.h"

namespace heft::game {

void registerRewardTypes() {
  // showcoin does not look up `nsm` itself, so it must be supplied from outside; until then
  // update() writes nothing.
  TypeBuilder<showcoin>("showcoin").field("text", &showcoin::text).field("w", &showcoin::w).field("nsm", &showcoin::nsm);
  TypeBuilder<coin>("coin").field("coinpar", &coin::coinpar);
  // `level` and `index` choose the star's place in the record. start() sets `haveGetIt` but does
  // not clear it, so a star given true here is not recorded when taken.
  TypeBuilder<star>("star")
      .field("nsm", &star::nsm)
      .field("starpar", &star::starpar)
      .field("level", &star::level)
      .field("index", &star::index)
      .field("haveGetIt", &star::haveGetIt);
  // removeAfter::start() passes the text "removeNow" to invoke(), so this name and that string
  // must stay the same.
  TypeBuilder<removeAfter>("removeAfter")
      .field("seconds", &removeAfter::seconds)
      .field("realTime", &removeAfter::realTime).method("removeNow", &removeAfter::removeNow);
  // `star` is the number shown here, but the icon's Image in starSign below.
  TypeBuilder<starAccount>("starAccount").field("nsm", &starAccount::nsm).field("star", &starAccount::star);
  TypeBuilder<starSign>("starSign")
      .field("level", &starSign::level)
      .field("index", &starSign::index)
      .field("nsm", &starSign::nsm)
      .field("star", &starSign::star)
      .field("wait", &starSign::wait);
  // star1 to star3 stand for star indices 0 to 2 in that order; flagString overwrites `level` on a
  // pass.
  TypeBuilder<passStarShow>("passStarShow")
      .field("nsm", &passStarShow::nsm)
      .field("level", &passStarShow::level)
      .field("star1", &passStarShow::star1)
      .field("star2", &passStarShow::star2)
      .field("star3", &passStarShow::star3);
  // borncoin() overwrites `target` and `velocity`, and update() rewrites `my2` and `dis`.
  // `unitScale` affects both the launch speed and the pull.
  TypeBuilder<coinfly>("coinfly")
      .field("target", &coinfly::target)
      .field("target2", &coinfly::target2)
      .field("my2", &coinfly::my2)
      .field("dis", &coinfly::dis)
      .field("ldis", &coinfly::ldis)
      .field("velocity", &coinfly::velocity)
      .field("unitScale", &coinfly::unitScale)
      .field("drag", &coinfly::drag);
  // The coinfly() that takes two elements is not registered; the five argument-free methods stand
  // in for it. Calls through pointers to the virtual ones still reach an override.
  TypeBuilder<coinEffect>("coinEffect")
      .field("flycoin", &coinEffect::flycoin)
      .field("target", &coinEffect::target)
      .field("flycoinfather", &coinEffect::flycoinfather)
      .field("giftbutton", &coinEffect::giftbutton)
      .field("coinui1", &coinEffect::coinui1)
      .field("powerButton", &coinEffect::powerButton)
      .field("coinui2", &coinEffect::coinui2)
      .field("powergetcoin", &coinEffect::powergetcoin)
      .field("buyrevive", &coinEffect::buyrevive)
      .field("coinui3", &coinEffect::coinui3)
      .field("passAD", &coinEffect::passAD)
      .field("coinui4", &coinEffect::coinui4)
      .field("i", &coinEffect::i)
      .method("giftcoinfly", &coinEffect::giftcoinfly)
      .method("powergetcoinfly", &coinEffect::powergetcoinfly)
      .method("passadfly", &coinEffect::passadfly)
      .method("buyrevivefly", &coinEffect::buyrevivefly)
      .method("powercoinfly", &coinEffect::powercoinfly)
      .method("borncoin", &coinEffect::borncoin);
  // start() replaces `nsm`, and a flag whose `haveBreak` is already true ignores touches.
  TypeBuilder<flagString>("flagString")
      .field("sign", &flagString::sign)
      .field("nsm", &flagString::nsm)
      .field("haveBreak", &flagString::haveBreak);
  // flagString writes `advanced` and shows either `next` or `allDone` on a pass.
  TypeBuilder<passTheLevel>("passTheLevel")
      .field("coin", &passTheLevel::coin)
      .field("next", &passTheLevel::next)
      .field("allDone", &passTheLevel::allDone)
      .field("advanced", &passTheLevel::advanced)
      .method("havedGetCoin", &passTheLevel::havedGetCoin)
      .method("passthelevel", &passTheLevel::passthelevel)
      .method("outpasslevel", &passTheLevel::outpasslevel)
      .method("playagain", &passTheLevel::playagain);
}

}  // namespace heft::game
