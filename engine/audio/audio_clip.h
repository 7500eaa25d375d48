#pragma once
// AudioClip: one sound loaded by name. Its length is known even when there is no sound device, so
// sources can time their playback on the engine clock either way.

#include <filesystem>
#include <string>

struct Mix_Chunk;

namespace heft {

class AudioClip {
 public:
  AudioClip(std::string name, std::filesystem::path file, double lengthSeconds, Mix_Chunk* chunk)
      : name_(std::move(name)), file_(std::move(file)), length_(lengthSeconds), chunk_(chunk) {}
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// The name it was loaded by ("menu_music").
  const std::string& name() const { return name_; }
  /// The file it came from.
  const std::filesystem::path& file() const { return file_; }
  /// Length in seconds.
  double length() const { return length_; }
  /// The mixer's copy of the samples (nullptr when the mixer is not open).
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  friend class AudioModule;  // gives clips loaded before the device opened their samples
  std::string name_;
  std::filesystem::path file_;
  double length_;
  Mix_Chunk* chunk_;
};

}  // namespace heft
