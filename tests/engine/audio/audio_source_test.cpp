// Sound sources: timing on the engine clock with and without a sound device, the controls the game
// uses (play from start, stop, pause, resume, volume, loop, mute, play on awake, position), and the
// clips the build generates.

#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/assets/asset_paths.h"
#include "engine/assets/reflect.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/register.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/temp_dir.h"

namespace heft {
namespace {

namespace fs = std::filesystem;

/// Writes a 16-bit mono sine tone of the given length.
void writeTone(const fs::path& file, double seconds, int rate = 22050) {
  const uint32_t n = uint32_t(std::lround(seconds * rate));
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + n * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(uint32_t(rate));
  u32(uint32_t(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(n * 2);
  for (uint32_t i = 0; i < n; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 0.05))));
}

/// Runs each case twice: with the mixer open on the dummy device, and with no output at all.
class AudioSourceTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    registerAudioTypes();
    fs::create_directories(assets / "audio");
    writeTone(assets / "audio" / "one_second.wav", 1.0);
    writeTone(assets / "audio" / "short.wav", 0.25);
    assets::setRoot(assets.path());
    AudioSettings settings;
    settings.output = GetParam();
    audio = &world.addModule<AudioModule>(settings);
    ASSERT_EQ(audio->hasOutput(), GetParam()) << "SDL_AUDIODRIVER=dummy should open the mixer";
  }
  void TearDown() override { assets::setRoot(HEFT_TEST_SOURCE_ASSETS); }

  AudioSource* makeSource(const std::string& clip, const std::string& name = "speaker") {
    auto* s = world.createObject(name)->addComponent<AudioSource>();
    s->setClip(clip);
    return s;
  }
  /// Runs frames of `frame` seconds for about `seconds`.
  void run(double seconds, float frame = 0.05f) {
    for (int i = 0, n = int(std::lround(seconds / frame)); i < n; ++i) world.tick(frame);
  }

  test::TempDir assets;
  World world;
  AudioModule* audio = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Output, AudioSourceTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Mixer" : "Silent"; });

TEST_P(AudioSourceTest, ANonLoopingClipStopsAfterItsLength) {
  AudioSource* s = makeSource("one_second");
  ASSERT_NE(s->clip(), nullptr);
  EXPECT_NEAR(s->clipLength(), 1.0, 1e-4);
  s->play();
  EXPECT_TRUE(s->isPlaying());
  run(0.9);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->playPosition(), 0.9, 1e-3);
  run(0.15);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->playPosition(), 0);
  EXPECT_EQ(audio->activeSourceCount(), 0u);
}

// A switched-off sound group sets volume 0; its sources keep their timing and are heard from where
// they have got to when the volume comes back.
TEST_P(AudioSourceTest, VolumeZeroAndMuteKeepPlayingSilently) {
  AudioSource* quiet = makeSource("one_second", "quiet");
  AudioSource* muted = makeSource("one_second", "muted");
  quiet->setVolume(0);
  muted->setMute(true);
  quiet->play();
  muted->play();
  run(0.5);
  EXPECT_TRUE(quiet->isPlaying());
  EXPECT_TRUE(muted->isPlaying());
  quiet->setVolume(1);
  EXPECT_NEAR(quiet->playPosition(), 0.5, 1e-3);
  run(0.6);
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_FALSE(muted->isPlaying());
}

TEST_P(AudioSourceTest, ALoopingClipPlaysOnAndWrapsItsPosition) {
  AudioSource* s = makeSource("short");
  s->setLoop(true);
  s->play();
  run(1.1);  // more than four times the clip
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->playPosition(), std::fmod(1.1, 0.25), 1e-3);
  s->setLoop(false);  // the current pass is the last
  run(0.25);
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceTest, PlayRestartsFromTheBeginningAndStopRewinds) {
  AudioSource* s = makeSource("one_second");
  s->play();
  run(0.6);
  s->play();
  EXPECT_EQ(s->playPosition(), 0);
  run(0.6);
  EXPECT_TRUE(s->isPlaying()) << "the restart gave it a full second again";
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->playPosition(), 0);
  run(0.2);
  EXPECT_EQ(s->playPosition(), 0);
}

TEST_P(AudioSourceTest, PauseHoldsThePositionAndResumeGoesOn) {
  AudioSource* s = makeSource("one_second");
  s->play();
  run(0.4);
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  run(2.0);
  EXPECT_NEAR(s->playPosition(), 0.4, 1e-3);
  s->resume();
  EXPECT_TRUE(s->isPlaying());
  run(0.55);
  EXPECT_TRUE(s->isPlaying());
  run(0.1);
  EXPECT_FALSE(s->isPlaying());
  s->resume();  // nothing to resume once it has ended
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceTest, SettingThePositionMovesPlaybackAndIsClamped) {
  AudioSource* s = makeSource("one_second");
  s->play();
  s->setPlayPosition(0.8);
  run(0.15);
  EXPECT_TRUE(s->isPlaying());
  run(0.1);
  EXPECT_FALSE(s->isPlaying());
  s->setLoop(true);
  s->play();
  s->setPlayPosition(0.9);  // a loop that starts late runs into the whole clip again
  run(0.3);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->playPosition(), 0.2, 1e-3);
  s->setPlayPosition(5);
  EXPECT_NEAR(s->playPosition(), 1.0, 1e-9);
  s->stop();
  s->setPlayPosition(0.5);
  EXPECT_EQ(s->playPosition(), 0) << "a stopped source stays at the start";
}

