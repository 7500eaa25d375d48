// Language components: font sizes, one child per language, translated property labels.

#include <gtest/gtest.h>

#include "engine/platform/localization.h"
#include "engine/ui/text.h"
#include "game/ui/language.h"
#include "game/ui/register_ui.h"
#include "tests/support/harness.h"

namespace heft::game {
namespace {

TEST(Language, SwitchFontSizesAndChildrenByLanguage) {
  registerGameUiTypes();
  testing::TestWorld tw;
  auto* lm = tw->createObject("switch")->addComponent<languageManager>();
  // The language is chosen before the first step, because the components below read it when they
  // first run.
  lm->tochinese();
  EXPECT_EQ(Localization::of(tw.world()).currentLanguage(), "Chinese");

  GameObject* label = tw->createObject("label");
  auto* text = label->addComponent<Text>();
  auto* fs = label->addComponent<fontSizeLocalize>();
  fs->englishsize = 40;
  fs->chinesesize = 30;
  GameObject* pair = tw->createObject("pair");
  GameObject* zh = tw->createObject("zh", pair);
  GameObject* en = tw->createObject("en", pair);
  // Of the two children, only the one for the current language stays active.
  pair->addComponent<ObjectByLanguage>();
  tw.step();
  EXPECT_EQ(text->fontSize, 30.f);
  EXPECT_TRUE(zh->activeSelf());
  EXPECT_FALSE(en->activeSelf());

  lm->toenglish();
  // Switching to English later leaves both the size and the shown child as they were: 30 stays,
  // not 40.
  tw.step();
  EXPECT_EQ(text->fontSize, 30.f) << "applied only when first run";
  EXPECT_TRUE(zh->activeSelf());
}

TEST(Language, PowerTextTranslatesActiveLabelsOfPropertyGrandchildren) {
  testing::TestWorld tw;
  Localization::of(tw.world()).setCurrentLanguage("Chinese");
  GameObject* list = tw->createObject("list");
  GameObject* entry = tw->createObject("entry", list);
  // Builds a label three levels deep: the entry, then the named object, then a child that holds
  // the text. The name and the active state of the middle object decide whether it is translated.
  auto label = [&](const char* name, const char* content, bool active) {
    GameObject* g = tw->createObject(name, entry);
    auto* t = tw->createObject("text", g)->addComponent<Text>();
    t->text = content;
    g->setActive(active);
    return t;
  };
  Text* power = label("property1", "POWER 3 SPEED 2", true);
  Text* speed = label("property2", "SPEED SPEED", true);
  Text* hidden = label("property3", "POWER", false);
  Text* other = label("price", "POWER", true);
  list->addComponent<PowerText>();
  tw.step();
  EXPECT_EQ(power->text, "力度 3 SPEED 2") << "with both words only POWER is replaced";
  EXPECT_EQ(speed->text, "速度 速度");
  EXPECT_EQ(hidden->text, "POWER") << "inactive labels stay in English";
  // The same word under an object not named as a property is left alone.
  EXPECT_EQ(other->text, "POWER");
}

TEST(Language, ReplaceAllHandlesOverlapsAndGrowth) {
  std::string s = "aaa";
  // The replacement contains the text being searched for, so the search must go on after what was
  // inserted; otherwise it would find its own output without end. Three letters become six.
  replaceAll(s, "a", "aa");
  EXPECT_EQ(s, "aaaaaa");
  s = "POWERPOWER";
  // The Chinese word takes 6 bytes in UTF-8 against 5 for POWER, so the string grows from 10 to 12
  // bytes and the second match shifts during the work.
  replaceAll(s, "POWER", "力度");
  EXPECT_EQ(s, "力度力度");
}

}  // namespace
}  // namespace heft::game
