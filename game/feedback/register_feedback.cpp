/*
 * Binds the feedback components' settings, and the refuse method, to names under which they can be
 * reached. Running state such as landings is not registered.
 */
#include "game/feedback/register_feedback.h"

#include "engine/assets/reflect.h"
#include "game/feedback/landing_dust.h"
#include "game/feedback/price_refusal.h"
#include "game/sword/sword_manager.h"
#include "game/ui/audio_music.h"

namespace heft::game {

void registerFeedbackTypes() {
  TypeBuilder<priceRefusal>("priceRefusal")
      .field("counter", &priceRefusal::counter)
      .field("seconds", &priceRefusal::seconds)
      .field("swing", &priceRefusal::swing)
      .method("refuse", &priceRefusal::refuse);
  // sm and amm refer to classes that landing_dust.h only forward-declares; the includes above
  // supply their definitions.
  TypeBuilder<landingDust>("landingDust")
      .field("sm", &landingDust::sm)
      .field("amm", &landingDust::amm)
      .field("dust", &landingDust::dust)
      .field("hardSpeed", &landingDust::hardSpeed)
      .field("quiet", &landingDust::quiet);
}

}  // namespace heft::game
