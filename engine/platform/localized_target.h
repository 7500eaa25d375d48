#pragma once
// How a localized component puts its string into a component of another library. The interface
// library's text and image types are unknown here, so the application teaches them once at start:
//
//   addLocalizedTarget<Text>(LocalizedKind::Text, [](Text& t, const std::string& s) { t.setText(s); });
//   addLocalizedTarget<Image>(LocalizedKind::Sprite, [](Image& i, const std::string& s) { i.setSprite(s); });
//
// A LocalizedText then sets the first component on its own object that a Text target accepts.

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace heft {

class GameObject;

/// What a localized component swaps: a string to show, or the name of a sprite.
enum class LocalizedKind { Text, Sprite };

/// Tries to apply a value to one component; true if it took it (the component is of its type).
using LocalizedApplier = std::function<bool(Component&, const std::string&)>;

/// Adds an applier for a kind (process-wide, at start-up; later ones are tried after earlier).
void addLocalizedApplier(LocalizedKind kind, LocalizedApplier applier);

/// Adds an applier for components of type T.
template <class T>
void addLocalizedTarget(LocalizedKind kind, std::function<void(T&, const std::string&)> set) {
  addLocalizedApplier(kind, [set = std::move(set)](Component& c, const std::string& v) {
    T* t = dynamic_cast<T*>(&c);
    if (!t) return false;
    set(*t, v);
    return true;
  });
}

/// Applies the value to the first component of `object` that an applier of the kind accepts;
/// false if none did.
bool applyLocalized(LocalizedKind kind, GameObject& object, const std::string& value);

}  // namespace heft
