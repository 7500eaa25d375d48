/*
 * Publishes the ad components to the reflection system under string names, with the fields and
 * methods that can be reached by name. The strings are separate from the C++ identifiers, so
 * renaming a member in code leaves its registered name unchanged.
 */
#include "game/ads/register_ads.h"

#include "engine/assets/reflect.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/ads/adgetcoins.h"
#include "game/ads/analytics_boot.h"
#include "game/ads/video_ad_client.h"
#include "game/checkpoints/buy_revive_point.h"
#include "game/checkpoints/death_revival.h"
#include "game/menu/gift_text.h"
#include "game/rewards/coin_effect.h"
#include "game/save/new_save_manager.h"
#include "game/ui/ui_control.h"

namespace heft::game {

void registerAdTypes() {
  TypeBuilder<adgetcoins>("adgetcoins").method("fadeit", &adgetcoins::fadeit);
  // Registered by name alone: this type and VideoAdClient expose no fields or methods.
  TypeBuilder<analyticsBoot>("analyticsBoot");
  TypeBuilder<VideoAdClient>("VideoAdClient");
  // ShowAd is overloaded, so its address needs the cast, which picks the version without
  // arguments, the one for the second SDK. The placements are not fields here, because awake reads
  // them from the configuration. VideoAdInit is not listed either, so it can be called only from
  // C++.
  TypeBuilder<ADmanager>("ADmanager")
      .field("logField", &ADmanager::logField)
      .field("scenes", &ADmanager::scenes)
      .field("sceneIndex", &ADmanager::sceneIndex)
      .field("sceneNames", &ADmanager::sceneNames)
      .field("nsm", &ADmanager::nsm)
      .field("ce", &ADmanager::ce)
      .field("gt", &ADmanager::gt)
      .field("gtStart", &ADmanager::gtStart)
      .field("uic", &ADmanager::uic)
      .field("brp", &ADmanager::brp)
      .field("re", &ADmanager::re)
      .field("adgetc", &ADmanager::adgetc)
      .method("strartSenceWatchad", &ADmanager::strartSenceWatchad)
      .method("powerUpWatchad", &ADmanager::powerUpWatchad)
      .method("buyRevivePointWatchad", &ADmanager::buyRevivePointWatchad)
      .method("reviveWatchad", &ADmanager::reviveWatchad)
      .method("passWatchad", &ADmanager::passWatchad)
      .method("ShowIntersAd", &ADmanager::ShowIntersAd)
      .method("PreloadAd", &ADmanager::PreloadAd)
      .method("RefreshSceneId", &ADmanager::RefreshSceneId)
      .method("LastScene", &ADmanager::LastScene)
      .method("NextScene", &ADmanager::NextScene)
      .method("ShowAd", static_cast<void (ADmanager::*)()>(&ADmanager::ShowAd))
      .method("ShowTestView", &ADmanager::ShowTestView)
      .method("CloseBanner", &ADmanager::CloseBanner);
}

}  // namespace heft::game
