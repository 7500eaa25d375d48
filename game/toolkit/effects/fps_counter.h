#pragma once
// FPSCounter: frames per second over `_fpsMeasuringDelta` seconds of real time, shown as
// "FPS: 59.8" at the bottom-right corner of the screen (on a canvas of its own, made on first run).

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace Tolva {

class FPSCounter : public heft::Behaviour {
 public:
  bool Active = true;
  float _fpsMeasuringDelta = 2;
  int _fontSize = 30;
  heft::Color _fontColor{1, 0, 0, 1};

  void start() override;
  void update() override;
  /// The last measured rate (0 until the first period has passed).
  float Fps() const { return _fps; }
  /// The label's text ("FPS: 0.0" at first).
  const std::string& Label() const { return label_; }

 private:
  float _timePassed = 0;
  int _frameCount = 0;
  float _fps = 0;
  std::string label_ = "FPS: 0.0";
  heft::Ref<heft::Text> text_;
};

/// Editor favourites: a list of scene objects, for tools only.
class Favorite : public heft::Component {
 public:
  std::vector<heft::Ref<heft::GameObject>> _favoriteList;
};

}  // namespace Tolva
