/*
 * Builds the ready-made tweens for transforms and for custom values. Each function fills a track
 * with the end value and two functions, then startOn ties it to its target and queues it in that
 * target's world. Start values are read in begin, when the delay is over, so changes made to the
 * target while it waits are respected. The begin and apply lambdas capture nothing, since they
 * must convert to plain function pointers; whatever they need travels in the track.
 */
#include "engine/tween/tweens.h"

#include "engine/core/game_object.h"

namespace heft::tween {

namespace {

// The cast is unchecked. It holds because the tracks that use it are started on a Transform, which
// startOn stores as the target.
Transform& asTransform(Object& o) { return static_cast<Transform&>(o); }

// Storing the handle is what lets the module notice that the target is gone and drop the tween.
TweenHandle startOn(Component& target, TweenTrack track, float duration) {
  track.target = target.handle();
  return TweenModule::of(target.world()).start(std::move(track), duration);
}

}  // namespace

TweenHandle move(Transform& t, const Vec3& to, float duration) {
  TweenTrack k;
  k.to = Vec4(to, 0);
  k.begin = [](TweenTrack& k, Object& o) { k.from = Vec4(asTransform(o).position(), 0); };
  k.apply = [](TweenTrack& k, Object& o, float f) { asTransform(o).setPosition(Vec3(k.mix(f))); };
  return startOn(t, std::move(k), duration);
}

TweenHandle moveAxis(Transform& t, int axis, float to, float duration) {
  TweenTrack k;
  // The axis indexes a Vec3 later, so it is forced into 0..2; an axis of 5 becomes 2.
  k.axis = glm::clamp(axis, 0, 2);
  k.to.x = to;
  k.begin = [](TweenTrack& k, Object& o) { k.from.x = asTransform(o).position()[k.axis]; };
  k.apply = [](TweenTrack& k, Object& o, float f) {
    // Reads the position afresh each step and replaces one component, so tweens on different axes
    // can run together and other code can still move the remaining two.
    Vec3 p = asTransform(o).position();
    p[k.axis] = k.mix(f).x;
    asTransform(o).setPosition(p);
  };
  return startOn(t, std::move(k), duration);
}

TweenHandle moveLocal(Transform& t, const Vec3& to, float duration) {
  TweenTrack k;
  k.to = Vec4(to, 0);
  k.begin = [](TweenTrack& k, Object& o) { k.from = Vec4(asTransform(o).localPosition(), 0); };
  k.apply = [](TweenTrack& k, Object& o, float f) { asTransform(o).setLocalPosition(Vec3(k.mix(f))); };
  return startOn(t, std::move(k), duration);
}

TweenHandle moveLocalAxis(Transform& t, int axis, float to, float duration) {
  TweenTrack k;
  // Clamped for the same reason as in moveAxis: it is used as a component index.
  k.axis = glm::clamp(axis, 0, 2);
  k.to.x = to;
  k.begin = [](TweenTrack& k, Object& o) { k.from.x = asTransform(o).localPosition()[k.axis]; };
  k.apply = [](TweenTrack& k, Object& o, float f) {
    Vec3 p = asTransform(o).localPosition();
    p[k.axis] = k.mix(f).x;
    asTransform(o).setLocalPosition(p);
  };
  return startOn(t, std::move(k), duration);
}

TweenHandle rotate(Transform& t, const Quat& to, float duration) {
  TweenTrack k;
  // Slerp expects unit quaternions, and at the end this value is written as it stands.
  k.qto = glm::normalize(to);
  k.begin = [](TweenTrack& k, Object& o) { k.qfrom = asTransform(o).rotation(); };
  k.apply = [](TweenTrack& k, Object& o, float f) { asTransform(o).setRotation(k.slerp(f)); };
  return startOn(t, std::move(k), duration);
}

// The angles become a single orientation before the tween starts, so the path is the short way
// round: from no rotation, three quarters of a turn about one axis plays as a quarter turn the
// other way. Use rotateBy to turn through the whole angle.
TweenHandle rotate(Transform& t, const Vec3& euler, float duration) { return rotate(t, quatFromEuler(euler), duration); }

TweenHandle rotateLocal(Transform& t, const Quat& to, float duration) {
  TweenTrack k;
  k.qto = glm::normalize(to);
  k.begin = [](TweenTrack& k, Object& o) { k.qfrom = asTransform(o).localRotation(); };
  k.apply = [](TweenTrack& k, Object& o, float f) { asTransform(o).setLocalRotation(k.slerp(f)); };
  return startOn(t, std::move(k), duration);
}

TweenHandle rotateLocal(Transform& t, const Vec3& euler, float duration) {
  return rotateLocal(t, quatFromEuler(euler), duration);
}

// Turns by an amount instead of towards an orientation. Each step applies only the part added
// since the last one, so full turns are possible and rotation applied by other code in the
// meantime is kept.
TweenHandle rotateBy(Transform& t, const Vec3& euler, float duration, bool localAxes) {
  TweenTrack k;
  k.to = Vec4(euler, 0);
  // No component is selected here; axis serves as the flag for local or world axes that apply
  // reads.
  k.axis = localAxes ? 1 : 0;
  k.begin = [](TweenTrack& k, Object&) { k.from.w = 0; };  // from.w: the fraction turned so far
  k.apply = [](TweenTrack& k, Object& o, float f) {
    Transform& tr = asTransform(o);
    // For a turn of (0, 90, 0), going from fraction 0.25 to 0.5 adds (0, 22.5, 0).
    const Quat step = quatFromEuler(Vec3(k.to) * (f - k.from.w));
    // Must follow the step computation, which needs the previous fraction.
    k.from.w = f;
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (k.axis) tr.setLocalRotation(tr.localRotation() * step);
    else tr.setRotation(step * tr.rotation());
  };
  return startOn(t, std::move(k), duration);
}

// The point is fixed at the call, but the end rotation is found when the tween starts playing,
// from where the transform is then. Moving the transform afterwards does not re-aim it.
TweenHandle lookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& worldUp) {
  TweenTrack k;
  k.to = Vec4(worldPoint, 0);
  k.up = worldUp;
  k.begin = [](TweenTrack& k, Object& o) {
    Transform& tr = asTransform(o);
    k.qfrom = tr.rotation();
    // Let the transform's own lookAt find the end rotation, then put the start back.
    tr.lookAt(Vec3(k.to), k.up);
    // Read back as a world rotation, the same space as the start, so the two can be interpolated.
    k.qto = tr.rotation();
    tr.setRotation(k.qfrom);
  };
  k.apply = [](TweenTrack& k, Object& o, float f) { asTransform(o).setRotation(k.slerp(f)); };
  return startOn(t, std::move(k), duration);
}

