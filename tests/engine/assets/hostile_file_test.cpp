// Scene and template files a player could have damaged: numbers that fit no field, templates that
// include themselves, trees nested without end. Each fails with one message naming the file, the
// object path and the field, and leaves nothing behind.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/asset_paths.h"
#include "engine/assets/assets.h"
#include "engine/assets/json_file.h"
#include "engine/assets/scene_loader.h"
#include "tests/engine/core/probes.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace heft::testing {
namespace {

// Feeds damaged scene, template and project settings text to the loaders and checks both the
// refusal message and the state left afterwards. The fixture gives each test its own world and a
// temporary asset root; scene text mostly goes straight in through the TestWorld, while templates
// are written to disk and loaded by name. The table tests built on the fixture reuse one world for
// all rows, so leftovers of a failed load would show in the checks that follow. The last two tests
// call the parsers directly and need no world.
class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbes();
    // The call log is reached through a free function, not the fixture, so entries from an earlier
    // test would otherwise still be in it.
    calls().clear();
    assets::setRoot(dir.path());
    std::filesystem::create_directories(dir / "templates");
  }
  void writeTemplate(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test asks for the template.
    std::ofstream(dir / ("templates/" + name + ".json")) << text;
  }
  // Declared before the world, so it is destroyed after it and the folder outlives anything the
  // world still holds.
  test::TempDir dir;
  TestWorld tw;
};

// `"children": [{"children": [ ... ]}]` nested `levels` deep, with a name on each level.
std::string nestedObjects(int levels) {
  // The two halves grow together, one opener and one closer per level, and are joined at the end.
  // Two levels give an object n whose children hold another n with an empty list. That innermost
  // list is the only "[]" in the text, which the depth test relies on.
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"({"name": "n", "children": [)";
    close += "]}";
  }
  return R"({"objects": [)" + open + close + "]}";
}

