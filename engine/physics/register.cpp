/*
 * Describes the physics components to the reflection layer by pairing field names with getters and
 * setters. Because loading goes through the setters, a value from a scene file gets the same
 * clamping and rebuild marking as one set from code. The joint structs are read from small JSON
 * objects by the FieldCodec specialisations, which share loadNumbers and copy by assignment. Those
 * specialisations stand before registerPhysicsTypes because a template has to be specialised
 * before the first use that would instantiate it.
 */
#include "engine/physics/register.h"

#include "engine/assets/reflect.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"

namespace heft {

namespace {
// Returns an empty string on success and otherwise the message for the first problem met. Values
// are written as the loop goes, so with {"min": -45, "max": "x"} the -45 is already stored when
// the error for max comes back.
std::string loadNumbers(const Json& v, std::initializer_list<std::pair<const char*, float*>> keys) {
  if (!v.is_object()) return detail::kindError("an object", v);
  for (auto [key, into] : keys) {
    // An absent key leaves its target as it was, so {"max": 30} changes max and keeps the current
    // min. Keys outside the list are ignored.
    if (!v.contains(key)) continue;
    if (!v[key].is_number()) return std::string("'") + key + "': expected a number";
    // The test runs on the double, before narrowing: 1e39 is a valid double but lies beyond the
    // largest float, about 3.4e38.
    if (!detail::fitsFloat<float>(v[key].get<double>())) return std::string("'") + key + "': " + detail::rangeError(v[key], "a number field");
    *into = v[key].get<float>();
  }
  return {};
}
}  // namespace

/// {"min": -45, "max": 45} in degrees.
template <>
struct FieldCodec<JointLimits> {
  static std::string load(JointLimits& out, const Json& v, FieldLoadContext&) {
    // The pointers aim into out itself, so each number lands in place and fields not named in the
    // JSON keep their values.
    return loadNumbers(v, {{"min", &out.min}, {"max", &out.max}});
  }
  static void copy(const JointLimits& a, JointLimits& b, const CloneMap&) { b = a; }
};

/// {"spring": 50, "damper": 5, "targetPosition": 10}.
template <>
struct FieldCodec<JointSpring> {
  static std::string load(JointSpring& out, const Json& v, FieldLoadContext&) {
    return loadNumbers(v, {{"spring", &out.spring}, {"damper", &out.damper}, {"targetPosition", &out.targetPosition}});
  }
  static void copy(const JointSpring& a, JointSpring& b, const CloneMap&) { b = a; }
};

/// {"targetVelocity": 90, "force": 10}.
template <>
struct FieldCodec<JointMotor> {
  static std::string load(JointMotor& out, const Json& v, FieldLoadContext&) {
    return loadNumbers(v, {{"targetVelocity", &out.targetVelocity}, {"force", &out.force}});
  }
  static void copy(const JointMotor& a, JointMotor& b, const CloneMap&) { b = a; }
};

void registerPhysicsTypes() {
  // The order matters where a setter has a side effect: setCenterOfMass and setInertiaTensor each
  // switch their custom flag on, and the flag's own property then has the last word. Getters
  // return the raw settings rather than resolved ones. With maxAngularVelocity() in place of
  // maxAngularVelocitySetting(), a body set to -1 would be copied with the default's current value
  // and stop following it.
  TypeBuilder<Rigidbody>("Rigidbody")
      .property<float>("mass", &Rigidbody::mass, &Rigidbody::setMass)
      .property<float>("drag", &Rigidbody::drag, &Rigidbody::setDrag)
      .property<float>("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
      .property<float>("maxAngularVelocity", &Rigidbody::maxAngularVelocitySetting, &Rigidbody::setMaxAngularVelocity)
      .property<bool>("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
      .property<bool>("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic)
      .property<uint32_t>("constraints", &Rigidbody::constraints, &Rigidbody::setConstraints)
      .property<bool>("interpolate", &Rigidbody::interpolate, &Rigidbody::setInterpolate)
      .property<CollisionDetection>("collisionDetection", &Rigidbody::collisionDetection,
                                    &Rigidbody::setCollisionDetection)
      .property<Vec3>("centerOfMass", &Rigidbody::customCenterOfMass, &Rigidbody::setCenterOfMass)
      // After centerOfMass, so that a copy of a body without one goes back to the computed centre.
      .property<bool>("useCustomCenterOfMass", &Rigidbody::usesCustomCenterOfMass, &Rigidbody::setUseCustomCenterOfMass)
      .property<Vec3>("inertiaTensor", &Rigidbody::customInertiaTensor, &Rigidbody::setInertiaTensor)
      // After inertiaTensor, as for the centre of mass.
      .property<bool>("useCustomInertiaTensor", &Rigidbody::usesCustomInertiaTensor, &Rigidbody::setUseCustomInertiaTensor);

  // Holds the fields common to the shapes; each shape below names it with base<Collider>() and
  // adds only its own dimensions.
  TypeBuilder<Collider>("Collider")
      .property<Vec3>("center", &Collider::center, &Collider::setCenter)
      .property<bool>("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
      .property<float>("friction", &Collider::friction, &Collider::setFriction)
      .property<float>("bounciness", &Collider::bounciness, &Collider::setBounciness)
      .property<bool>("enabled", &Collider::enabled, &Collider::setEnabled);
  TypeBuilder<BoxCollider>("BoxCollider").base<Collider>().property<Vec3>("size", &BoxCollider::size, &BoxCollider::setSize);
  TypeBuilder<SphereCollider>("SphereCollider")
      .base<Collider>()
      .property<float>("radius", &SphereCollider::radius, &SphereCollider::setRadius);
  TypeBuilder<CapsuleCollider>("CapsuleCollider")
      .base<Collider>()
      .property<float>("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
      .property<float>("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
      .property<int>("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
  TypeBuilder<MeshCollider>("MeshCollider")
      .base<Collider>()
      .property<std::string>("mesh", &MeshCollider::mesh, &MeshCollider::setMesh)
      .property<std::vector<Vec3>>("points", &MeshCollider::points, &MeshCollider::setPoints);

  // connectedBody is bound straight to the member, with no setter in between, while the other
  // entries go through accessors. The limits, spring and motor entries rely on the codecs above.
  TypeBuilder<HingeJoint>("HingeJoint")
      .field("connectedBody", &HingeJoint::connectedBody)
      .property<Vec3>("anchor", &HingeJoint::anchor, &HingeJoint::setAnchor)
      .property<Vec3>("axis", &HingeJoint::axis, &HingeJoint::setAxis)
      .property<bool>("useLimits", &HingeJoint::useLimits, &HingeJoint::setUseLimits)
      .property<JointLimits>("limits", &HingeJoint::limits, &HingeJoint::setLimits)
      .property<bool>("useSpring", &HingeJoint::useSpring, &HingeJoint::setUseSpring)
      .property<JointSpring>("spring", &HingeJoint::spring, &HingeJoint::setSpring)
      .property<bool>("useMotor", &HingeJoint::useMotor, &HingeJoint::setUseMotor)
      .property<JointMotor>("motor", &HingeJoint::motor, &HingeJoint::setMotor);
}

}  // namespace heft
