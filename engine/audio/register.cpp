/*
 * Describes AudioSource under its type name, so its settings and playback calls can be reached by
 * name.
 */
#include "engine/audio/register.h"

#include "engine/assets/reflect.h"
#include "engine/audio/audio_source.h"

namespace heft {

void registerAudioTypes() {
  // The cast picks the setClip overload that takes a name. Properties go through setters, which
  // clamp or update a running channel; playOnAwake is plain data.
  TypeBuilder<AudioSource>("AudioSource")
      .property<std::string>("clip", &AudioSource::clipName,
                             static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::setClip))
      .property<float>("volume", &AudioSource::volume, &AudioSource::setVolume)
      .property<bool>("loop", &AudioSource::loop, &AudioSource::setLoop)
      .property<bool>("mute", &AudioSource::mute, &AudioSource::setMute)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop)
      .method("pause", &AudioSource::pause)
      .method("resume", &AudioSource::resume);
}

}  // namespace heft
