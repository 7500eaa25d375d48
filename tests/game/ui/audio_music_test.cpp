// Music and sound: stored switches, volume-only muting, and which sounds restart.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_module.h"
#include "engine/io/settings_store.h"
#include "engine/io/storage.h"
#include "game/ui/audio_music.h"
#include "game/ui/register_ui.h"
#include "tests/support/harness.h"

namespace heft::game {
namespace {
namespace fs = std::filesystem;

// Gives each test its own settings folder and a world whose audio module has its output off. The
// folder name holds the process id and the test name, so tests running side by side do not share
// stored switches.
class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameUiTypes();
    dir = fs::temp_directory_path() / ("heft-music-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // The folder is set before a test first asks for the settings, so they start empty rather than
    // coming from the user's own configuration.
    storage::setConfigDir(dir);
    AudioSettings a;
    a.output = false;
    tw->addModule<AudioModule>(a);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Builds the music component with its sources in fixed slots, which the tests use by index:
  // audios 0 is the rotation sound, 1 the collision, 2 the death sting and 3 the click. The
  // component reads the stored switches on the next step, so a test can still change fields after
  // this call.
  AudioMusicM* make() {
    GameObject* g = tw->createObject("GameManager");
    auto source = [&](const char* clip, bool loop) {
      auto* s = tw->createObject(clip, g)->addComponent<AudioSource>();
      s->setClip(clip);
      s->setLoop(loop);
      return Ref<AudioSource>(s);
    };
    auto* m = g->addComponent<AudioMusicM>();
    m->bgm = {source("menu_music", true), source("play_music", true)};
    m->audios = {source("turn_whoosh", true), source("collision_thud", false), source("death_sting", false),
                 source("button_click", false)};
    return m;
  }

  fs::path dir;
  testing::TestWorld tw;
};

TEST_F(MusicTest, FirstStartTurnsBothOnAndStoresOnes) {
  AudioMusicM* m = make();
  tw.step();
  SettingsStore& prefs = SettingsStore::of(tw.world());
  EXPECT_TRUE(m->musicon);
  EXPECT_TRUE(m->audioon);
  // The fallback of -1 tells a stored 1 apart from a key that was never written.
  EXPECT_EQ(prefs.getInt("music", -1), 1);
  EXPECT_EQ(prefs.getInt("audio", -1), 1);
}

TEST_F(MusicTest, StoredValuesApplyAndOddValuesKeepTheSceneValue) {
  SettingsStore& prefs = SettingsStore::of(tw.world());
  // Both values are stored before the component first runs, because that is when it reads them.
  prefs.setInt("music", 0);
  prefs.setInt("audio", 7);
  AudioMusicM* m = make();
  m->audioon = false;  // the scene's value
  tw.step();
  EXPECT_FALSE(m->musicon);
  EXPECT_FALSE(m->audioon) << "7 is neither on nor off";
  EXPECT_EQ(prefs.getInt("audio", -1), 7) << "and it is not rewritten";
  EXPECT_EQ(m->bgm[0]->volume(), 0.f);
  EXPECT_EQ(m->audios[3]->volume(), 0.f);
}

TEST_F(MusicTest, TogglingMusicSilencesWithoutStoppingAndIsStored) {
  AudioMusicM* m = make();
  tw.step();
  m->playbgm1();
  tw.advance(1.0);
  m->turnonoffMusic();
  EXPECT_EQ(m->bgm[0]->volume(), 0.f);
  EXPECT_TRUE(m->bgm[0]->isPlaying());
  EXPECT_EQ(SettingsStore::of(tw.world()).getInt("music", -1), 0);
  // Muting only sets the volume to 0 while playback goes on, so the position noted here must not
  // go backwards when the music is switched on again.
  double pos = m->bgm[0]->playPosition();
  m->turnonoffMusic();
  EXPECT_EQ(m->bgm[0]->volume(), 1.f);
  EXPECT_GE(m->bgm[0]->playPosition(), pos) << "audible again from where it got to";
  m->playbgm2();
  EXPECT_FALSE(m->bgm[0]->isPlaying());
  EXPECT_TRUE(m->bgm[1]->isPlaying());
}

TEST_F(MusicTest, CollisionDoesNotRestartDeathAndRotateDo) {
  AudioMusicM* m = make();
  tw.step();
  m->swordCollision();
  tw.advance(0.1);
  double p = m->audios[1]->playPosition();
  ASSERT_GT(p, 0.0);
  m->swordCollision();
  EXPECT_GE(m->audios[1]->playPosition(), p) << "still playing: not restarted";
  m->dead();
  tw.advance(0.1);
  m->dead();
  // After 0.1 s of play a sting that was not restarted would stand near 0.1, so a position below
  // 0.05 shows that it began anew.
  EXPECT_LT(m->audios[2]->playPosition(), 0.05) << "the death sting starts again";
  m->playrotate();
  EXPECT_TRUE(m->audios[0]->isPlaying());
  m->stoprotate();
  EXPECT_FALSE(m->audios[0]->isPlaying());
}

TEST_F(MusicTest, StrikeThroughMarksFollowTheSwitchesWithinFourFrames) {
  AudioMusicM* m = make();
  GameObject* mark = tw->createObject("gang");
  auto* mb = tw->createObject("musicButton")->addComponent<musicbutton>();
  mb->amm = Ref<AudioMusicM>(m);
  mb->gang = Ref<GameObject>(mark);
  // The mark follows the switch by checking it every few frames, not at the moment of the change,
  // so the test allows a few steps. It is hidden while music is on and shown when it is off.
  tw.step(5);
  EXPECT_FALSE(mark->activeSelf());
  m->turnonoffMusic();
  tw.step(4);
  EXPECT_TRUE(mark->activeSelf());
}

}  // namespace
}  // namespace heft::game
