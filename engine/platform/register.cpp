/*
 * Binds the names "term" and "refresh" to members of both localized component types, so they can
 * be reached by name through reflection.
 */
#include "engine/platform/register.h"

#include "engine/assets/reflect.h"
#include "engine/platform/localized_component.h"

namespace heft {

void registerPlatformTypes() {
  TypeBuilder<LocalizedText>("LocalizedText").field<std::string>("term", &LocalizedText::term).method("refresh", &LocalizedText::refresh);
  TypeBuilder<LocalizedSprite>("LocalizedSprite")
      .field<std::string>("term", &LocalizedSprite::term)
      .method("refresh", &LocalizedSprite::refresh);
}

}  // namespace heft
