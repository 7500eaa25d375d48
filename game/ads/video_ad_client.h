#pragma once
// VideoAdClient: the scene's place for the second video-ad SDK. It does nothing by itself: the
// SDK's operations are ADmanager's, and nothing in the game's flow starts them.

#include "engine/core/component.h"

namespace heft::game {

class VideoAdClient : public Behaviour {};

}  // namespace heft::game
