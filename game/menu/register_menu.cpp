/*
 * Registers the menu's behaviours under string names and lists, type by type, the fields and
 * methods that go with them. The compiler checks the member pointers but not the strings, so
 * renaming a member breaks the build here while a mistyped string goes through.
 */
#include "game/menu/register_menu.h"

#include "engine/assets/reflect.h"
#include "game/menu/gift_text.h"
#include "game/flow/game_state_manager.h"
#include "game/menu/interface_effects.h"
#include "game/menu/level_button.h"
#include "game/menu/level_slider.h"
#include "game/menu/slider_point.h"
#include "game/save/new_save_manager.h"
#include "game/ui/ui_control.h"

namespace heft::game {

void registerMenuTypes() {
  // lvindex tells one button of the list from another. w is the countdown to the next check, not
  // the length of the interval: update puts it back to 0.3 each time.
  TypeBuilder<levelbutton>("levelbutton")
      .field("nsm", &levelbutton::nsm)
      .field("lvindex", &levelbutton::lvindex)
      .field("lockpic", &levelbutton::lockpic)
      .field("bu", &levelbutton::bu)
      .field("w", &levelbutton::w)
      .field("gsm", &levelbutton::gsm)
      .field("uicon", &levelbutton::uicon)
      .field("soonpic", &levelbutton::soonpic)
      .field("current", &levelbutton::current)
      .field("flightTime", &levelbutton::flightTime)
      .method("check", &levelbutton::check)
      .method("playAfterFlight", &levelbutton::playAfterFlight);
  // i, mTargetValue, mNeedMove and mMoveSpeed are working state; i has to start at -1 for a first
  // release to use the fixed zones instead of a resting page.
  TypeBuilder<levelSlider>("levelSlider")
      .field("i", &levelSlider::i)
      .field("acount", &levelSlider::acount)
      .field("m_Scrollbar", &levelSlider::m_Scrollbar)
      .field("mTargetValue", &levelSlider::mTargetValue)
      .field("mNeedMove", &levelSlider::mNeedMove)
      .field("mMoveSpeed", &levelSlider::mMoveSpeed)
      .field("scrollRect", &levelSlider::scrollRect)
      .method("OnPointerDown", &levelSlider::OnPointerDown)
      .method("OnPointerUp", &levelSlider::OnPointerUp)
      .method("OnButtonClick", &levelSlider::OnButtonClick);
  // The same names as for levelSlider except acount, since the number of pages is fixed in the
  // code here.
  TypeBuilder<SliderControl>("SliderControl")
      .field("i", &SliderControl::i)
      .field("m_Scrollbar", &SliderControl::m_Scrollbar)
      .field("mTargetValue", &SliderControl::mTargetValue)
      .field("mNeedMove", &SliderControl::mNeedMove)
      .field("mMoveSpeed", &SliderControl::mMoveSpeed)
      .field("scrollRect", &SliderControl::scrollRect)
      .method("OnPointerDown", &SliderControl::OnPointerDown)
      .method("OnPointerUp", &SliderControl::OnPointerUp)
      .method("OnButtonClick", &SliderControl::OnButtonClick);
  TypeBuilder<sliderPoint>("sliderPoint")
      .field("ls", &sliderPoint::ls)
      .field("account", &sliderPoint::account)
      .field("nowpage", &sliderPoint::nowpage)
      .field("point", &sliderPoint::point)
      .field("thePoint", &sliderPoint::thePoint)
      .field("points", &sliderPoint::points)
      .field("mMoveSpeed", &sliderPoint::mMoveSpeed)
      .field("dotColor", &sliderPoint::dotColor)
      .method("makePoint", &sliderPoint::makePoint);
  // gifttext::start passes getnowtime, subtime, showtime and getPlayerpref to invokeRepeating as
  // strings, so the spellings here and there must stay alike. The claim, clock and remaining-time
  // fields are not listed: each run fills them from the store and the clock.
  TypeBuilder<gifttext>("gifttext")
      .field("istime", &gifttext::istime)
      .field("gift", &gifttext::gift)
      .field("giftpar", &gifttext::giftpar)
      .field("light", &gifttext::light)
      .field("bu", &gifttext::bu)
      .field("im", &gifttext::im)
      .field("waithour", &gifttext::waithour)
      .field("waitmin", &gifttext::waitmin)
      .field("waitsec", &gifttext::waitsec)
      .method("thistime", &gifttext::thistime)
      .method("getnowtime", &gifttext::getnowtime)
      .method("getPlayerpref", &gifttext::getPlayerpref)
      .method("addtime", &gifttext::addtime)
      .method("subtime", &gifttext::subtime)
      .method("showtime", &gifttext::showtime);
  TypeBuilder<uiMove>("uiMove").field("lv", &uiMove::lv).method("lvInOut", &uiMove::lvInOut);
  TypeBuilder<playbuttonanima>("playbuttonanima").method("palyani", &playbuttonanima::palyani);
  { TypeBuilder<uiparticleCon>("uiparticleCon"); }
  { TypeBuilder<changeFps>("changeFps"); }
  // switchShown is listed rather than setShown because it also stores the choice. The counters of
  // the current window are left out, as update keeps them itself.
  TypeBuilder<showFps>("showFps")
      .field("fpsMeasuringDelta", &showFps::fpsMeasuringDelta)
      .field("label", &showFps::label)
      .field("shown", &showFps::shown)
      .field("onMark", &showFps::onMark)
      .method("switchShown", &showFps::switchShown);
}

}  // namespace heft::game