// The death sting plays while the game is frozen: sounds run on real time.
TEST_P(AudioSourceTest, TimeScaleZeroDoesNotHoldSounds) {
  world.time().timeScale = 0;
  AudioSource* s = makeSource("short");
  s->play();
  run(0.3);
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsOnEnableAndDeactivationStops) {
  GameObject* g = world.createObject("music");
  g->setActive(false);
  auto* s = g->addComponent<AudioSource>();
  s->setClip("one_second");
  s->playOnAwake = true;
  EXPECT_FALSE(s->isPlaying());
  g->setActive(true);
  EXPECT_TRUE(s->isPlaying());
  run(0.3);
  g->setActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->activeSourceCount(), 0u);
  g->setActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->playPosition(), 0);
}

TEST_P(AudioSourceTest, DestroyingAPlayingSourceLeavesNothingBehind) {
  AudioSource* a = makeSource("one_second", "a");
  AudioSource* b = makeSource("one_second", "b");
  a->play();
  b->play();
  world.destroy(a->gameObject());
  run(0.1);
  EXPECT_EQ(audio->activeSourceCount(), 1u);
  EXPECT_TRUE(b->isPlaying());
}

TEST_P(AudioSourceTest, AMissingClipIsReportedOnceAndNeverPlays) {
  LogCapture log;
  AudioSource* s = makeSource("no_such_sound");
  AudioSource* t = makeSource("no_such_sound");
  s->play();
  t->play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.count("no clip 'no_such_sound'"), 1);
}

TEST_P(AudioSourceTest, ManySourcesAtOnceStayTimedWhenChannelsRunOut) {
  std::vector<AudioSource*> all;
  for (int i = 0; i < 40; ++i) {  // more than the mixer's 32 channels
    all.push_back(makeSource("short", "s" + std::to_string(i)));
    all.back()->play();
  }
  run(0.2);
  for (AudioSource* s : all) EXPECT_TRUE(s->isPlaying());
  run(0.1);
  for (AudioSource* s : all) EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceTest, SceneFieldsAndMethodsAreRegistered) {
  const TypeInfo* t = TypeRegistry::instance().find("AudioSource");
  ASSERT_NE(t, nullptr);
  for (const char* f : {"clip", "volume", "loop", "mute", "playOnAwake"}) EXPECT_NE(t->findField(f), nullptr) << f;
  GameObject* g = world.createObject("wired");
  auto* s = static_cast<AudioSource*>(g->addComponent(*t));
  s->setClip("short");
  t->findMethod("play")->call(*s, {});
  EXPECT_TRUE(s->isPlaying());
  t->findMethod("pause")->call(*s, {});
  EXPECT_TRUE(s->isPaused());
  t->findMethod("resume")->call(*s, {});
  t->findMethod("stop")->call(*s, {});
  EXPECT_FALSE(s->isPlaying());
}

// What the game asks of a source reaches the mixer's channel (with the dummy device).
TEST(AudioMixer, ControlsReachTheMixerChannel) {
  test::TempDir assets;
  std::filesystem::create_directories(assets / "audio");
  writeTone(assets / "audio" / "long.wav", 30.0);
  assets::setRoot(assets.path());
  World world;
  AudioModule& audio = world.addModule<AudioModule>();
  ASSERT_TRUE(audio.hasOutput());
  auto* s = world.createObject("speaker")->addComponent<AudioSource>();
  s->setClip("long");
  EXPECT_EQ(audio.mixerState(*s).volume, -1) << "no channel before play";
  s->play();
  auto m = audio.mixerState(*s);
  EXPECT_TRUE(m.playing);
  EXPECT_EQ(m.volume, 128);
  s->setVolume(0);
  EXPECT_EQ(audio.mixerState(*s).volume, 0);
  EXPECT_TRUE(audio.mixerState(*s).playing) << "silent, not stopped";
  s->setVolume(0.5f);
  EXPECT_EQ(audio.mixerState(*s).volume, 64);
  s->setMute(true);
  EXPECT_EQ(audio.mixerState(*s).volume, 0);
  s->setMute(false);
  EXPECT_EQ(audio.mixerState(*s).volume, 64);
  s->pause();
  EXPECT_TRUE(audio.mixerState(*s).paused);
  s->resume();
  EXPECT_FALSE(audio.mixerState(*s).paused);
  EXPECT_TRUE(audio.mixerState(*s).playing);
  s->setPlayPosition(10);  // a restart from the middle keeps the volume
  EXPECT_TRUE(audio.mixerState(*s).playing);
  EXPECT_EQ(audio.mixerState(*s).volume, 64);
  auto* other = world.createObject("other")->addComponent<AudioSource>();
  other->setClip("long");
  other->play();
  s->stop();
  EXPECT_FALSE(audio.mixerState(*s).playing);
  EXPECT_TRUE(audio.mixerState(*other).playing) << "stopping one source leaves the other's channel alone";
  assets::setRoot(HEFT_TEST_SOURCE_ASSETS);
}

