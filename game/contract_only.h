#pragma once
// The registered components that no shipped scene or template places: each is kept because the
// game's scene contract names it, so that a scene built to the contract loads and works. They are
// listed here, in one place, and tests/app/contract_only_test.cpp keeps the list true: a component
// placed nowhere and missing here, or listed here but placed or no longer registered, fails it.

#include <string_view>

namespace heft::game {

/// Names of the registered components that only the scene contract names (grouped by folder).
inline constexpr std::string_view kContractOnlyComponents[] = {
    // engine services a scene may carry
    "LocalizedSprite", "TweenSettings",
    // camera
    "cameraState",
    // checkpoints and deaths
    "attackWillDead", "onenterrotate", "waitDie",
    // the older level flow
    "LoadScene", "loadNextLevel", "revivePointButton", "saveManager", "savePoint",
    // level decoration
    "decalHey", "decalYo",
    // menus and interface
    "SliderControl", "changeFps", "playbuttonanima", "uiMove", "uiparticleCon", "ObjectByLanguage", "PowerText",
    "fontSizeLocalize", "imageSizeLocalize", "startUI",
    // weapon add-ons
    "rigidbodyRotate", "tryRelativeTouque",
    // the interface toolkit's services
    "AudioComponent", "AudioManager", "FPSCounter", "FakeADs", "Favorite", "RoutineController", "UpdateManager",
};

}  // namespace heft::game
