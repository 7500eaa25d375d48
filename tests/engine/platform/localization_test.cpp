// The localization service and the components that follow its language.

#include "engine/platform/localization.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/reflect.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/localized_component.h"
#include "engine/platform/register.h"
#include "tests/support/temp_dir.h"

namespace heft {
namespace {

// Stand-ins for the interface library's text and image components.
struct FakeText : Component {
  // Starts empty, so a test can tell a text that was never written from one that was translated.
  std::string text;
};
struct FakeImage : Component {
  std::string sprite;
};

// googletest builds a new fixture for each test, so the folder, the world and the loaded table are
// fresh every time. The type registrations are made once for the suite, as they are not tied to a
// world.
class LocalizationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerPlatformTypes();
    // The setter is the link between LocalizedText and a component type it knows nothing about: it
    // receives the finished string and decides where to put it.
    addLocalizedTarget<FakeText>(LocalizedKind::Text, [](FakeText& t, const std::string& s) { t.text = s; });
    addLocalizedTarget<FakeImage>(LocalizedKind::Sprite, [](FakeImage& i, const std::string& s) { i.sprite = s; });
  }
  void SetUp() override {
    // The stream is a temporary that closes at the end of this statement, so the whole table is on
    // disk before loadTerms opens it.
    std::ofstream(dir / "terms.csv") << "Key,English,Chinese\n"
                                        "quit,Click again to Exit,再按一次返回键退出程序\n"
                                        "title,ui/title_en,ui/title_zh\n"
                                        "steer,flip ({key:a}) or turn ({key:d}),翻转 ({key:a})\n"
                                        "steer_sprite,ui/{key:a},ui/{key:a}\n";
    std::string error;
    // A fatal failure in SetUp keeps the test body from running against an empty table.
    ASSERT_TRUE(loc.loadTerms(dir / "terms.csv", error)) << error;
  }
  /// An object with a fake text and a LocalizedText for `term`.
  std::pair<FakeText*, LocalizedText*> label(const std::string& term, bool active = true) {
    GameObject* g = world.createObject("label");
    // Set before any component is added, so the components of an inactive label never see an
    // active object.
    g->setActive(active);
    // The target comes before setTerm, which writes the translation at once and reports an object
    // that has nothing to write to.
    auto* t = g->addComponent<FakeText>();
    auto* l = g->addComponent<LocalizedText>();
    l->setTerm(term);
    return {t, l};
  }

  test::TempDir dir;
  World world;
  // Refers to something obtained from the world, so it has to be declared after it: members are
  // initialised in the order of declaration.
  Localization& loc = Localization::of(world);
};

TEST_F(LocalizationTest, TextsFollowTheLanguageAtOnce) {
  auto [text, localized] = label("quit");
  EXPECT_EQ(loc.currentLanguage(), "English");
  EXPECT_EQ(text->text, "Click again to Exit");
  // No tick follows the switch: the component has to be rewritten inside this call.
  loc.setCurrentLanguage("Chinese");
  EXPECT_EQ(text->text, "再按一次返回键退出程序");
  EXPECT_EQ(loc.translate("quit"), "再按一次返回键退出程序");
  loc.setCurrentLanguage("English");
  EXPECT_EQ(text->text, "Click again to Exit");
}

TEST_F(LocalizationTest, SpritesSwapByName) {
  GameObject* g = world.createObject("title");
  auto* image = g->addComponent<FakeImage>();
  auto* s = g->addComponent<LocalizedSprite>();
  s->setTerm("title");
  EXPECT_EQ(image->sprite, "ui/title_en");
  loc.setCurrentLanguage("Chinese");
  EXPECT_EQ(image->sprite, "ui/title_zh");
}

TEST_F(LocalizationTest, AnInactiveTextCatchesUpWhenActivated) {
  auto [text, localized] = label("quit", /*active=*/false);
  loc.setCurrentLanguage("Chinese");
  // Neither setTerm nor the language change has written to the inactive object.
  EXPECT_EQ(text->text, "");
  // Activation alone brings the text up to date, in the language chosen meanwhile and again
  // without a tick.
  text->gameObject()->setActive(true);
  EXPECT_EQ(text->text, "再按一次返回键退出程序");
}

