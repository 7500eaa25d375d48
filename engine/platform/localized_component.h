#pragma once
// LocalizedText and LocalizedSprite: put the term `term` of the current language into the text
// (or the sprite name into the image) on their own object, when enabled and whenever the language
// changes. The target component is reached through the appliers of localized_target.h. A text's
// "{key:a}" becomes the name of the key the player presses for A (fillKeyNames).

#include <string>

#include "engine/core/component.h"
#include "engine/platform/localized_target.h"

namespace heft {

class LocalizedComponent : public Behaviour {
 public:
  explicit LocalizedComponent(LocalizedKind kind) : kind_(kind) {}
  /// The term's key in the table (scene field).
  std::string term;
  /// Sets the term and applies it at once if the component is enabled.
  void setTerm(std::string key);
  /// What it swaps.
  LocalizedKind kind() const { return kind_; }
  /// Applies the term in the current language now.
  void refresh();
  /// The value applied last ("" before the first).
  const std::string& applied() const { return applied_; }

  void onEnable() override;
  void onDisable() override;

 private:
  LocalizedKind kind_;
  std::string applied_;
  bool reportedNoTarget_ = false;
};

/// Swaps the text of the text component on its object.
class LocalizedText : public LocalizedComponent {
 public:
  LocalizedText() : LocalizedComponent(LocalizedKind::Text) {}
};

/// Swaps the sprite of the image on its object; the term's value is a sprite name.
class LocalizedSprite : public LocalizedComponent {
 public:
  LocalizedSprite() : LocalizedComponent(LocalizedKind::Sprite) {}
};

}  // namespace heft
