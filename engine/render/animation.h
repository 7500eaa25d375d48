#pragma once
// Keyframe animation: clips that move, turn, scale and tint objects, and an Animator that plays
// them as named states.
//
// A clip (assets/animations/NAME.json, or inline in an Animator's states):
//   {"length": 2, "loop": true, "tracks": [
//     {"path": "", "property": "rotation", "keys": [[0, [0, 0, 0]], [2, [0, 360, 0]]]},
//     {"path": "lid", "property": "color", "keys": [[0, "#FFFFFF"], [1, "#FF0000"]]}]}
// Properties: position, rotation (Euler degrees, per component, so 0 -> 360 spins), scale (local)
// and color (the target's MeshRenderer or SpriteRenderer). "path" is a child path from the
// Animator's object ("" = the object itself). Values between keys are linear.
//
// An Animator: {"states": [{"name": "gift", "clip": "gift_bounce"}, {"name": "stop", "clip": {...},
// "next": "gift"}], "defaultState": "stop", "speed": 1}. A state that does not loop goes on to
// `next` when it ends (or holds its last pose).

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft {

class MeshRenderer;
class SpriteRenderer;
class Transform;

enum class AnimatedProperty : int { Position = 0, Rotation = 1, Scale = 2, Color = 3 };

struct Keyframe {
  float time = 0;
  Vec4 value{0};
};

struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<Keyframe> keys;  // sorted by time
  /// The value at time t (held before the first and after the last key).
  Vec4 sample(float t) const;
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  /// Reads a clip from its JSON; false with `error` set.
  static bool fromJson(const nlohmann::json& j, AnimationClip& out, std::string& error);
};

/// One named state of an Animator.
struct AnimatorState {
  std::string name;
  std::string clipName;                 // library clip name, or "" when inline
  std::shared_ptr<AnimationClip> clip;  // resolved clip
  std::string next;                     // state to go on to when a non-looping clip ends
};

template <>
struct FieldCodec<AnimatorState> {
  static std::string load(AnimatorState& out, const Json& v, FieldLoadContext&);
  static void copy(const AnimatorState& a, AnimatorState& b, const CloneMap&) { b = a; }
};

/// Clips of assets/animations/, loaded by name on first use.
class AnimationLibrary {
 public:
  /// The clip of that name, or nullptr (logged) if its file is missing or malformed.
  std::shared_ptr<AnimationClip> get(const std::string& name);
  /// Registers a clip built by code under its name.
  void add(std::shared_ptr<AnimationClip> clip);

 private:
  std::vector<std::shared_ptr<AnimationClip>> clips_;
};

class Animator : public Behaviour {
 public:
  std::vector<AnimatorState> states;
  /// State entered when the animator is first enabled ("" = none).
  std::string defaultState;
  /// Playback speed (1 = as authored).
  float speed = 1;
  /// Runs on real time, so it plays while the game is paused.
  bool unscaledTime = false;

  /// Enters the named state from its start; logs and does nothing if there is no such state.
  void play(const std::string& state);
  /// Stops playing (the pose stays).
  void stopPlaying() { current_ = -1; }
  /// Adds a state playing a clip built by code.
  void addState(const std::string& name, std::shared_ptr<AnimationClip> clip, const std::string& next = "");
  /// Name of the state playing ("" if none) and seconds into it.
  const std::string& currentState() const;
  float stateTime() const { return time_; }
  /// True while a state plays (false once a non-looping state without `next` has ended).
  bool isPlaying() const { return current_ >= 0 && !finished_; }

  void awake() override;
  void start() override;
  void update() override;

 private:
  struct Binding {
    const AnimationTrack* track = nullptr;
    Ref<Transform> transform;
    Ref<MeshRenderer> mesh;
    Ref<SpriteRenderer> sprite;
  };
  void resolveClips();
  void bind();
  void apply(float t);
  int current_ = -1;
  float time_ = 0;
  std::vector<Binding> bindings_;
  bool finished_ = false;
};

}  // namespace heft
