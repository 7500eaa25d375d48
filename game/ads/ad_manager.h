#pragma once
// ADmanager: what the player gets for watching an advertisement. On "GameManager". Each reward
// entry point is wired to one watch-ad button; it asks the ad client for a rewarded video on its
// placement and hands it the reward to grant once the video was watched to the end:
//
//   strartSenceWatchad     gift placement    coinEffect.giftcoinfly, +100 coins, gtStart.thistime
//   powerUpWatchad         gift placement    coinEffect.powergetcoinfly, +100 coins, gt.thistime
//   buyRevivePointWatchad  revive placement  buyRevivePoint.getit
//   reviveWatchad          revive placement  revive.startRevive
//   passWatchad            gift placement    coinEffect.passadfly, +100 coins, adgetc.fadeit
//
// With no video ready the no-ad panel shows and nothing is granted. ShowIntersAd shows an
// interstitial (gameStateManager.tryAgain asks for one on every third retry). Placements come from
// assets/config/services.json. A reward whose scene is gone by the time the video ends grants
// nothing: the action holds weak references only.
//
// The second video-ad SDK's operations (VideoAdInit, PreloadAd, the scene list, test view, banner)
// are carried too; nothing in the game's flow starts that SDK.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ads/reward_ad_client.h"

namespace heft {
class Text;
}

namespace heft::game {

class newSaveManager;
class uiControl;
class adgetcoins;
class coinEffect;
class gifttext;
class buyRevivePoint;
class revive;

class ADmanager : public Behaviour {
 public:
  /// Coins each coin video grants.
  static constexpr int kRewardCoins = 100;

  // --- second SDK ------------------------------------------------------------------------------
  /// Text that Log appends to (optional).
  Ref<Text> logField;
  /// The second SDK's ad scene ids, filled when its preload succeeds.
  std::vector<std::string> scenes;
  /// Index into scenes of the scene the test operations use.
  int sceneIndex = 0;
  /// Display names of scenes.
  std::vector<std::string> sceneNames;

  // --- rewards (set in the scene) --------------------------------------------------------------
  /// Save store: receives the coins.
  Ref<newSaveManager> nsm;
  /// Flying-coin effect.
  Ref<coinEffect> ce;
  /// Gift timer on the forge panel.
  Ref<gifttext> gt;
  /// Gift timer on the start panel.
  Ref<gifttext> gtStart;
  /// Screen controller: the no-ad panel.
  Ref<uiControl> uic;
  /// The revive-point purchase panel.
  Ref<buyRevivePoint> brp;
  /// The revival controller.
  Ref<revive> re;
  /// The level-passed panel's watch-ad button.
  Ref<adgetcoins> adgetc;

  /// Reads the placements and starts the ad client.
  void awake() override;

  // --- reward entry points (wired to the watch-ad buttons; rewards in the table above) ----------
  /// The start panel's gift video.
  void strartSenceWatchad();
  /// The forge's get-coins video.
  void powerUpWatchad();
  /// The revive-point purchase panel's video.
  void buyRevivePointWatchad();
  /// The death panel's revival video.
  void reviveWatchad();
  /// The level-passed panel's coin video.
  void passWatchad();

  /// Asks the ad client for a rewarded video on `scene` (a placement id) with the reward `callback`.
  void ShowAd(const std::string& scene, RewardAdClient::RewardAction callback);
  /// Asks the ad client for an interstitial.
  void ShowIntersAd();

  // --- second video-ad SDK (never started by the game) -----------------------------------------
  /// Starts the second SDK: start-up callback (payment tag, consent, three banners), app id, preload.
  /// Nothing in the game calls it (it is public for tests).
  void VideoAdInit();
  /// Registers the SDK's fifteen callbacks and starts preloading.
  void PreloadAd();
  /// The preload-success callback: fills scenes and sceneNames from the comma-separated message.
  void PreloadAdSuccessCallback(const std::string& message);
  /// Writes the SDK's tag and the message to the log, and to logField if set.
  void Log(const std::string& message);
  /// Does nothing.
  void RefreshSceneId() {}
  /// Steps sceneIndex back (not below 0).
  void LastScene();
  /// Steps sceneIndex on (not past the last scene).
  void NextScene();
  /// Shows an ad of scenes[sceneIndex] if the SDK can.
  void ShowAd();
  /// The same as ShowAd(); the argument is ignored.
  void ShowAd(const std::string& sence);
  /// Opens the SDK's test view for scenes[sceneIndex].
  void ShowTestView();
  /// Closes the banner of scenes[sceneIndex].
  void CloseBanner();

  /// The placement ids read in awake.
  const std::string& giftRewardPlacement() const { return giftPlacement_; }
  const std::string& reviveRewardPlacement() const { return revivePlacement_; }

 private:
  /// scenes[sceneIndex], or false (and a log line) if there is no such scene.
  bool currentScene(std::string& out);
  /// A reward action that runs `grant` on this manager if it still exists.
  RewardAdClient::RewardAction reward(void (ADmanager::*grant)());
  void grantStartGift();
  void grantPowerGift();
  void grantRevivePoint();
  void grantRevival();
  void grantPassCoins();
  /// Starts the coin effect's flight `flight` (called `name` in the log) and adds the reward's coins.
  void grantCoins(void (coinEffect::*flight)(), const char* name);

  std::string giftPlacement_, revivePlacement_;
};

}  // namespace heft::game
