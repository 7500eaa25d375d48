#pragma once
// Localization: the current language ("English" or "Chinese" as the game sets it) and the term
// table of assets/localization/terms.csv. Localized components (LocalizedText, LocalizedSprite)
// follow the language at once when it changes.
//
//   auto& loc = Localization::of(world);
//   loc.setCurrentLanguage("Chinese");        // every enabled localized component updates now
//   std::string s = loc.translate("quit_toast");

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/module.h"
#include "engine/platform/term_table.h"

namespace heft {

class World;
class Input;
class LocalizedComponent;

/// `text` with each "{key:NAME}" (NAME a key as scripts name it: "a", "space") replaced by the name
/// of the keyboard key the player presses for it (Input::keyLabel: "A", or "J" once A was moved to
/// J). Anything else in braces is left as it is. LocalizedText fills its terms so.
std::string fillKeyNames(std::string_view text, const Input& input);

class Localization : public Module {
 public:
  /// The world's localization, added on first use.
  static Localization& of(World& world);

  /// The current language name.
  const std::string& currentLanguage() const { return current_; }
  /// Changes the language; enabled localized components apply their terms before this returns.
  void setCurrentLanguage(std::string_view language);

  /// The term table, read from assets/localization/terms.csv on first use (empty, with a log line,
  /// if the file is missing or malformed).
  const TermTable& terms();
  /// Replaces the table with one read from a file; false (table unchanged) on error.
  bool loadTerms(const std::filesystem::path& file, std::string& error);
  /// The term in the current language (English when it has none there); the key itself, with one
  /// log line per key, when the table has no such term.
  std::string translate(std::string_view key);

  // --- used by localized components ----------------------------------------------------------
  void subscribe(LocalizedComponent& c);
  void unsubscribe(LocalizedComponent& c);

 private:
  std::string current_ = "English";
  TermTable terms_;
  bool termsLoaded_ = false;
  std::vector<std::string> reportedMissing_;
  std::vector<LocalizedComponent*> subscribers_;
};

}  // namespace heft
