/*
 * Applies the current language to interface objects. languageManager changes the language and
 * refreshes its marks, while the other components read it in their own start and adjust the object
 * they sit on or its children. An object that has already started therefore keeps its look after a
 * switch.
 */
#include "game/ui/language.h"

#include "engine/core/world.h"
#include "engine/platform/localization.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace heft::game {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty pattern is found at every position, so the loop would not end.
  if (from.empty()) return;
  // The search resumes after the inserted text, so replacing "a" by "aa" ends instead of matching
  // its own output.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void languageManager::start() { showMarks(); }
void languageManager::tochinese() {
  Localization::of(world()).setCurrentLanguage("Chinese");
  showMarks();
}
void languageManager::toenglish() {
  Localization::of(world()).setCurrentLanguage("English");
  showMarks();
}
void languageManager::showMarks() {
  // Needs the exact name; any other language lights the English mark.
  const bool chinese = Localization::of(world()).currentLanguage() == "Chinese";
  if (GameObject* m = chineseMark.get()) m->setActive(chinese);
  if (GameObject* m = englishMark.get()) m->setActive(!chinese);
}

void fontSizeLocalize::start() {
  const std::string& lang = Localization::of(world()).currentLanguage();
  Text* t = gameObject()->getComponent<Text>();
  if (!t) return;
  // A language that is neither of the two leaves the font size as it was set on the text.
  if (lang == "English") t->fontSize = float(englishsize);
  else if (lang == "Chinese") t->fontSize = float(chinesesize);
}

void imageSizeLocalize::start() {
  auto* rect = gameObject()->getComponent<RectTransform>();
  auto* im = gameObject()->getComponent<Image>();
  if (!rect || !im || im->sprite.empty()) return;
  int w = 0, h = 0;
  // If the picture's size cannot be read, the rectangle keeps its own size.
  if (pictureSize(im->sprite, w, h)) rect->sizeDelta = Vec2(float(w), float(h));
}

void ObjectByLanguage::start() {
  // Looks for the word inside the name, so a longer name that contains "Chinese" also selects
  // child 0.
  bool chinese = Localization::of(world()).currentLanguage().find("Chinese") != std::string::npos;
  GameObject* g = gameObject();
  if (g->childCount() > 0) g->child(0)->setActive(chinese);
  if (g->childCount() > 1) g->child(1)->setActive(!chinese);
}

void PowerText::start() {
  if (Localization::of(world()).currentLanguage().find("Chinese") == std::string::npos) return;
  GameObject* g = gameObject();
  for (size_t i = 0; i < g->childCount(); ++i) {
    GameObject* c = g->child(i);
    for (size_t k = 0; k < c->childCount(); ++k) {
      GameObject* grand = c->child(k);
      // The name is tested on grandchildren, but the texts are gathered from the whole tree below
      // a match.
      if (grand->name().find("property") == std::string::npos) continue;
      for (Text* t : grand->getComponentsInChildren<Text>()) {
        if (!t->isActiveAndEnabled()) continue;
        // One text gets one of the two replacements: "POWER 5" becomes "力度 5", and a text holding
        // both words keeps "SPEED".
        if (t->text.find("POWER") != std::string::npos) replaceAll(t->text, "POWER", "力度");
        else replaceAll(t->text, "SPEED", "速度");
      }
    }
  }
}

}  // namespace heft::game
