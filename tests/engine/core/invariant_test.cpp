// Invariants stop a debug build at the fault, with its reason; a release build compiles them out.

#include <gtest/gtest.h>

#include "engine/core/invariant.h"
#include "tests/engine/core/probes.h"
#include "tests/support/harness.h"

namespace heft::testing {
namespace {

class Invariants : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbes();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!kInvariantsChecked) GTEST_SKIP() << "invariants are compiled out of this build";
  }
  TestWorld tw;
};

TEST_F(Invariants, DereferencingADeadOrEmptyRefStops) {
  GameObject* g = tw->createObject("a");
  Ref<Recorder> ref(g->addComponent<Recorder>());
  EXPECT_EQ(ref->updates, 0);  // a live one is fine
  tw->destroy(g);
  tw.step();
  EXPECT_DEATH((void)ref->updates, "an empty or dead Ref is dereferenced");
  Ref<GameObject> empty;
  EXPECT_DEATH((void)(*empty).name(), "an empty or dead Ref is dereferenced");
}

TEST_F(Invariants, AChildIndexPastTheLastChildStops) {
  GameObject* parent = tw->createObject("parent");
  GameObject* child = tw->createObject("child");
  child->transform()->setParent(parent->transform());
  EXPECT_EQ(parent->child(0), child);
  EXPECT_DEATH((void)parent->child(1), "a child index past the last child");
}

}  // namespace
}  // namespace heft::testing
