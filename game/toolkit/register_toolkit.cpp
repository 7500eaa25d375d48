/*
 * Describes the toolkit's components to the engine, so that scene and template files can set
 * fields and name methods by string. registerToolkitTypes does this with one TypeBuilder chain per
 * type. The FieldCodec specialization covers FrameAnimationData, the struct behind the frame
 * animation's data: load fills it from JSON and copy duplicates it for a clone. It stands above
 * registerToolkitTypes because a specialization must be declared before the code that would
 * instantiate it.
 */
#include "game/toolkit/register_toolkit.h"

#include "engine/assets/assets.h"
#include "engine/assets/reflect.h"
#include "game/toolkit/animation/frame_animation.h"
#include "game/toolkit/audio/audio_manager.h"
#include "game/toolkit/effects/conditional_attributes.h"
#include "game/toolkit/effects/fps_counter.h"
#include "game/toolkit/effects/routine_controller.h"
#include "game/toolkit/pool/base_pool.h"
#include "game/toolkit/sandbox/toolkit_sandbox.h"
#include "game/toolkit/ui/alert_dialog_manager.h"
#include "game/toolkit/ui/fake_ads.h"
#include "game/toolkit/ui/popup_frame_manager.h"
#include "game/toolkit/update/update_manager.h"

namespace heft {
/// Frame animations in scene files: {"Name", "Frames": [...], "Spr": ref, "Img": ref, "MilliSecPerFrame", ...}.
template <>
struct FieldCodec<Tolva::AnimationKit::FrameAnimationData> {
  using D = Tolva::AnimationKit::FrameAnimationData;
  // Returns an empty string on success. Keys are optional: a missing one leaves the member at the
  // value `out` came with. After an error, members read earlier keep their new values.
  static std::string load(D& out, const Json& v, FieldLoadContext& ctx) {
    if (!v.is_object()) return detail::kindError("an animation object", v);
    std::string err;
    // Reads one key into one member. Once `err` is set the remaining calls do nothing, so the
    // first failure is the one returned.
    auto get = [&](const char* key, auto& field) {
      if (err.empty() && v.contains(key)) {
        // `field` is a reference, so decltype yields T&; the reference has to be stripped to name
        // the codec of T.
        err = FieldCodec<std::remove_reference_t<decltype(field)>>::load(field, v[key], ctx);
        // The key in front shows where loading failed: a bad Loop value gives "Loop: " followed by
        // the codec's own text.
        if (!err.empty()) err = std::string(key) + ": " + err;
      }
    };
    get("Name", out.Name);
    get("Frames", out.Frames);
    get("Spr", out.Spr);
    get("Img", out.Img);
    get("MilliSecPerFrame", out.MilliSecPerFrame);
    get("Loop", out.Loop);
    get("TimeScale", out.TimeScale);
    get("Stay", out.Stay);
    get("Destroy", out.Destroy);
    get("Inverse", out.Inverse);
    return err;
  }
  // The assignment copies all members but leaves Spr and Img on the source's objects. Their codecs
  // then run with `map`, so that the references can be carried over to cloned objects. The order
  // matters: an assignment made last would undo that.
  static void copy(const D& a, D& b, const CloneMap& map) {
    b = a;
    FieldCodec<Ref<SpriteRenderer>>::copy(a.Spr, b.Spr, map);
    FieldCodec<Ref<Image>>::copy(a.Img, b.Img, map);
    // A copy taken in mid-play starts as not playing, whatever the source's flag was.
    b.IsPlaying = false;
  }
};
}  // namespace heft

