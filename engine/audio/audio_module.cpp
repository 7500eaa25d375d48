/*
 * Opens SDL_mixer, caches clips by name, advances the clocks of active sources and lends them
 * mixer channels. The device search only records its result; finishOpen then sets up the channel
 * tables on the main thread. Until that happens startChannel returns -1, while beginFrame still
 * moves every attached source along. owners_ and partial_ are indexed by mixer channel, and a
 * source's remembered channel number counts only while owners_ still points back to it.
 */
#include "engine/audio/audio_module.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_paths.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace heft {
namespace fs = std::filesystem;

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
}

namespace {

/// Length of a WAV file in seconds, read without a sound device; negative if it cannot be read.
double wavLength(const fs::path& file, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes)) {
    error = SDL_GetError();
    return -1;
  }
  SDL_FreeWAV(buffer);
  // One frame holds a sample for every channel: 16-bit stereo is 16 / 8 * 2 = 4 bytes, so 176400
  // bytes at 44100 Hz are 44100 frames, or 1 second.
  const int frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  if (frameBytes <= 0 || spec.freq <= 0) {
    error = "unsupported sample format";
    return -1;
  }
  return double(bytes / Uint32(frameBytes)) / spec.freq;
}

}  // namespace

AudioModule::AudioModule(const AudioSettings& settings) : settings_(settings) {
  if (!settings.output) {
    log::info("audio: output switched off; sounds are timed but silent");
    return;
  }
  if (settings.openInBackground) {
    opener_ = std::thread([this] { openDevice(); });
    return;
  }
  openDevice();
  finishOpen();
}

// May run on opener_, so it leaves logging, clips and channel tables to finishOpen.
void AudioModule::openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    deviceMessage_ = std::string("audio: no sound device (") + SDL_GetError() + "); sounds are timed but silent";
  } else if (Mix_OpenAudio(settings_.frequency, AUDIO_S16SYS, 2, settings_.bufferSamples) != 0) {
    deviceMessage_ = std::string("audio: the mixer did not open (") + Mix_GetError() + "); sounds are timed but silent";
    // sdlAudioInit_ stays false on this path, so the destructor would not undo the SDL init.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    deviceOpened_ = true;
  }
  // Stored last: a beginFrame that sees true also sees the result fields written above.
  searchDone_ = true;
}

void AudioModule::finishOpen() {
  // Joining first makes the plain fields written by the search readable here.
  if (opener_.joinable()) opener_.join();
  if (!deviceMessage_.empty()) log::info(deviceMessage_);
  deviceMessage_.clear();
  if (!deviceOpened_ || mixerOpen_) return;
  sdlAudioInit_ = true;
  mixerOpen_ = true;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&deviceFrequency_, &format, &channels);
  deviceFrameBytes_ = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
  // SDL_mixer returns the number of channels it really allocated, and the tables are sized by
  // that.
  const int n = Mix_AllocateChannels(std::max(1, settings_.channels));
  owners_.assign(size_t(n), nullptr);
  partial_.assign(size_t(n), nullptr);
  for (auto& [name, clip] : clips_)
    if (!clip->chunk_) clip->chunk_ = Mix_LoadWAV(clip->file().c_str());
}

void AudioModule::waitForDevice() {
  // Joinable only while a background search has not been collected, so further calls do nothing.
  if (opener_.joinable()) finishOpen();
}

