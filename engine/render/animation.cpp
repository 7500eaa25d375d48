/*
 * Plays keyframe tracks on transforms and renderer colours. Clips are parsed from JSON, either
 * inline in a state or through a library that caches them by name. Playing a state binds the
 * clip's tracks to their target objects once; update() then advances the time, samples the tracks
 * and writes the values. Bindings point into the clip's track list, so that list must not change
 * while the state plays.
 */
#include "engine/render/animation.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/assets/asset_paths.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/sprite_renderer.h"

namespace heft {

namespace {
// A single number fills all four components, so 0.5 as a colour also gives alpha 0.5. Arrays start
// from (0, 0, 0, 1), so a three-part colour is opaque and [2, 3] becomes (2, 3, 0, 1).
bool readValue(const nlohmann::json& v, Vec4& out) {
  if (v.is_number()) {
    if (!detail::fitsFloat<float>(v.get<double>())) return false;
    out = Vec4(v.get<float>());
    return true;
  }
  if (v.is_string()) {
    Color c;
    if (!colorFromHex(v.get<std::string>().c_str(), c)) return false;
    out = c.vec();
    return true;
  }
  if (v.is_array() && !v.empty() && v.size() <= 4) {
    out = Vec4(0, 0, 0, 1);
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number() || !detail::fitsFloat<float>(v[i].get<double>())) return false;
      out[int(i)] = v[i].get<float>();
    }
    return true;
  }
  return false;
}
}  // namespace

// Needs keys sorted by time. Outside their range the nearest end value is held. Between keys the
// blend is linear: with value 0 at time 0 and 10 at time 2, time 0.5 gives a weight of 0.25 and
// the result 2.5.
Vec4 AnimationTrack::sample(float t) const {
  if (keys.empty()) return Vec4(0);
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t < keys[i].time) {
      const Keyframe &a = keys[i - 1], &b = keys[i];
      const float span = b.time - a.time;
      return span > 0 ? glm::mix(a.value, b.value, (t - a.time) / span) : b.value;
    }
  return keys.back().value;
}

// Writes into out as it goes and appends tracks, so pass a fresh clip and discard it when this
// returns false.
bool AnimationClip::fromJson(const nlohmann::json& j, AnimationClip& out, std::string& error) {
  if (!j.is_object()) {
    error = "a clip must be an object";
    return false;
  }
  if (j.contains("name") && j["name"].is_string()) out.name = j["name"].get<std::string>();
  if (j.contains("loop")) {
    // The comma expression stores the message and then returns false; the checks below use the
    // same form.
    if (!j["loop"].is_boolean()) return error = "'loop' must be true or false", false;
    out.loop = j["loop"].get<bool>();
  }
  if (!j.contains("tracks") || !j["tracks"].is_array()) return error = "a clip needs a 'tracks' array", false;
  float last = 0;
  for (size_t ti = 0; ti < j["tracks"].size(); ++ti) {
    const auto& tj = j["tracks"][ti];
    const std::string where = "track " + std::to_string(ti) + ": ";
    AnimationTrack track;
    if (!tj.is_object()) return error = where + "must be an object", false;
    if (tj.contains("path")) {
      if (!tj["path"].is_string()) return error = where + "'path' must be a string", false;
      track.path = tj["path"].get<std::string>();
    }
    const std::string prop = tj.value("property", std::string());
    if (prop == "position") track.property = AnimatedProperty::Position;
    else if (prop == "rotation") track.property = AnimatedProperty::Rotation;
    else if (prop == "scale") track.property = AnimatedProperty::Scale;
    else if (prop == "color") track.property = AnimatedProperty::Color;
    else return error = where + "unknown property '" + prop + "' (position, rotation, scale, color)", false;
    if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
      return error = where + "needs a non-empty 'keys' array of [time, value]", false;
    for (const auto& k : tj["keys"]) {
      Keyframe key;
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !detail::fitsFloat<float>(k[0].get<double>()) ||
          !readValue(k[1], key.value))
        return error = where + "bad key " + k.dump() + " (want [time, value])", false;
      key.time = k[0].get<float>();
      track.keys.push_back(key);
    }
    // sample() depends on this order. The sort is stable so that two keys at the same time keep
    // their file order, which makes a step from the first value to the second.
    std::stable_sort(track.keys.begin(), track.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    last = std::max(last, track.keys.back().time);
    out.tracks.push_back(std::move(track));
  }
  out.length = last;
  // An explicit length overrides the last key's time. With the last key at 1.5 and a length of 2,
  // the final pose holds for half a second; a shorter length cuts off later keys.
  if (j.contains("length")) {
    if (!j["length"].is_number() || !detail::fitsFloat<float>(j["length"].get<double>()))
      return error = "'length' must be a number of seconds", false;
    out.length = j["length"].get<float>();
  }
  // A lone key at time 0 gives length 0, and fmod by zero in update() would yield NaN, so the
  // length is kept positive.
  if (out.length <= 0) out.length = 1e-3f;
  return true;
}

