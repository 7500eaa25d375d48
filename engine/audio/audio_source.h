#pragma once
// AudioSource: plays one clip. play() starts it from the beginning; stop() ends it and rewinds;
// pause()/resume() hold and continue it. Volume and mute change only what is heard, never the
// timing: a source at volume 0 keeps playing silently and is heard from where it has got to when
// the volume comes back. Deactivating or disabling the source stops it; with playOnAwake it starts
// each time it is enabled.

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace heft {

class AudioClip;
class AudioModule;

class AudioSource : public Behaviour {
 public:
  ~AudioSource() override;

  // --- the clip --------------------------------------------------------------------------------
  /// Sets the clip by name (resolved now if the object is live, else when it awakes).
  void setClip(const std::string& name);
  /// Sets a clip already loaded.
  void setClip(std::shared_ptr<AudioClip> clip);
  /// The clip's name ("" if none).
  const std::string& clipName() const { return clipName_; }
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  /// Length of the clip in seconds (0 without one).
  double clipLength() const;

  // --- playback --------------------------------------------------------------------------------
  /// Starts the clip from its beginning (restarting it if it is playing or paused).
  void play();
  /// Ends playback and rewinds to the start.
  void stop();
  /// Holds playback where it is (no effect unless playing).
  void pause();
  /// Continues a paused playback from where it was held.
  void resume();
  /// True from play() until the clip has ended, been stopped or paused; volume does not matter.
  bool isPlaying() const { return state_ == State::Playing; }
  /// True while paused.
  bool isPaused() const { return state_ == State::Paused; }
  /// Seconds into the clip (0 when stopped).
  double playPosition() const { return position_; }
  /// Moves the position of a playing or paused clip (clamped to its length); it goes on from
  /// there. No effect while stopped: play() always starts from the beginning.
  void setPlayPosition(double seconds);

  // --- settings (scene fields) -----------------------------------------------------------------
  float volume() const { return volume_; }
  /// 0..1 (clamped).
  void setVolume(float v);
  bool loop() const { return loop_; }
  void setLoop(bool on);
  bool mute() const { return mute_; }
  void setMute(bool on);
  /// Starts playing whenever the source is enabled (scene field).
  bool playOnAwake = false;

  // --- engine callbacks ----------------------------------------------------------------------
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AudioModule;
  /// Called by the module each frame while playing or paused: advances the clock by `seconds`.
  void advance(double seconds);
  enum class State { Stopped, Playing, Paused };
  AudioModule& audio();
  void startOutput();
  void stopOutput();
  void applyVolume();
  void finish();

  std::string clipName_;
  std::shared_ptr<AudioClip> clip_;
  AudioModule* module_ = nullptr;
  State state_ = State::Stopped;
  double position_ = 0;
  float volume_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  int channel_ = -1;
  bool partialOutput_ = false;  // the channel plays a start-past-0 segment, to be followed by the loop
  int activeIndex_ = -1;        // slot in the module's list of playing sources
};

}  // namespace heft
