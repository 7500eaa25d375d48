// Scene files create physics components by name and set their fields; copies carry them; project
// settings load with clear errors; the debug outline covers every collider.

#include <nlohmann/json.hpp>

#include "engine/assets/reflect.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/register.h"
#include "physics_context.h"

namespace heft::test {
namespace {

// gtest builds a new fixture for each test, so the types are registered again before each one. The
// helpers below then work through the registry's field tables, not the typed setters, which is the
// route these tests check.
struct Registration : PhysicsContext {
  Registration() { registerPhysicsTypes(); }

  // Finds the type by name, adds a component of it and loads each JSON entry through the matching
  // registered field. The checks are EXPECT because ASSERT needs a void function; an unknown field
  // name is reported and skipped, and the other fields still load.
  Component* make(GameObject* g, const char* type, const Json& fields) {
    const TypeInfo* t = TypeRegistry::instance().find(type);
    EXPECT_NE(t, nullptr) << type;
    Component* c = g->addComponent(*t);
    FieldLoadContext ctx;
    for (auto& [k, v] : fields.items()) {
      const FieldInfo* f = t->findField(k);
      EXPECT_NE(f, nullptr) << type << "." << k;
      if (f) {
        // load returns its error as text, so an empty string means success.
        EXPECT_EQ(f->load(*c, v, ctx), "") << k;
      }
    }
    return c;
  }
  // Copies every registered field, as instantiate does.
  static void copyFields(const Component& from, Component& to) {
    // One map serves all fields of the component. The loop climbs from the component's own type
    // through its bases, so inherited registered fields are copied too. Both arguments must have
    // the same type, because the fields come from the source's type but are applied to both.
    CloneMap map;
    for (const TypeInfo* t = from.typeInfo(); t; t = t->base)
      for (const FieldInfo& f : t->fields) f.copy(from, to, map);
  }
};

TEST_F(Registration, SceneFieldsSetComponentsAndCopiesCarryThem) {
  GameObject* a = world.createObject("a");
  auto* rb = static_cast<Rigidbody*>(make(a, "Rigidbody",
                                          {{"mass", 3},
                                           {"drag", 1.5},
                                           {"angularDrag", 2},
                                           {"maxAngularVelocity", 20},
                                           {"useGravity", false},
                                           {"isKinematic", true},
                                           {"constraints", int(kFreezeRotation)},
                                           {"interpolate", true},
                                           {"collisionDetection", 1},
                                           {"centerOfMass", {0, -0.5, 0}}}));
  auto* box = static_cast<BoxCollider*>(
      make(a, "BoxCollider", {{"size", {1, 2, 3}}, {"center", {0, 1, 0}}, {"isTrigger", true}, {"friction", 0.2}}));
  auto* cap = static_cast<CapsuleCollider*>(make(a, "CapsuleCollider", {{"radius", 0.3}, {"height", 3}, {"direction", 2}}));
  auto* hinge = static_cast<HingeJoint*>(make(a, "HingeJoint",
                                              {{"axis", {0, 0, 1}},
                                               {"useLimits", true},
                                               {"limits", {{"min", -30}, {"max", 60}}},
                                               {"spring", {{"spring", 5}, {"damper", 1}, {"targetPosition", 10}}},
                                               {"motor", {{"targetVelocity", 45}, {"force", 2}}}}));
  EXPECT_FLOAT_EQ(rb->mass(), 3);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->collisionDetection(), CollisionDetection::Continuous);
  EXPECT_FLOAT_EQ(rb->centerOfMass().y, -0.5f);
  EXPECT_FLOAT_EQ(box->size().z, 3);
  EXPECT_EQ(cap->direction(), 2);
  EXPECT_FLOAT_EQ(hinge->limits().max, 60);
  EXPECT_FLOAT_EQ(hinge->spring().targetPosition, 10);