std::string FieldCodec<AnimatorState>::load(AnimatorState& out, const Json& v, FieldLoadContext&) {
  if (!v.is_object() || !v.contains("name") || !v["name"].is_string())
    return "a state needs a \"name\" and a \"clip\" (a clip name or an inline clip)";
  // Resetting first keeps a clip or next state from an earlier load from surviving. An empty
  // return string means success.
  out = {};
  out.name = v["name"].get<std::string>();
  if (v.contains("next")) {
    if (!v["next"].is_string()) return "state '" + out.name + "': \"next\" must be a state name";
    out.next = v["next"].get<std::string>();
  }
  if (!v.contains("clip")) return "state '" + out.name + "' has no \"clip\"";
  const auto& c = v["clip"];
  if (c.is_string()) {
    out.clipName = c.get<std::string>();  // resolved from the library when the animator wakes
    return {};
  }
  auto clip = std::make_shared<AnimationClip>();
  std::string err;
  if (!AnimationClip::fromJson(c, *clip, err)) return "state '" + out.name + "': " + err;
  if (clip->name.empty()) clip->name = out.name;
  out.clip = std::move(clip);
  return {};
}

// Only successful loads are cached; a failed name reads the file and logs again on the next
// request.
std::shared_ptr<AnimationClip> AnimationLibrary::get(const std::string& name) {
  for (const auto& c : clips_)
    if (c->name == name) return c;
  const auto file = assets::path("animations/" + name + ".json");
  std::ifstream in(file);
  if (!in) {
    log::error("animation '" + name + "': cannot read " + file.string());
    return nullptr;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  auto clip = std::make_shared<AnimationClip>();
  std::string err;
  if (j.is_discarded()) err = "malformed JSON";
  else AnimationClip::fromJson(j, *clip, err);
  if (!err.empty()) {
    log::error("animation '" + name + "': " + file.string() + ": " + err);
    return nullptr;
  }
  // The requested name replaces any name in the file, because the search above compares names;
  // otherwise a differing one would be loaded again each time.
  clip->name = name;
  clips_.push_back(clip);
  return clip;
}

void AnimationLibrary::add(std::shared_ptr<AnimationClip> clip) {
  if (!clip) return;
  // Replaces a clip of the same name for later lookups. States that already hold the old clip keep
  // it through their shared pointer.
  std::erase_if(clips_, [&](const auto& c) { return c->name == clip->name; });
  clips_.push_back(std::move(clip));
}

// --- Animator -----------------------------------------------------------------------------------

void Animator::resolveClips() {
  for (AnimatorState& s : states)
    if (!s.clip && !s.clipName.empty()) s.clip = RenderModule::of(world()).animations().get(s.clipName);
}

void Animator::awake() { resolveClips(); }

void Animator::start() {
  // A state already started by a play() call before this point is left running.
  if (current_ < 0 && !defaultState.empty()) play(defaultState);
}

void Animator::addState(const std::string& name, std::shared_ptr<AnimationClip> clip, const std::string& next) {
  AnimatorState s;
  s.name = name;
  s.clip = std::move(clip);
  s.next = next;
  states.push_back(std::move(s));
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return current_ >= 0 && size_t(current_) < states.size() ? states[size_t(current_)].name : none;
}

// Restarts the state from time 0 even if it is already current. With duplicate names the first
// match is used, and an unknown name leaves the current state playing.
void Animator::play(const std::string& state) {
  // Picks up states added or given a clip name since awake().
  resolveClips();
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) {
      current_ = int(i);
      time_ = 0;
      finished_ = false;
      bind();
      // Shows the first pose at once instead of waiting for the next update().
      apply(0);
      return;
    }
  log::error("Animator on '" + gameObject()->path() + "': no state '" + state + "'");
}

