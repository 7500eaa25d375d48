#pragma once
// Private to engine/physics: the Bullet side of the physics world. Game code never includes this.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

static_assert(sizeof(btScalar) == 4, "the engine expects Bullet's single-precision build");

namespace heft {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform makeTransform(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

struct BodyNode;
struct ColliderNode;

/// One Bullet collision object: a static collider, a body's solid part, or a trigger.
struct Actor {
  enum class Kind { Static, Body, Trigger };
  Kind kind = Kind::Static;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Kind::Body
  std::unique_ptr<btCompoundShape> compound;  // when the shape is a compound of several colliders
  BodyNode* body = nullptr;                   // the body it is or follows (null for static ones)
  ColliderNode* single = nullptr;             // the collider when the shape is not a compound
  std::vector<ColliderNode*> children;        // compound child index -> collider
  int layer = 0;                              // layer the broadphase filter was set for
  bool inWorld = false;

  /// The collider behind a contact or hit on compound child `index`.
  ColliderNode* colliderAt(int index) const {
    if (compound) return index >= 0 && size_t(index) < children.size() ? children[size_t(index)] : nullptr;
    return single;
  }
  btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
};

struct ColliderNode {
  Collider* collider = nullptr;
  uint32_t id = 0;                        // stable key of contact pairs
  size_t index = 0;                       // slot in Impl::colliders
  BodyNode* body = nullptr;               // the body it joins, or null (static)
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<Actor> own;             // static and trigger colliders have their own object
  btTransform localToBody = btTransform::getIdentity();  // shape pose in the body object's frame
  std::vector<Vec3> meshPoints;           // hull points from the mesh source
  uint64_t stamp = 0;                     // transform versions up to the body (or the root)
  GameObject* parent = nullptr;
  Vec3 scale{1};
  float volume = 1;
  bool shapeDirty = true;
  bool attached = false;   // placed in a body or in an object of its own
  bool asTrigger = false;  // the trigger switch it was placed with
};

struct BodyNode {
  Rigidbody* body = nullptr;
  const PhysicsSettings* settings = nullptr;  // the world's, for the default speed limit
  GameObject* object = nullptr;
  size_t index = 0;
  Actor actor;
  std::vector<ColliderNode*> solids, triggers;
  btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
  Vec3 computedCom{0};
  Quat inertiaRotation{1, 0, 0, 0};
  Vec3 inertia{1};
  GameObject* stopAt = nullptr;   // nearest ancestor object with its own body (not part of the stamp)
  int depth = 0;
  uint64_t stamp = 0;
  GameObject* parent = nullptr;
  Vec3 scale{1};
  bool dirty = true;       // the Bullet body must be (re)built
  bool propsDirty = true;  // gravity, locks, CCD must be applied
  bool built = false;
  uint32_t generation = 0;
  // Accumulated until the next step, in world space.
  Vec3 force{0}, acceleration{0}, impulse{0}, velocityChange{0};
  Vec3 torque{0}, angularAcceleration{0}, angularImpulse{0}, angularVelocityChange{0};
  bool hasForces = false;
  // Poses of the last two steps (object frame) for interpolation.
  Vec3 prevPos{0}, curPos{0};
  Quat prevRot{1, 0, 0, 0}, curRot{1, 0, 0, 0};
  // Velocities just before the step (for relative velocity of contacts).
  Vec3 preVel{0}, preAngVel{0}, preCom{0};

  bool dynamic() const { return built && !body->isKinematic(); }
};

struct HingeNode {
  HingeJoint* joint = nullptr;
  size_t index = 0;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  BodyNode* own = nullptr;
  BodyNode* connected = nullptr;
  uint32_t ownGeneration = 0, connectedGeneration = 0;
  bool haveFrames = false;
  Handle connectedHandle;      // the connected body the frames were taken for
  btTransform frameOwn;        // hinge frame in the own object's frame (unscaled)
  btTransform frameConnected;  // in the connected object's frame, or in world space
  bool paramsDirty = true;
  bool warned = false;
};

/// A contact pair of one step, keyed by the two collider ids (a has the lower id).
struct PairRecord {
  uint64_t key = 0;
  ColliderNode* a = nullptr;
  ColliderNode* b = nullptr;
  uint32_t firstContact = 0, contactCount = 0;
  Vec3 relativeVelocity{0};  // a's minus b's
  bool trigger = false;
  bool deliveredA = false, deliveredB = false;  // enter reached that side
  bool dead = false;
};

/// A contact event waiting to be sent.
struct ContactEvent {
  enum class Kind { Enter, Stay, Exit };
  Kind kind = Kind::Enter;
  bool trigger = false;
  Collider* a = nullptr;
  Collider* b = nullptr;
  Rigidbody* bodyA = nullptr;
  Rigidbody* bodyB = nullptr;
  int layerA = 0, layerB = 0;
  uint32_t firstContact = 0, contactCount = 0;
  Vec3 relativeVelocity{0};
  int pair = -1;             // index into Impl::pairs for enter/stay bookkeeping
  bool toA = true, toB = true;
  bool removedA = false, removedB = false;  // exit because that side left the simulation
};

class EngineDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  EngineDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c)
      : btDiscreteDynamicsWorld(d, b, s, c) {}
  std::vector<std::unique_ptr<BodyNode>>* bodies = nullptr;
  float defaultMaxAngularSpeed = 7.f;