namespace Tolva {

void registerToolkitTypes() {
  static bool done = false;
  if (done) return;
  // Set before the first TypeBuilder runs, so a later call returns at once and registers nothing
  // twice.
  done = true;
  using namespace heft;
  using Attributes::ConditionalEnabledAttribute;
  using Attributes::ConditionalHideAttribute;
  // The strings are the keys used in files, and the compiler does not tie them to the members: a
  // renamed member can keep its key, while a changed key no longer matches files written with the
  // old one.
  TypeBuilder<Common::Pool::BasePool>("BasePool").field("_name", &Common::Pool::BasePool::_name).field("_limit", &Common::Pool::BasePool::_limit);
  TypeBuilder<Common::UpdateManager::UpdateManager>("UpdateManager");
  TypeBuilder<Audio::AudioComponent>("AudioComponent").method("Play", &Audio::AudioComponent::Play).method("Stop", &Audio::AudioComponent::Stop);
  TypeBuilder<Audio::AudioManager>("AudioManager");
  TypeBuilder<Controllers::RoutineController>("RoutineController");
  {
    using F = AnimationKit::FrameAnimation;
    // The attribute refers to `_autoPlay` by its registered string, so the two must be changed
    // together; a mismatch would still compile. The cast picks the Play that takes a name.
    TypeBuilder<F>("FrameAnimation")
        .field("_animDatas", &F::_animDatas)
        .field("_autoPlay", &F::_autoPlay)
        .field("_animName", &F::_animName)
        .attribute(ConditionalEnabledAttribute("_autoPlay"))
        .field("_useTimeType", &F::_useTimeType)
        .field("_defaultImg", &F::_defaultImg)
        .method("Play", static_cast<void (F::*)(const std::string&)>(&F::Play))
        .method("Stop", &F::Stop);
  }
  {
    using P = UI::PopupFrame;
    TypeBuilder<P>("PopupFrame")
        .field("_titleFrame", &P::_titleFrame).field("_notTitleFrame", &P::_notTitleFrame)
        .field("_titleText", &P::_titleText).field("_contentText", &P::_contentText)
        .field("_notTitleContentText", &P::_notTitleContentText).field("_leftButtonText", &P::_leftButtonText)
        .field("_rightButtonText", &P::_rightButtonText).field("_midButtonText", &P::_midButtonText)
        .field("_leftButton", &P::_leftButton).field("_rightButton", &P::_rightButton).field("_midButton", &P::_midButton)
        .method("Exit", &P::Exit);
    TypeBuilder<UI::PopupFrameManager>("PopupFrameManager").field("FrameTemplate", &UI::PopupFrameManager::FrameTemplate);
  }
  {
    using A = UI::AlertDialog;
    TypeBuilder<A>("AlertDialog").field("_contentText", &A::_contentText).field("_backgroundImage", &A::_backgroundImage).field("_background", &A::_background);
    using M = UI::AlertDialogManager;
    TypeBuilder<M>("AlertDialogManager")
        .field("DialogTemplate", &M::DialogTemplate)
        .field("_autoClose", &M::_autoClose)
        .field("_limited", &M::_limited)
        .field("_firstSpacing", &M::_firstSpacing)
        .field("_spacing", &M::_spacing)
        .field("_closeDuration", &M::_closeDuration)
        .attribute(ConditionalHideAttribute("_autoClose"))
        .field("_backgroundColor", &M::_backgroundColor)
        .field("_fontColor", &M::_fontColor)
        .field("_animDuration", &M::_animDuration)
        .field("_animShakeDuration", &M::_animShakeDuration)
        .field("_shakeDistance", &M::_shakeDistance);
  }
  {
    using F = UI::FakeADs;
    // The cast selects the Show without arguments, since the address of an overloaded method
    // cannot be deduced on its own.
    TypeBuilder<F>("FakeADs")
        .field("_container", &F::_container)
        .field("_timeText", &F::_timeText)
        .method("Success", &F::Success)
        .method("Failure", &F::Failure)
        .method("Exit", &F::Exit)
        .method("Show", static_cast<void (F::*)()>(&F::Show));
  }
  TypeBuilder<FPSCounter>("FPSCounter")
      .field("Active", &FPSCounter::Active)
      .field("_fpsMeasuringDelta", &FPSCounter::_fpsMeasuringDelta)
      .attribute(ConditionalEnabledAttribute("Active"))
      .field("_fontSize", &FPSCounter::_fontSize)
      .attribute(ConditionalHideAttribute("Active"))
      .field("_fontColor", &FPSCounter::_fontColor)
      .attribute(ConditionalHideAttribute("Active"));
  TypeBuilder<Favorite>("Favorite").field("_favoriteList", &Favorite::_favoriteList).attribute(Attributes::favoriteAttribute());
  // The three methods registered here are also run by start, so their code has to cope with
  // running more than once in a scene.
  TypeBuilder<toolkitSandbox>("toolkitSandbox")
      .field("animation", &toolkitSandbox::animation)
      .field("pool", &toolkitSandbox::pool)
      .field("poolItems", &toolkitSandbox::poolItems)
      .field("flickerSprite", &toolkitSandbox::flickerSprite)
      .field("pulse", &toolkitSandbox::pulse)
      .field("status", &toolkitSandbox::status)
      .field("hopper", &toolkitSandbox::hopper)
      .field("edgeDots", &toolkitSandbox::edgeDots)
      .field("hopSeconds", &toolkitSandbox::hopSeconds)
      .field("hopMargin", &toolkitSandbox::hopMargin)
      .method("openPopups", &toolkitSandbox::openPopups)
      .method("alerts", &toolkitSandbox::alerts)
      .method("flicker", &toolkitSandbox::flicker);
}

}  // namespace Tolva
