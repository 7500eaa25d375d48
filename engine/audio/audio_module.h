#pragma once
// AudioModule: the mixer, the clip cache and the clock of every playing source.
//
// Playback is timed on the engine clock (unscaled frame time), whatever the device does: a source
// is playing from play() until its clip's length has passed (or forever while looping), so
// isPlaying tells the same truth with a sound card, with SDL_AUDIODRIVER=dummy and with no audio at
// all. Time scale does not slow sounds (a death sting plays while the game is frozen). The mixer,
// when it opened, only makes the sound heard.
//
// Clips are found by name: assets/audio/<name>.wav first, then the build's generated/audio/.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/module.h"

namespace heft {

class AudioSource;
class World;

/// How the mixer is opened.
struct AudioSettings {
  /// Try to open a sound device; false keeps the game silent (clips still timed).
  bool output = true;
  int frequency = 44100;
  /// Samples per device buffer: lower is less latency, more wake-ups.
  int bufferSamples = 1024;
  /// Mixer channels: the most sounds heard at once.
  int channels = 32;
  /// Looks for the sound device on a thread (it can take a tenth of a second where there is no
  /// sound card), so the first frame does not wait: sounds are heard from the frame after it
  /// opened; clips are timed from the start either way.
  bool openInBackground = false;
};

class AudioModule : public Module {
 public:
  explicit AudioModule(const AudioSettings& settings = {});
  ~AudioModule() override;
  /// The world's audio, added with default settings on first use.
  static AudioModule& of(World& world);

  /// True when a sound device is open and sounds are heard.
  bool hasOutput() const { return mixerOpen_; }

  /// The clip with the name (with or without ".wav"), loaded on first request and kept; nullptr
  /// (and one log line per name) if there is no such clip. Not for per-frame use.
  std::shared_ptr<AudioClip> clip(std::string_view name);
  /// Where a clip of that name would be loaded from ("" if none exists).
  static std::filesystem::path findClipFile(std::string_view name);

  /// Sources playing or paused now (for tests and diagnostics).
  size_t activeSourceCount() const { return active_.size(); }

  /// What the mixer does for a source: whether its channel plays or is paused, and its volume
  /// (0..128; -1 when the source has no channel). For tests and diagnostics.
  struct MixerState {
    bool playing = false;
    bool paused = false;
    int volume = -1;
  };
  MixerState mixerState(const AudioSource& source) const;

  void beginFrame(World& world) override;
  /// Waits for a device search on its thread to end (tests; the first frames need not).
  void waitForDevice();

  // --- used by AudioSource -------------------------------------------------------------------
  void attach(AudioSource& source);
  void detach(AudioSource& source);
  /// Plays the clip's samples from `offsetSeconds` on a free channel; -1 if none was free or the
  /// mixer is closed. `loops` as Mix_PlayChannel (-1 forever).
  int startChannel(AudioSource& owner, const AudioClip& clip, double offsetSeconds, int loops);
  /// True if the channel is still the one the source started (another may have taken it since).
  bool owns(const AudioSource& owner, int channel) const;
  /// Halts the channel if the source still owns it.
  void haltChannel(const AudioSource& owner, int channel);
  void pauseChannel(const AudioSource& owner, int channel, bool paused);
  /// Volume 0..1.
  void setChannelVolume(const AudioSource& owner, int channel, float volume);

 private:
  // The device search; runs on opener_ when openInBackground, else in the constructor.
  void openDevice();
  // On the main thread once the search ended: channels, and samples for clips loaded before.
  void finishOpen();
  AudioSettings settings_;
  std::thread opener_;
  std::atomic<bool> searchDone_{false};
  bool deviceOpened_ = false;  // written by the search before searchDone_
  std::string deviceMessage_;  // what the search found, logged on the main thread
  bool mixerOpen_ = false;
  bool sdlAudioInit_ = false;
  int deviceFrequency_ = 0;
  int deviceFrameBytes_ = 0;  // bytes per sample frame in the device format
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
  std::vector<std::string> missing_;        // names already reported missing
  std::vector<AudioSource*> active_;        // playing or paused, in attach order
  std::vector<const AudioSource*> owners_;  // owner of each mixer channel
  std::vector<Mix_Chunk*> partial_;         // per channel: a chunk made for a start past 0, freed on reuse
};

}  // namespace heft