  // These components start with default values and get nothing but the copy, so the values checked
  // below can only have come through copyFields.
  GameObject* b = world.createObject("b");
  auto* rb2 = b->addComponent<Rigidbody>();
  auto* box2 = b->addComponent<BoxCollider>();
  auto* hinge2 = b->addComponent<HingeJoint>();
  copyFields(*rb, *rb2);
  copyFields(*box, *box2);
  copyFields(*hinge, *hinge2);
  EXPECT_FLOAT_EQ(rb2->drag(), 1.5f);
  EXPECT_FLOAT_EQ(rb2->maxAngularVelocity(), 20);
  EXPECT_FALSE(rb2->useGravity());
  EXPECT_EQ(rb2->constraints(), uint32_t(kFreezeRotation));
  EXPECT_TRUE(rb2->interpolate());
  // The copy must carry the fact that the centre was set as well as its value; otherwise the body
  // would go back to a centre computed from its shapes.
  EXPECT_TRUE(rb2->usesCustomCenterOfMass());
  EXPECT_FLOAT_EQ(rb2->centerOfMass().y, -0.5f);
  EXPECT_TRUE(box2->isTrigger());
  EXPECT_FLOAT_EQ(box2->center().y, 1);
  EXPECT_FLOAT_EQ(box2->friction(), 0.2f);
  EXPECT_FLOAT_EQ(hinge2->motor().targetVelocity, 45);
  EXPECT_TRUE(hinge2->useLimits());
}

// A copy of a body that set neither a centre of mass nor a speed limit keeps the computed and
// project values.
TEST_F(Registration, CopyOfABodyWithoutCustomCentreKeepsTheComputedOne) {
  GameObject* a = world.createObject("a");
  auto* rb = a->addComponent<Rigidbody>();
  GameObject* b = world.createObject("b");
  // The only collider sits one unit above b, so the computed centre is at y = 1. Had the copy
  // stored the source's centre as a custom one, the result would not follow this shape.
  box("part", {0, 1, 0}, Vec3(1), b);
  auto* rb2 = b->addComponent<Rigidbody>();
  copyFields(*rb, *rb2);
  step();
  EXPECT_FALSE(rb2->usesCustomCenterOfMass());
  EXPECT_NEAR(rb2->centerOfMass().y, 1, 1e-5f);
  // This reads the raw setting, where a negative value stands for the project default;
  // maxAngularVelocity() gives the resolved limit instead.
  EXPECT_LT(rb2->maxAngularVelocitySetting(), 0);  // still follows the project default
}

TEST_F(Registration, BadFieldValuesAreRejected) {
  const TypeInfo* t = TypeRegistry::instance().find("HingeJoint");
  ASSERT_NE(t, nullptr);
  GameObject* g = world.createObject("g");
  Component* c = g->addComponent(*t);
  FieldLoadContext ctx;
  // The braces build the object {"min": "low"}, so the shape is right but the value is not a
  // number. The next case fails earlier, since a bare 3 is not an object at all.
  EXPECT_NE(t->findField("limits")->load(*c, Json{{"min", "low"}}, ctx), "");
  EXPECT_NE(t->findField("limits")->load(*c, Json(3), ctx), "");
}

TEST_F(Registration, ProjectSettingsLoadAndNameTheirErrors) {
  PhysicsSettings s;
  std::string err = loadPhysicsSettings(
      Json::parse(R"({"gravity": [0, -20, 0], "defaultMaxAngularSpeed": 12, "ignoreLayerCollisions": [[10, 12]]})"), s);
  EXPECT_EQ(err, "");
  EXPECT_FLOAT_EQ(s.gravity.y, -20);
  EXPECT_FLOAT_EQ(s.defaultMaxAngularSpeed, 12);
  EXPECT_FALSE(s.layersCollide(10, 12));
  EXPECT_FALSE(s.layersCollide(12, 10));
  EXPECT_TRUE(s.layersCollide(10, 11));

  // A full matrix: row 3 says it meets only layer 0, so every other pair with layer 3 is off,
  // whatever the other rows say.
  Json rows = Json::array();
  // Row 3 holds only bit 0. Pair (5, 3) is off although row 5 has bit 3 set, because row 3 lacks
  // bit 5; pair (0, 3) is on because both rows agree.
  for (int i = 0; i < 32; ++i) rows.push_back(i == 3 ? 1u : 0xFFFFFFFFu);
  PhysicsSettings m;
  EXPECT_EQ(loadPhysicsSettings(Json{{"collisionMatrix", rows}}, m), "");
  EXPECT_TRUE(m.layersCollide(3, 0));
  EXPECT_TRUE(m.layersCollide(0, 3));
  EXPECT_FALSE(m.layersCollide(5, 3));
  EXPECT_FALSE(m.layersCollide(3, 3));
  EXPECT_TRUE(m.layersCollide(5, 6));

  struct Bad {
    const char* json;
    const char* names;
  };
  // Each entry breaks one rule: a vector of two numbers, text for a number, layer 40 where layers
  // run from 0 to 31, zero iterations, and two matrix rows instead of 32. The error must contain
  // the setting's path, down to the index of the bad pair.
  const Bad bad[] = {{R"({"gravity": [0, 1]})", "physics.gravity"},
                     {R"({"defaultMaxAngularSpeed": "fast"})", "physics.defaultMaxAngularSpeed"},
                     {R"({"ignoreLayerCollisions": [[10, 40]]})", "physics.ignoreLayerCollisions[0]"},
                     {R"({"solverIterations": 0})", "physics.solverIterations"},
                     {R"({"collisionMatrix": [1, 2]})", "physics.collisionMatrix"}};
  for (const Bad& b : bad) {
    PhysicsSettings keep;
    // A recognisable starting value exposes partial writes: storing [0, 1] number by number before
    // failing would leave y at 1, not 2.
    keep.gravity = {1, 2, 3};
    std::string e = loadPhysicsSettings(Json::parse(b.json), keep);
    EXPECT_NE(e.find(b.names), std::string::npos) << b.json << " -> " << e;
    EXPECT_FLOAT_EQ(keep.gravity.y, 2) << "a failed load changes nothing";
  }
}

TEST_F(Registration, ConfigureAppliesGravityToEveryBody) {
  Rigidbody* rb = dynamicBox("crate", {0, 10, 0});
  // Builds the body under the old gravity first, so configure has to reach a body that already
  // exists.
  step();
  PhysicsSettings s;
  s.gravity = {0, 0, 0};
  physics->configure(s);
  // Clears the speed gained in that first step, so any left after ten steps would come from
  // gravity.
  rb->setVelocity({0, 0, 0});
  step(10);
  EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
  s.gravity = {0, -20, 0};
  physics->configure(s);
  step();
  // One step from rest gives -20 × 0.02 = -0.4.
  EXPECT_NEAR(rb->velocity().y, -20 * kStep, 1e-5f);
}

TEST_F(Registration, DebugLinesOutlineEveryCollider) {
  box("wall", {0, 0, 0}, Vec3(1));
  GameObject* zone = box("zone", {3, 0, 0}, Vec3(1));
  // The zone has no Rigidbody either, yet it must count as a trigger and not as static.
  zone->getComponent<BoxCollider>()->setTrigger(true);
  dynamicBox("crate", {6, 0, 0})->setUseGravity(false);
  std::vector<DebugLine> lines;
  physics->debugLines(lines);
  int grey = 0, yellow = 0, green = 0;
  for (const DebugLine& l : lines) {
    if (l.color == debug_colors::kStatic) ++grey;
    if (l.color == debug_colors::kTrigger) ++yellow;
    if (l.color == debug_colors::kDynamic) ++green;
    EXPECT_NEAR(glm::length(l.to - l.from), 1, 1e-4f);  // unit box edges
  }
  // A box has 12 edges, and each colour belongs to exactly one of the three boxes.
  EXPECT_EQ(grey, 12);
  EXPECT_EQ(yellow, 12);
  EXPECT_EQ(green, 12);
}

}  // namespace
}  // namespace heft::test
