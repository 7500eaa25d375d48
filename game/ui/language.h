#pragma once
// Language components: the language switch for buttons, font sizes per language, localized
// pictures at their native size, one child object per language, and the weapon property labels
// translated in place. All but the switch apply the language once, when first run.

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace heft::game {

/// The language switch wired to buttons.
class languageManager : public Behaviour {
 public:
  /// Marks shown on the language buttons: the one of the current language is on.
  Ref<GameObject> chineseMark, englishMark;
  void start() override;
  void tochinese();
  void toenglish();
  /// Shows the mark of the current language and hides the other.
  void showMarks();
};

/// Sets the font size of the text on its own object for the current language.
class fontSizeLocalize : public Behaviour {
 public:
  int englishsize = 36;
  int chinesesize = 36;
  void start() override;
};

/// Sizes its own rectangle to the pixel size of its image's picture.
class imageSizeLocalize : public Behaviour {
 public:
  void start() override;
};

/// Child 0 is the Chinese version, child 1 the English one: shows the one for the language.
class ObjectByLanguage : public Behaviour {
 public:
  void start() override;
};

/// In Chinese, replaces "POWER" by "力度" (or else "SPEED" by "速度") in the active texts under
/// its grandchildren whose names contain "property".
class PowerText : public Behaviour {
 public:
  void start() override;
};

/// Replaces every occurrence of `from` in `text` by `to`.
void replaceAll(std::string& text, const std::string& from, const std::string& to);

}  // namespace heft::game