TweenHandle scale(Transform& t, const Vec3& to, float duration) {
  TweenTrack k;
  k.to = Vec4(to, 0);
  k.begin = [](TweenTrack& k, Object& o) { k.from = Vec4(asTransform(o).localScale(), 0); };
  k.apply = [](TweenTrack& k, Object& o, float f) { asTransform(o).setLocalScale(Vec3(k.mix(f))); };
  return startOn(t, std::move(k), duration);
}

// The owner only supplies the world and the lifetime; the value itself is reached through the
// closures. get runs once, when play begins, and set runs on every step.
TweenHandle valueVec4(Component& owner, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                      const Vec4& to, float duration) {
  TweenTrack k;
  k.to = to;
  // Closures with state cannot become plain function pointers, so they live in this allocation,
  // which the track owns and frees with the tween.
  k.custom = std::make_unique<TweenTrack::Custom>();
  k.custom->get = std::move(get);
  k.custom->set = std::move(set);
  k.begin = [](TweenTrack& k, Object&) { k.from = k.custom->get(); };
  k.apply = [](TweenTrack& k, Object&, float f) { k.custom->set(k.mix(f)); };
  return startOn(owner, std::move(k), duration);
}

// The quaternion counterpart of valueVec4, kept separate because rotations need slerp instead of a
// componentwise mix.
TweenHandle rotation(Component& owner, std::function<Quat()> get, std::function<void(const Quat&)> set,
                     const Quat& to, float duration) {
  TweenTrack k;
  // Only the end value is normalized here; the getter should supply a unit quaternion.
  k.qto = glm::normalize(to);
  k.custom = std::make_unique<TweenTrack::Custom>();
  k.custom->getRotation = std::move(get);
  k.custom->setRotation = std::move(set);
  k.begin = [](TweenTrack& k, Object&) { k.qfrom = k.custom->getRotation(); };
  k.apply = [](TweenTrack& k, Object&, float f) { k.custom->setRotation(k.slerp(f)); };
  return startOn(owner, std::move(k), duration);
}

}  // namespace heft::tween