// Needs a valid current_. Targets are looked up here only, so a child added or renamed later is
// not noticed until the next play(). A missing child drops just its own track.
void Animator::bind() {
  bindings_.clear();
  const AnimationClip* clip = states[size_t(current_)].clip.get();
  if (!clip) return;
  for (const AnimationTrack& t : clip->tracks) {
    Transform* target = t.path.empty() ? transform() : transform()->find(t.path);
    if (!target) {
      log::warning("Animator on '" + gameObject()->path() + "': no child '" + t.path + "' for state '" +
                   states[size_t(current_)].name + "'");
      continue;
    }
    Binding b;
    b.track = &t;
    b.transform = Ref<Transform>(target);
    b.mesh = Ref<MeshRenderer>(target->gameObject()->getComponent<MeshRenderer>());
    b.sprite = Ref<SpriteRenderer>(target->gameObject()->getComponent<SpriteRenderer>());
    bindings_.push_back(std::move(b));
  }
}

void Animator::apply(float t) {
  for (const Binding& b : bindings_) {
    Transform* tr = b.transform.get();
    if (!tr) continue;
    const Vec4 v = b.track->sample(t);
    switch (b.track->property) {
      case AnimatedProperty::Position: tr->setLocalPosition(Vec3(v)); break;
      // Angles are blended as plain numbers: halfway between keys 350 and 10 the value is 180.
      case AnimatedProperty::Rotation: tr->setLocalEulerAngles(Vec3(v)); break;
      case AnimatedProperty::Scale: tr->setLocalScale(Vec3(v)); break;
      case AnimatedProperty::Color:
        // When an object has both renderers, only the mesh is coloured; with neither, the track
        // has no effect.
        if (MeshRenderer* m = b.mesh.get()) m->setColor(Color(v.x, v.y, v.z, v.w));
        else if (SpriteRenderer* s = b.sprite.get()) s->color = Color(v.x, v.y, v.z, v.w);
        break;
    }
  }
}

void Animator::update() {
  if (current_ < 0 || finished_) return;
  const AnimatorState& s = states[size_t(current_)];
  if (!s.clip) return;
  time_ += (unscaledTime ? time().unscaledDeltaTime : time().deltaTime) * speed;
  const float len = s.clip->length;
  if (s.clip->loop) {
    // Time keeps growing and is wrapped only for sampling: at time 5 a clip of length 2 shows its
    // pose at 1. The clamp holds the start pose when a negative speed takes time below zero.
    apply(std::fmod(std::max(0.f, time_), len));
    return;
  }
  if (time_ < len) {
    apply(time_);
    return;
  }
  // The end pose is written exactly, even if the frame overshot it. The overshoot is not carried
  // over: a clip of length 1 that ends at 1.03 starts the next state at 0.
  apply(len);
  if (!s.next.empty()) play(s.next);
  else finished_ = true;  // holds the last pose
}

}  // namespace heft