// Opened on a thread (the game's start-up): the clock runs from the first frame; once the device
// is found, clips loaded before have their samples and the next play is heard.
TEST(AudioMixer, DeviceOpenedInTheBackgroundServesClipsLoadedBefore) {
  test::TempDir assets;
  std::filesystem::create_directories(assets / "audio");
  writeTone(assets / "audio" / "long.wav", 30.0);
  assets::setRoot(assets.path());
  World world;
  AudioSettings settings;
  settings.openInBackground = true;
  AudioModule& audio = world.addModule<AudioModule>(settings);
  auto* s = world.createObject("speaker")->addComponent<AudioSource>();
  s->setClip("long");
  s->play();
  world.tick(0.5f);
  EXPECT_TRUE(s->isPlaying()) << "timed whether or not the device is open yet";
  audio.waitForDevice();
  ASSERT_TRUE(audio.hasOutput()) << "SDL_AUDIODRIVER=dummy should open the mixer";
  ASSERT_NE(s->clip(), nullptr);
  EXPECT_NE(s->clip()->chunk(), nullptr) << "the clip loaded before the device opened got its samples";
  s->play();
  EXPECT_TRUE(audio.mixerState(*s).playing);
  assets::setRoot(HEFT_TEST_SOURCE_ASSETS);
}

// A copy of a source (instantiate) carries every registered setting.
TEST_P(AudioSourceTest, CopiesCarryTheRegisteredSettings) {
  const TypeInfo* t = TypeRegistry::instance().find("AudioSource");
  ASSERT_NE(t, nullptr);
  AudioSource* a = makeSource("short", "original");
  a->setVolume(0.25f);
  a->setLoop(true);
  a->setMute(true);
  a->playOnAwake = true;
  GameObject* g = world.createObject("copy");
  g->setActive(false);  // like a copy under construction: not awake yet
  auto* b = static_cast<AudioSource*>(g->addComponent(*t));
  CloneMap map;
  for (const FieldInfo& f : t->fields) f.copy(*a, *b, map);
  EXPECT_EQ(b->clipName(), "short");
  EXPECT_EQ(b->volume(), 0.25f);
  EXPECT_TRUE(b->loop());
  EXPECT_TRUE(b->mute());
  EXPECT_TRUE(b->playOnAwake);
  g->setActive(true);  // awakes, resolves its clip and plays on enable
  EXPECT_TRUE(b->isPlaying());
  EXPECT_NEAR(b->clipLength(), 0.25, 1e-4);
}

// The sounds the build generates: present under the names the game uses, of sensible length and
// level, and the loops join without a jump at the seam.
TEST(GeneratedSounds, EverySoundIsThereAndTheLoopsAreSeamless) {
  struct Expect {
    const char* name;
    double minSeconds, maxSeconds;
    bool loop;
  } sounds[] = {
      {"menu_music", 10, 45, true},   {"play_music", 8, 35, true},    {"turn_whoosh", 0.5, 4, true},
      {"collision_thud", 0.1, 0.8, false}, {"death_sting", 0.5, 2.5, false}, {"button_click", 0.02, 0.2, false},
      {"coin_chime", 0.2, 1.2, false},
  };
  for (const Expect& e : sounds) {
    SCOPED_TRACE(e.name);
    fs::path file = assets::generatedRoot() / "audio" / (std::string(e.name) + ".wav");
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 44u);
    ASSERT_EQ(bytes.substr(0, 4), "RIFF");
    const size_t n = (bytes.size() - 44) / 2;
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) {
      int16_t v;
      std::memcpy(&v, bytes.data() + 44 + 2 * i, 2);
      s[i] = v / 32768.f;
    }
    const double seconds = double(n) / 44100;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
    float peak = 0, maxStep = 0;
    for (size_t i = 0; i < n; ++i) {
      peak = std::max(peak, std::fabs(s[i]));
      if (i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
    }
    EXPECT_GT(peak, 0.2f) << "audible";
    EXPECT_LT(peak, 0.95f) << "never clipped";
    if (e.loop) {
      // The jump from the last sample back to the first is no bigger than steps inside the sound.
      EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);
    } else {
      EXPECT_LT(std::fabs(s.front()), 0.01f) << "starts without a click";
      EXPECT_LT(std::fabs(s.back()), 0.01f) << "ends without a click";
    }
  }
}

TEST(GeneratedSounds, ClipsAreFoundByNameInTheGeneratedFolder) {
  World world;
  AudioSettings silent;
  silent.output = false;
  auto& audio = world.addModule<AudioModule>(silent);
  auto clip = audio.clip("menu_music");
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(clip->length(), 10);
  EXPECT_EQ(audio.clip("menu_music.wav")->file(), clip->file());
}

}  // namespace
}  // namespace heft