TEST_F(LocalizationTest, DestroyedTextsAreForgotten) {
  auto [text, localized] = label("quit");
  world.destroy(text->gameObject());
  // Lets the destruction go through before the language changes. From here on text and localized
  // must not be used.
  world.tick(0.02f);
  loc.setCurrentLanguage("Chinese");  // must not touch the freed component
  auto [other, l2] = label("quit");
  EXPECT_EQ(other->text, "再按一次返回键退出程序");
}

TEST_F(LocalizationTest, MissingTermsAndTargetsAreReportedOnce) {
  LogCapture log;
  // An unknown term comes back as its own key, so the caller still has something to show.
  EXPECT_EQ(loc.translate("nope"), "nope");
  EXPECT_EQ(loc.translate("nope"), "nope");
  EXPECT_EQ(log.count("no term 'nope'"), 1);
  GameObject* g = world.createObject("bare");
  auto* l = g->addComponent<LocalizedText>();
  l->setTerm("quit");
  loc.setCurrentLanguage("Chinese");
  // The component had two occasions to complain, setTerm and the language change, yet one line is
  // logged.
  EXPECT_EQ(log.count("has no text component"), 1);
}

TEST_F(LocalizationTest, TheTermIsASceneField) {
  const TypeInfo* t = TypeRegistry::instance().find("LocalizedText");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->findField("term"), nullptr);
  ASSERT_NE(TypeRegistry::instance().find("LocalizedSprite"), nullptr);
  GameObject* g = world.createObject("from scene");
  auto* text = g->addComponent<FakeText>();
  // Adding by TypeInfo, as a scene would, returns the base component type. The cast holds because
  // t was looked up as LocalizedText.
  auto* l = static_cast<LocalizedText*>(g->addComponent(*t));
  // Writing the field directly bypasses setTerm, so nothing is shown until refresh is called
  // through its registered name.
  l->term = "quit";
  t->findMethod("refresh")->call(*l, {});
  EXPECT_EQ(text->text, "Click again to Exit");
}

TEST(KeyNames, PlaceholdersNameTheKeysThePlayerPresses) {
  Input in;
  in.setKeyLabel(Key::A, "J");
  // One text before and after filling. In the third row {key:A} gives the label J, and the other
  // two give the keys' own names, Left and Space, with nothing in between.
  struct Case {
    const char* text;
    const char* filled;
  } cases[] = {
      {"flip forward ({key:a})", "flip forward (J)"},
      {"turn ({key:d})", "turn (D)"},                      // not moved: its own name
      {"{key:A}{key:left}{key:space}", "JLeftSpace"},      // names in any case; arrows and space read as words
      {"向前翻转 ({key:a})", "向前翻转 (J)"},
      {"no keys {0} {key:nosuch} {key:a", "no keys {0} {key:nosuch} {key:a"},  // not keys: kept as written
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fillKeyNames(c.text, in), c.filled) << c.text;
  in.setKeyLabel(Key::A, "");
  EXPECT_EQ(fillKeyNames("({key:a})", in), "(A)") << "an emptied label goes back to the key's own name";
}

TEST_F(LocalizationTest, TextsNameTheMovedKeysInEveryLanguage) {
  // Set before the text is made. A label changed while a text is already showing is not covered
  // here.
  world.input().setKeyLabel(Key::A, "Left");
  auto [text, localized] = label("steer");
  EXPECT_EQ(text->text, "flip (Left) or turn (D)");
  loc.setCurrentLanguage("Chinese");
  EXPECT_EQ(text->text, "翻转 (Left)");
  // applied() holds the string after the keys were filled in, not the raw table entry.
  EXPECT_EQ(localized->applied(), "翻转 (Left)");
  GameObject* g = world.createObject("picture");
  auto* image = g->addComponent<FakeImage>();
  g->addComponent<LocalizedSprite>()->setTerm("steer_sprite");
  EXPECT_EQ(image->sprite, "ui/{key:a}") << "sprite names are file names, not texts";
}

// Uses no fixture and never calls loadTerms, so the translation has to come from the game's own
// table under the asset root.
TEST(LocalizationDefaults, TheGamesTableIsReadOnFirstUse) {
  World world;
  Localization& loc = Localization::of(world);
  loc.setCurrentLanguage("Chinese");
  EXPECT_EQ(loc.translate("quit_toast"), "再按一次返回键退出程序");
}

}  // namespace
}  // namespace heft