AudioModule::~AudioModule() {
  // The search thread uses this object's members and must be joined before they go away.
  waitForDevice();
  if (mixerOpen_) {
    // Halting comes first because the chunks freed next may still be playing. Those chunks only
    // view samples that belong to the clips, so the clips go after them.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : partial_)
      if (c) Mix_FreeChunk(c);
  }
  clips_.clear();  // frees the chunks while the mixer is still open
  if (mixerOpen_) Mix_CloseAudio();
  if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioModule& AudioModule::of(World& world) {
  if (auto* m = world.module<AudioModule>()) return *m;
  return world.addModule<AudioModule>();
}

fs::path AudioModule::findClipFile(std::string_view name) {
  if (name.empty()) return {};
  fs::path file(name);
  if (!file.has_extension()) file += ".wav";
  // With an error code, a folder that cannot be read counts as not having the file instead of
  // throwing.
  std::error_code ec;
  for (const fs::path& dir : {assets::path("audio"), assets::generatedRoot() / "audio"}) {
    fs::path candidate = dir / file;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

std::shared_ptr<AudioClip> AudioModule::clip(std::string_view name) {
  std::string key(name);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;

  // Failures are not cached: each request searches the disk again, and missing_ only limits the
  // log to one line per name.
  auto reportMissing = [&](const std::string& why) {
    if (std::find(missing_.begin(), missing_.end(), key) == missing_.end()) {
      missing_.push_back(key);
      log::warning("audio: " + why);
    }
    return nullptr;
  };
  fs::path file = findClipFile(name);
  if (file.empty())
    return reportMissing("no clip '" + key + "' in " + assets::path("audio").string() + " or " +
                         (assets::generatedRoot() / "audio").string());
  std::string error;
  const double length = wavLength(file, error);
  if (length < 0) return reportMissing("cannot read clip " + file.string() + ": " + error);

  Mix_Chunk* chunk = nullptr;
  if (mixerOpen_) {
    chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) log::warning("audio: the mixer cannot load " + file.string() + " (" + Mix_GetError() + "); it stays silent");
  }
  auto clip = std::make_shared<AudioClip>(key, file, length, chunk);
  clips_.emplace(std::move(key), clip);
  return clip;
}

void AudioModule::beginFrame(World& world) {
  if (opener_.joinable() && searchDone_) finishOpen();
  const double dt = world.time().unscaledDeltaTime;
  // Backwards: a source that ends swaps the last one (already advanced) into its slot.
  for (size_t i = active_.size(); i-- > 0;) active_[i]->advance(dt);
}

void AudioModule::attach(AudioSource& source) {
  // Playing a source that is already active attaches it again; the index keeps it from being
  // listed twice.
  if (source.activeIndex_ >= 0) return;
  source.activeIndex_ = int(active_.size());
  active_.push_back(&source);
}

void AudioModule::detach(AudioSource& source) {
  // Ownership is cleared even for an inactive source, so no channel keeps a pointer to a destroyed
  // one.
  for (auto& owner : owners_)
    if (owner == &source) owner = nullptr;
  const int i = source.activeIndex_;
  if (i < 0) return;
  active_[size_t(i)] = active_.back();
  active_[size_t(i)]->activeIndex_ = i;
  active_.pop_back();
  // Must come last: when the source is itself the final entry, the swap above has just written its
  // index back.
  source.activeIndex_ = -1;
}

int AudioModule::startChannel(AudioSource& owner, const AudioClip& clip, double offsetSeconds, int loops) {
  if (!mixerOpen_ || !clip.chunk()) return -1;
  int channel = -1;
  for (size_t i = 0; i < owners_.size(); ++i)
    if (!Mix_Playing(int(i))) {  // paused channels count as playing
      channel = int(i);
      break;
    }
  if (channel < 0) return -1;  // every channel busy: this sound is not heard, but still timed

  // The chunk made for an earlier start past 0 on this channel is no longer playing anywhere.
  if (Mix_Chunk*& old = partial_[size_t(channel)]) {
    Mix_FreeChunk(old);
    old = nullptr;
  }
  Mix_Chunk* chunk = clip.chunk();
  // Whole frames are counted before multiplying, so the view starts on a frame boundary: 0.5 s at
  // 44100 Hz with 4-byte frames is 22050 * 4 = 88200 bytes.
  if (offsetSeconds > 0) {
    // No seeking in SDL_mixer: play a chunk that views the samples from the offset on.
    const Uint32 offset = Uint32(offsetSeconds * deviceFrequency_) * Uint32(deviceFrameBytes_);
    if (offset >= chunk->alen) return -1;
    chunk = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
    if (!chunk) return -1;
    partial_[size_t(channel)] = chunk;
    // Looping this chunk would repeat only the tail; AudioSource::advance restarts the whole clip
    // when its clock wraps.
    loops = 0;
  }
  owners_[size_t(channel)] = &owner;
  Mix_Volume(channel, 0);  // the caller sets the real volume before anything is heard
  if (Mix_PlayChannel(channel, chunk, loops) < 0) {
    owners_[size_t(channel)] = nullptr;
    return -1;
  }
  return channel;
}

AudioModule::MixerState AudioModule::mixerState(const AudioSource& source) const {
  MixerState m;
  if (!mixerOpen_ || !owns(source, source.channel_)) return m;
  m.paused = Mix_Paused(source.channel_) != 0;
  // Mix_Playing is also nonzero for a paused channel, so pausing is taken out here.
  m.playing = Mix_Playing(source.channel_) != 0 && !m.paused;
  m.volume = Mix_Volume(source.channel_, -1);
  return m;
}

bool AudioModule::owns(const AudioSource& owner, int channel) const {
  // The range test comes first because a source without a channel passes -1.
  return channel >= 0 && size_t(channel) < owners_.size() && owners_[size_t(channel)] == &owner;
}

void AudioModule::haltChannel(const AudioSource& owner, int channel) {
  if (!owns(owner, channel)) return;
  Mix_HaltChannel(channel);
  owners_[size_t(channel)] = nullptr;
}

void AudioModule::pauseChannel(const AudioSource& owner, int channel, bool paused) {
  if (!owns(owner, channel)) return;
  if (paused) Mix_Pause(channel);
  else Mix_Resume(channel);
}

void AudioModule::setChannelVolume(const AudioSource& owner, int channel, float volume) {
  if (!owns(owner, channel)) return;
  // Scales to the mixer's integer range: 0.5 * 128 gives 64.
  Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

}  // namespace heft
