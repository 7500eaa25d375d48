/*
 * Hands the scene's chosen curve to its world's tween service.
 */
#include "engine/tween/tween_settings.h"

#include "engine/tween/tween_module.h"

namespace heft {

void TweenSettings::awake() { TweenModule::of(world()).setDefaultEase(defaultEase); }

}  // namespace heft
