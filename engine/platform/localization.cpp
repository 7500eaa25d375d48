/*
 * Looks up terms in the current language and pushes the results into components on game objects.
 * Enabled localized components subscribe to the world's Localization, and a language change makes
 * each of them refresh. A refresh translates the term, fills in key names for texts and offers the
 * value to the registered appliers until one accepts it. Those appliers are shared by all worlds,
 * while the language, the terms and the subscribers belong to one.
 */
#include "engine/platform/localization.h"

#include <algorithm>

#include "engine/assets/asset_paths.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/localized_component.h"

namespace heft {

std::string fillKeyNames(std::string_view text, const Input& input) {
  static constexpr std::string_view kOpen = "{key:";
  std::string out;
  size_t from = 0;
  // from marks the end of what has been copied out. In "{key:a}" at is 0 and close is 6, so the
  // name has 6 - 0 - 5 = 1 character. An opening without a closing brace ends the loop, and the
  // rest is copied as it stands.
  for (size_t at = text.find(kOpen); at != std::string_view::npos; at = text.find(kOpen, from)) {
    const size_t close = text.find('}', at);
    if (close == std::string_view::npos) break;
    const std::string name(text.substr(at + kOpen.size(), close - at - kOpen.size()));
    const Key key = keyFromName(name.c_str());
    out.append(text.substr(from, at - from));
    if (key == Key::Unknown) out.append(text.substr(at, close + 1 - at));  // not a key: kept as written
    else out += input.keyLabel(key);
    from = close + 1;
  }
  out.append(text.substr(from));
  return out;
}

Localization& Localization::of(World& world) {
  if (auto* l = world.module<Localization>()) return *l;
  return world.addModule<Localization>();
}

void Localization::setCurrentLanguage(std::string_view language) {
  if (current_ == language) return;
  current_ = std::string(language);
  // A copy: applying a term may enable or disable other localized components.
  const std::vector<LocalizedComponent*> now = subscribers_;
  // A component that unsubscribed during this pass may be gone, so its pointer is compared but not
  // used. One enabled during the pass refreshes itself in onEnable().
  for (LocalizedComponent* c : now)
    if (std::find(subscribers_.begin(), subscribers_.end(), c) != subscribers_.end()) c->refresh();
}

const TermTable& Localization::terms() {
  if (!termsLoaded_) {
    // Set before the read, so a missing file is tried and logged once and not at every lookup.
    termsLoaded_ = true;
    std::string error;
    if (!terms_.loadFile(assets::path("localization/terms.csv"), error))
      log::error("localization: no terms (" + error + ")");
  }
  return terms_;
}

bool Localization::loadTerms(const std::filesystem::path& file, std::string& error) {
  // Read into a separate table first, so that a failure leaves the one in use untouched.
  TermTable t;
  if (!t.loadFile(file, error)) return false;
  terms_ = std::move(t);
  // Keeps terms() from reading the default file over this table if nothing had asked for it yet.
  termsLoaded_ = true;
  reportedMissing_.clear();
  return true;
}

std::string Localization::translate(std::string_view key) {
  if (const std::string* s = terms().find(key, current_)) return *s;
  std::string k(key);
  if (std::find(reportedMissing_.begin(), reportedMissing_.end(), k) == reportedMissing_.end()) {
    reportedMissing_.push_back(k);
    log::warning("localization: no term '" + k + "'");
  }
  return k;
}

void Localization::subscribe(LocalizedComponent& c) {
  // Subscribing twice has no effect, so a language change refreshes a component once.
  if (std::find(subscribers_.begin(), subscribers_.end(), &c) == subscribers_.end()) subscribers_.push_back(&c);
}

void Localization::unsubscribe(LocalizedComponent& c) {
  subscribers_.erase(std::remove(subscribers_.begin(), subscribers_.end(), &c), subscribers_.end());
}

// --- localized components ------------------------------------------------------------------------

void LocalizedComponent::onEnable() {
  Localization::of(world()).subscribe(*this);
  // Catches up with a language or term that changed while the component was disabled and not
  // subscribed.
  refresh();
}

void LocalizedComponent::onDisable() { Localization::of(world()).unsubscribe(*this); }

void LocalizedComponent::setTerm(std::string key) {
  term = std::move(key);
  // A disabled component only stores the key; onEnable() applies it later.
  if (isActiveAndEnabled()) refresh();
}

void LocalizedComponent::refresh() {
  if (term.empty()) return;
  std::string value = Localization::of(world()).translate(term);
  // Only texts are filled; a sprite's value is a name and must stay exactly as the table has it.
  if (kind() == LocalizedKind::Text) value = fillKeyNames(value, world().input());
  if (applyLocalized(kind(), *gameObject(), value)) {
    applied_ = std::move(value);
    return;
  }
  if (!reportedNoTarget_) {
    // Logged once per component, or every language change would repeat it. applied_ keeps the last
    // value that did reach a target.
    reportedNoTarget_ = true;
    log::warning(std::string("localization: '") + gameObject()->path() + "' has no " +
                 (kind() == LocalizedKind::Text ? "text" : "image") +
                 " component that takes a localized value (see addLocalizedTarget)");
  }
}

// --- appliers ------------------------------------------------------------------------------------

namespace {
std::vector<LocalizedApplier>& appliers(LocalizedKind kind) {
  // Statics inside the function are built on first use, so appliers can be registered during
  // static initialization in any order.
  static std::vector<LocalizedApplier> text, sprite;
  return kind == LocalizedKind::Text ? text : sprite;
}
}  // namespace

void addLocalizedApplier(LocalizedKind kind, LocalizedApplier applier) { appliers(kind).push_back(std::move(applier)); }

bool applyLocalized(LocalizedKind kind, GameObject& object, const std::string& value) {
  // The first component that an applier accepts takes the value and the search ends, so with two
  // possible targets on one object only the earlier one changes.
  for (const auto& c : object.components()) {
    if (c->isDestroyed()) continue;
    for (const LocalizedApplier& a : appliers(kind))
      if (a(*c, value)) return true;
  }
  return false;
}

}  // namespace heft
