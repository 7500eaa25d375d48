// Copies of live objects: internal references follow into the copy, external ones stay.

#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "tests/engine/core/probes.h"
#include "tests/support/harness.h"

namespace heft::testing {
namespace {

// Builds small live trees, copies them with instantiate and compares the copy with the original.
// References into the copied tree must lead to the copy's own parts, while references to objects
// outside it stay as they were. Active and enabled states are carried over too, so a copy of an
// inactive object runs nothing until it is activated.
TEST(Instantiate, InternalReferencesRemapExternalOnesStay) {
  registerProbes();
  TestWorld tw;
  GameObject* outside = tw->createObject("outside");
  Counter* outsideCounter = outside->addComponent<Counter>();
  GameObject* root = tw->createObject("root");
  GameObject* part = tw->createObject("part", root);
  Counter* partCounter = part->addComponent<Counter>();
  Linker* l = root->addComponent<Linker>();
  l->target = Ref<GameObject>(part);
  l->counter = Ref<Counter>(outsideCounter);
  // One entry inside the tree and one outside, so each element of the list has to be decided
  // separately.
  l->list = {Ref<GameObject>(root), Ref<GameObject>(outside)};
  l->onFire.add(*partCounter, "add", 2);
  l->number = 42;
  root->transform()->setLocalScale({2, 2, 2});

  GameObject* copy = instantiate(*root, Vec3(5, 0, 0), quatFromEuler({0, 90, 0}));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "root") << "copies keep the original's name";
  auto* cl = copy->getComponent<Linker>();
  GameObject* copyPart = copy->find("part");
  EXPECT_NE(copyPart, part);
  EXPECT_EQ(cl->number, 42);
  EXPECT_EQ(cl->target.get(), copyPart);
  EXPECT_EQ(cl->counter.get(), outsideCounter);
  EXPECT_EQ(cl->list[0].get(), copy);
  EXPECT_EQ(cl->list[1].get(), outside);
  // The wiring is remapped like the references: the 2 lands on the copy's counter and the
  // original's total stays 0.
  cl->fire();
  EXPECT_EQ(copyPart->getComponent<Counter>()->total, 2);
  EXPECT_EQ(partCounter->total, 0);
  EXPECT_NEAR(copy->transform()->position().x, 5.f, 1e-6f);
  EXPECT_NEAR(copy->transform()->localScale().x, 2.f, 1e-6f);

  // Destroying the copy takes its tree and leaves the original alone.
  Ref<GameObject> partRef(copyPart);
  tw->destroy(copy);
  // The reference is tested after a step, once the destroy has been carried out.
  tw.step();
  EXPECT_FALSE(partRef);
  EXPECT_EQ(root->find("part"), part);
}

TEST(Instantiate, InactiveOriginalGivesInactiveCopyThatAwakesWhenActivated) {
  registerProbes();
  calls().clear();
  TestWorld tw;
  GameObject* root = tw->createObject("tpl");
  root->addComponent<Recorder>();
  root->setActive(false);
  // Cleared again because building the original can record calls of its own, and only those of the
  // copy count here.
  calls().clear();
  GameObject* copy = instantiate(*root);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(calls().empty());
  copy->setActive(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"tpl:awake", "tpl:enable"}));
}

TEST(Instantiate, DisabledBehaviourStaysDisabledInTheCopy) {
  registerProbes();
  TestWorld tw;
  GameObject* root = tw->createObject("r");
  Counter* c = root->addComponent<Counter>();
  c->setEnabled(false);
  GameObject* copy = instantiate(*root);
  // Two frames give an enabled counter the chance to update, so a count of 0 shows that the copy
  // really is disabled.
  tw.step(2);
  EXPECT_FALSE(copy->getComponent<Counter>()->enabled());
  EXPECT_EQ(copy->getComponent<Counter>()->updates, 0);
}

}  // namespace
}  // namespace heft::testing