 protected:
  // Drag and the angular speed limit act on the solved velocities, before they move the bodies.
  void integrateTransforms(btScalar dt) override;
};

class DebugCollector final : public btIDebugDraw {
 public:
  std::vector<DebugLine>* out = nullptr;
  Color color;
  void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
    if (out) out->push_back({fromBt(from), fromBt(to), color});
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int) override {}
  int getDebugMode() const override { return DBG_DrawWireframe; }
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  World* world = nullptr;
  PhysicsSettings settings;
  MeshSource meshSource;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  EngineDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  DebugCollector debugDraw;
  btEmptyShape emptyShape;  // for bodies that have no solid collider
  std::vector<btScalar> scratchMasses;

  std::vector<std::unique_ptr<ColliderNode>> colliders;
  std::vector<std::unique_ptr<BodyNode>> bodies;  // parents before children after a structure pass
  std::vector<std::unique_ptr<HingeNode>> hinges;
  std::unordered_map<const GameObject*, BodyNode*> bodyByObject;
  bool structureDirty = false;
  uint32_t nextColliderId = 1;
  uint64_t steps = 0;

  // Contacts: the pairs of the last step (sorted by key) and their points, and this step's.
  struct RawPoint {
    uint64_t key;
    ColliderNode* a;
    ColliderNode* b;
    ContactPoint point;  // as seen by a
  };
  std::vector<PairRecord> pairs, newPairs;
  std::vector<ContactPoint> contacts, newContacts, flipped;
  std::vector<ContactEvent> events;
  bool dispatching = false;

  // --- registration (from component callbacks) ---
  void addCollider(Collider& c);
  void removeCollider(ColliderNode& n);
  void addBody(Rigidbody& b);
  void removeBody(BodyNode& n);
  void addHinge(HingeJoint& h);
  void removeHinge(HingeNode& n);

  // --- each step ---
  void sync(bool forQuery);
  void resolveStructure();
  void buildBody(BodyNode& n);
  void teardownBody(BodyNode& n, bool keepVelocity);
  void buildOwnActor(ColliderNode& n);
  void teardownOwnActor(ColliderNode& n);
  bool buildShape(ColliderNode& n, const Vec3& scale);
  void placeTriggers(BodyNode& n, const btTransform& objectPose);
  void applyForces(BodyNode& n, float dt);
  void applyProps(BodyNode& n);
  void syncHinge(HingeNode& h);
  void destroyConstraint(HingeNode& h);
  void writeBack();
  void interpolate(float alpha);
  void restoreSimulatedPoses();  // undo the shown interpolated pose before game code runs
  void collectContacts();
  void dispatch();
  void deliver(const ContactEvent& e);
  void queueExitsOf(ColliderNode& n);  // exits for the other side of each of its pairs
  void teleport(BodyNode& n);
  bool hasBodyAbove(const GameObject* g) const;
  int layerOf(const Actor& a) const;
  void addToWorld(Actor& a);
  void removeFromWorld(Actor& a);
  int filterMask(int layer) const { return int(settings.collisionMatrix[size_t(layer & 31)]); }
  float maxAngular(const Rigidbody& b) const;
};

/// Access to the components' private state for the physics world.
struct PhysicsInternals {
  static ColliderNode*& node(Collider& c) { return c.node_; }
  static BodyNode*& node(Rigidbody& b) { return b.node_; }
  static HingeNode*& node(HingeJoint& h) { return h.node_; }
  static Rigidbody& body(BodyNode& n) { return *n.body; }
  static float rawMaxAngular(const Rigidbody& b) { return b.maxAngularVelocity_; }
  static Vec3& storedVelocity(Rigidbody& b) { return b.velocity_; }
  static Vec3& storedAngularVelocity(Rigidbody& b) { return b.angularVelocity_; }
  static bool hasCustomCom(const Rigidbody& b) { return b.hasCustomCenterOfMass_; }
  static bool hasCustomInertia(const Rigidbody& b) { return b.hasCustomInertia_; }
  static Vec3 customInertia(const Rigidbody& b) { return b.customInertia_; }
  static const Vec3& customCom(const Rigidbody& b) { return b.customCenterOfMass_; }
  static PhysicsWorld::Impl* impl(World& w) {
    PhysicsWorld* p = w.module<PhysicsWorld>();
    return p ? p->impl_.get() : nullptr;
  }
  static PhysicsWorld::Impl& implOf(World& w) { return *PhysicsWorld::of(w).impl_; }
};

/// True if two scales are the same for the shapes built from them.
inline bool sameScale(const Vec3& a, const Vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-6f))); }

/// An object's world pose without scale.
inline btTransform objectPose(const GameObject& g) {
  const Transform* t = g.transform();
  return makeTransform(t->position(), t->rotation());
}

/// True if `a` is `g` or one of its ancestors.
inline bool isAncestorOrSelf(const GameObject* a, const GameObject* g) {
  for (; g; g = g->parent())
    if (g == a) return true;
  return false;
}

/// Sum of the transform versions from `g` up to (not including) `stopAt`.
inline uint64_t chainStamp(const GameObject* g, const GameObject* stopAt) {
  uint64_t s = 0;
  for (; g && g != stopAt; g = g->parent()) s += g->transform()->version();
  return s;
}

}  // namespace heft