TEST_F(HostileFiles, AValueThatDoesNotFitItsFieldIsOneErrorNamingTheObjectAndTheField) {
  // The faulty field sits on a child, so a message has to spell out the path 'a/b' and not just
  // the object's own name.
  auto linker = [](const std::string& fields) {
    return R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Linker", "fields": )" + fields +
           "}]}]}]}";
  };
  // Two kinds of overflow are covered. 1e400 is too big even for a double and is refused while
  // parsing; 1e39 parses, but is beyond a float's largest value of about 3.4e38. 4294967299 and
  // 4294967306 are 2^32 plus 3 and 2^32 plus 10, so cutting them to 32 bits would give a harmless
  // looking 3 and 10.
  struct Case {
    std::string json;
    const char* message;
  } cases[] = {
      {linker(R"({"speed": 1e400})"), "test.json: object 'a/b': field 'speed': number overflow parsing '1e400'"},
      {linker(R"({"number": -1e400})"), "test.json: object 'a/b': field 'number': number overflow"},
      {linker(R"({"number": 99999999999})"), "object 'a/b': field 'number' of Linker: value 99999999999 does not fit"},
      {linker(R"({"number": 18446744073709551615})"), "field 'number' of Linker: value 18446744073709551615 does not fit"},
      {linker(R"({"number": 3e9})"), "field 'number' of Linker: value 3000000000.0 does not fit"},
      {linker(R"({"number": 2.5})"), "field 'number' of Linker: expected an integer, found 2.5"},
      {linker(R"({"speed": 1e300})"), "field 'speed' of Linker: value 1e+300 does not fit"},
      {linker(R"({"offset": [0, 1e39, 0]})"), "field 'offset' of Linker: element 1: value 1e+39 does not fit"},
      {linker(R"({"tint": [1, 1e39, 0]})"), "field 'tint' of Linker: colour element 1"},
      {linker(R"({"onFire": [{"target": "a", "component": "Counter", "method": "add", "arg": 4294967299}]})"),
       "field 'onFire' of Linker: wiring entry 0: arg: value 4294967299 does not fit"},
      {R"({"objects": [{"name": "a", "transform": {"position": [0, 1e39, 0]}}]})", "object 'a': field 'transform.position'"},
      {R"({"objects": [{"name": "a", "layer": 4294967306}]})", "object 'a': field 'layer'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_FALSE(tw.loadScene(c.json));
    EXPECT_NE(tw.lastError().find(c.message), std::string::npos) << tw.lastError();
    EXPECT_EQ(tw->find("a"), nullptr) << "a failed load leaves no objects behind";
    // A frame is run after the failure so that anything still waiting to awake would do so and
    // show up in the call log checked after the loop.
    tw.step();
  }
  EXPECT_TRUE(calls().empty());
}

// A switch written as a number is on when the number is not zero, at any width (a 32-bit read
// turned 4294967296 into 0, switching it off).
TEST_F(HostileFiles, ASwitchGivenAWideNumberIsOnUnlessZero) {
  // The negative value also has 32 zero low bits, and 18446744073709551615 is 2^64 - 1, which fits
  // only an unsigned 64-bit number.
  const struct {
    const char* value;
    bool on;
  } cases[] = {{"4294967296", true}, {"-4294967296", true}, {"18446744073709551615", true}, {"0", false}, {"1", true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // These loads succeed, so each row gets its own object name; with a shared name, find could
    // return the object of an earlier row.
    const std::string name = "switch" + std::to_string(n++);
    ASSERT_TRUE(tw.loadScene(R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "Linker", "fields": {"armed": )" +
                             c.value + "}}]}]}"))
        << tw.lastError();
    EXPECT_EQ(tw->find(name)->getComponent<Linker>()->armed, c.on);
  }
}

TEST_F(HostileFiles, ASceneFileWithAnOverflowingNumberFailsToLoadWithoutThrowing) {
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes/big.json") << R"({"objects": [{"name": "a", "components": [{"type": "Linker", "fields": {"speed": 1e400}}]}]})";
  // Scene 0 is now scenes/big.json under the asset root, so the same overflow is met through the
  // file path, with the error handed back through the out parameter.
  tw->setSceneSource(std::make_unique<FileSceneSource>(std::vector<std::string>{"big"}));
  std::string error;
  EXPECT_FALSE(tw->loadSceneNow(0, &error));
  EXPECT_NE(error.find("scenes/big.json: object 'a': field 'speed': number overflow"), std::string::npos) << error;
}

TEST_F(HostileFiles, TemplatesThatIncludeThemselvesFailWithTheChain) {
  // loop includes itself directly, while ping and pong include each other, with the way back
  // hidden one object further down, so the check has to follow children as well as files.
  writeTemplate("loop", R"({"object": {"name": "loop", "children": [{"template": "loop"}]}})");
  writeTemplate("ping", R"({"object": {"name": "ping", "children": [{"template": "pong"}]}})");
  writeTemplate("pong", R"({"object": {"name": "pong", "children": [{"name": "x", "children": [{"template": "ping"}]}]}})");
  struct Case {
    const char* name;
    const char* chain;
  } cases[] = {
      {"loop", "templates/loop.json includes itself (templates/loop.json -> templates/loop.json)"},
      {"ping", "templates/ping.json includes itself (templates/ping.json -> templates/pong.json -> templates/ping.json)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log keeps the lines of earlier rows, so the count is taken afresh before each load.
    const size_t before = tw.log().lines().size();
    EXPECT_EQ(Assets::of(tw.world()).loadTemplate(c.name), nullptr);
    ASSERT_EQ(tw.log().lines().size(), before + 1) << "one line for the whole chain";
    EXPECT_NE(tw.log().lines().back().text.find(c.chain), std::string::npos) << tw.log().lines().back().text;
  }
  // A scene using one fails with the same reason.
  EXPECT_FALSE(tw.loadScene(R"({"objects": [{"name": "a", "children": [{"template": "pong"}]}]})"));
  EXPECT_NE(tw.lastError().find("includes itself"), std::string::npos) << tw.lastError();
}

TEST_F(HostileFiles, DeepNestingIsCappedWithAClearError) {
  // The rows hit two separate limits. Each nested object costs two JSON levels, its braces and its
  // children list, so 133 objects make about 268 levels: under the reader's 400, but over the 128
  // objects allowed.
  struct Case {
    int levels;
    const char* message;
  } cases[] = {
      {100000, "nested more than 400 levels deep"},  // refused while reading, before it is built
      {kMaxObjectDepth + 5, "objects nested more than 128 deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    EXPECT_FALSE(tw.loadScene(nestedObjects(c.levels)));
    // The object path in the message can be very long at these depths, so only its start is
    // printed on failure.
    EXPECT_NE(tw.lastError().find(c.message), std::string::npos) << tw.lastError().substr(0, 300);
    EXPECT_NE(tw.lastError().find("object 'n/n/n"), std::string::npos) << "names where it stopped";
    EXPECT_EQ(tw->find("n"), nullptr);
  }
  // The limit itself is still allowed: 128 levels load, and only more than that is refused.
  EXPECT_TRUE(tw.loadScene(nestedObjects(kMaxObjectDepth))) << tw.lastError();

  // A template is counted with its own levels where it is used.
  std::string deep = nestedObjects(100);
  // Cuts out what lies between the first '[' and the last ']', the brackets of the outer objects
  // list. That leaves one object 100 levels deep, which becomes the template's object.
  writeTemplate("deep", R"({"object": )" + deep.substr(deep.find('[') + 1, deep.rfind(']') - deep.find('[') - 1) + "}");
  ASSERT_NE(Assets::of(tw.world()).loadTemplate("deep"), nullptr);
  std::string under = nestedObjects(40);
  // Hangs the template in the innermost empty list, below 40 levels. Both parts are within the
  // limit alone, but 40 + 100 = 140 is more than 128.
  under.replace(under.find("[]"), 2, R"([{"template": "deep"}])");
  EXPECT_FALSE(tw.loadScene(under));
  EXPECT_NE(tw.lastError().find("template 'deep' would nest objects more than 128 deep"), std::string::npos) << tw.lastError();
}

// Settings that would stop time (a clamp of 0), overflow the step count (1e30) or freeze the
// physics (gravity of 1e308) are refused at load, naming the field.
TEST(ProjectSettingsRanges, ValuesOutsideTheirRangeAreRefused) {
  struct Case {
    const char* json;
    const char* field;  // "" when it loads
  } cases[] = {
      {R"({"maxDeltaTime": 0})", "'maxDeltaTime'"},
      {R"({"maxDeltaTime": -0.5})", "'maxDeltaTime'"},
      {R"({"maxDeltaTime": 1e30})", "'maxDeltaTime'"},
      {R"({"maxDeltaTime": 0.01})", "'maxDeltaTime'"},  // below the physics step
      {R"({"fixedDeltaTime": 0})", "'fixedDeltaTime'"},
      {R"({"fixedDeltaTime": 1e-9})", "'fixedDeltaTime'"},
      {R"({"gravity": [0, 1e308, 0]})", "'gravity'"},
      {R"({"gravity": [0, -1e400, 0]})", "field 'gravity': number overflow"},
      {R"({"ignoreCollisions": [[4294967306, 1]]})", "'ignoreCollisions'"},
      {R"({"maxDeltaTime": 1, "fixedDeltaTime": 0.001, "gravity": [0, -1000, 0]})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Fresh for each row, since a row sets only some values: a maxDeltaTime of 0.01 is measured
    // against the default physics step.
    ProjectSettings s;
    std::string error;
    const bool ok = parseProjectSettings(c.json, s, error);
    // An empty field string means the row must load, so the parser's result has to match that.
    EXPECT_EQ(ok, !*c.field) << error;
    if (*c.field) {
      EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
  }
}

TEST(JsonFile, MalformedTextNamesTheFileAndThePlace) {
  nlohmann::json j;
  std::string error;
  // The text breaks off inside the position list, after the object's name was read, so the message
  // can name both. Empty text has neither, and only the file name is left to report.
  EXPECT_FALSE(parseJsonFile(R"({"objects": [{"name": "a", "transform": {"position": [1, 2,)", "x.json", j, error));
  EXPECT_NE(error.find("x.json: object 'a': field 'position': malformed JSON"), std::string::npos) << error;
  EXPECT_FALSE(parseJsonFile("", "empty.json", j, error));
  EXPECT_NE(error.find("empty.json: malformed JSON"), std::string::npos) << error;
  EXPECT_TRUE(parseJsonFile(R"({"objects": []})", "ok.json", j, error));
}

}  // namespace
}  // namespace heft::testing
