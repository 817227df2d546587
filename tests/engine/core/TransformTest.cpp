/*
 * Checks the engine's Transform on objects made in a real Engine, from axis conventions and Euler
 * conversion to parenting, child order and the world pose that a chain of parents yields. The
 * stamp and watch tests run a list of changes in order on one hierarchy and follow the counters
 * that report change: a transform's world stamp and the watch token shared by the whole class. The
 * last tests read a pose or matrix, change something in the chain and read again, so a stored
 * result that was not renewed shows up as a wrong value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// The tolerance takes up the rounding of float rotations. A failure is reported at these lines
// rather than the caller's, so wrap calls in SCOPED_TRACE where the case is not obvious.
void expectVec(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(Transform, AxesFollowPhoneEngineConventions) {
  Engine engine;
  Transform& t = engine.createObject("t").transform();
  struct Case {
    glm::vec3 euler, forward, right, up;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // yaw right
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  // pitch down
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},  // roll left
      {{0, -180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    // The object has no parent, so its local angles are also its world angles and the axes can be
    // compared with world directions.
    t.setLocalEulerAngles(c.euler);
    expectVec(t.forward(), c.forward);
    expectVec(t.right(), c.right);
    expectVec(t.up(), c.up);
  }
}

TEST(Transform, EulerRoundTripsInPhoneEngineRange) {
  const glm::vec3 cases[] = {{10, 20, 30}, {-10, 0, 0}, {0, 350, 0}, {45, 135, 270}};
  for (const glm::vec3& e : cases) {
    // Angles come back in [0, 360), so -10 cannot return as itself, only as an equal turn such as
    // 350.
    const glm::vec3 back = quatToEuler(eulerToQuat(e));
    // One rotation can be written as several Euler triples, so the rotations are compared and not
    // the angles.
    const glm::quat a = eulerToQuat(e), b = eulerToQuat(back);
    // A quaternion and its negative are the same rotation, so a dot product of -1 is as good a
    // match as 1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0);
      EXPECT_LT(back[i], 360);
    }
  }
}

TEST(Transform, ParentingKeepsOrConvertsThePose) {
  Engine engine;
  Transform& parent = engine.createObject("parent").transform();
  parent.setPosition({10, 0, 0});
  parent.setLocalEulerAngles({0, 90, 0});
  parent.setLocalScale({2, 2, 2});
  Transform& child = engine.createObject("child").transform();
  child.setPosition({10, 0, 4});

  // Keeping the world pose: the child lies (0, 0, 4) from the parent. The parent's yaw of 90
  // points its right axis along -z, so that is -4 along local x, and the parent's scale of 2
  // halves it to -2.
  child.setParent(&parent, true);
  expectVec(child.position(), {10, 0, 4});
  expectVec(child.localPosition(), {-2, 0, 0});
  expectVec(parent.inverseTransformPoint(child.position()), child.localPosition());
  expectVec(child.lossyScale(), {1, 1, 1});

  // Without keeping the world pose the local values stay as they are, so the local (-2, 0, 0) is
  // now the world position.
  child.setParent(nullptr, false);
  expectVec(child.position(), {-2, 0, 0});
  EXPECT_EQ(parent.childCount(), 0);
}

TEST(Transform, ChildrenKeepTheirOrderAndCanBeFoundByName) {
  Engine engine;
  GameObject& root = engine.createObject("root");
  for (const char* name : {"a", "b", "c"}) engine.createObject(name, &root.transform());
  engine.createObject("leaf", root.transform().find("b"));
  EXPECT_EQ(root.transform().child(2).gameObject().name(), "c");
  ASSERT_NE(root.transform().find("b/leaf"), nullptr);
  // Moving the last child to index 0 shifts the others back, giving c, a, b.
  root.transform().child(2).setSiblingIndex(0);
  EXPECT_EQ(root.transform().child(0).gameObject().name(), "c");
  EXPECT_EQ(root.transform().find("missing"), nullptr);
}

TEST(Transform, WorldStampGrowsWhenItOrAnAncestorChangesAndOnlyThen) {
  Engine engine;
  Transform& root = engine.createObject("root").transform();
  Transform& mid = engine.createObject("mid", &root).transform();
  Transform& leaf = engine.createObject("leaf", &mid).transform();
  Transform& other = engine.createObject("other").transform();
  // Moving an unrelated object, or merely reading the pose, must leave this value as it is.
  uint64_t seen = leaf.worldStamp();
  other.setLocalPosition({1, 0, 0});
  leaf.position();
  EXPECT_EQ(leaf.worldStamp(), seen);

  // The order matters: once leaf hangs under other, moving other under root must reach leaf as a
  // change of an ancestor.
  const std::vector<std::function<void()>> changes = {
      [&] { root.setLocalPosition({0, 1, 0}); },
      [&] { mid.setLocalRotation(eulerToQuat({0, 30, 0})); },
      [&] { mid.setLocalScale({2, 2, 2}); },
      [&] { leaf.setPosition({3, 3, 3}); },
      [&] { leaf.setEulerAngles({10, 0, 0}); },
      [&] { leaf.setLocalEulerAngles({0, 0, 5}); },
      [&] { leaf.setParent(&other); },
      [&] { other.setParent(&root, false); },
      [&] { leaf.setParent(nullptr); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    EXPECT_GT(leaf.worldStamp(), seen) << "change " << i;
    // Each change is measured against the stamp left by the one before, so every single one has to
    // raise it.
    seen = leaf.worldStamp();
  }
  // The transform changed last has the newest stamp of all, above its ancestors' (physics relies
  // on it after writing a body back).
  leaf.setParent(&mid);
  // The root moves first, so it holds a fresh stamp that the leaf's own change then has to exceed.
  root.setLocalPosition({0, 2, 0});
  leaf.setLocalPosition({1, 1, 1});
  EXPECT_EQ(leaf.worldStamp(), leaf.stamp());
}

TEST(Transform, AWatchEndsAtAChangeToTheWatchedChainAndOnlyThere) {
  Engine engine;
  Transform& root = engine.createObject("root").transform();
  Transform& mid = engine.createObject("mid", &root).transform();
  Transform& leaf = engine.createObject("leaf", &mid).transform();
  Transform& below = engine.createObject("below", &leaf).transform();
  Transform& sibling = engine.createObject("sibling", &mid).transform();
  Transform& other = engine.createObject("other").transform();
  // Marks the chain from leaf up to its root and returns the token as it stands; a token that
  // differs later means the watch has ended.
  const auto watching = [&] {
    leaf.watch();
    return Transform::watchToken();
  };

  uint64_t token = watching();
  below.setLocalPosition({1, 0, 0});
  sibling.setLocalScale({2, 2, 2});
  // Gives the root another child, which leaves the pose of root, mid and leaf untouched.
  other.setParent(&root);
  EXPECT_EQ(Transform::watchToken(), token) << "changes off the chain";

  const std::vector<std::function<void()>> changes = {
      [&] {
        root.setLocalPosition({0, 1, 0});
      },
      [&] {
        mid.setLocalRotation(eulerToQuat({0, 30, 0}));
      },
      [&] {
        mid.setLocalScale({2, 2, 2});
      },
      [&] {
        leaf.setPosition({3, 3, 3});
      },
      // Set back to what it was: the world stamp still moves on.
      [&] { leaf.setLocalPosition(leaf.localPosition()); },
      [&] { leaf.setParent(&other); },
      // Under its new parent, which the last watch never marked.
      [&] {
        other.setLocalPosition({0, 0, 4});
      },
      [&] { leaf.setParent(&mid, false); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    // A change ends the watch, so it is set again for each step, on whatever chain the leaf has by
    // then.
    token = watching();
    const uint64_t stamp = leaf.worldStamp();
    changes[i]();
    EXPECT_NE(Transform::watchToken(), token) << "change " << i;
    EXPECT_NE(leaf.worldStamp(), stamp) << "change " << i;
  }
}

// The pose is read after each change, so a world pose stored by one read must be dropped by the
// next change further up.
TEST(Transform, WorldPoseFollowsEveryChangeUpTheChainAfterBeingRead) {
  Engine engine;
  Transform& root = engine.createObject("root").transform();
  Transform& mid = engine.createObject("mid", &root).transform();
  Transform& leaf = engine.createObject("leaf", &mid).transform();
  leaf.setLocalPosition({0, 0, 1});
  expectVec(leaf.position(), {0, 0, 1});
  root.setPosition({5, 0, 0});
  expectVec(leaf.position(), {5, 0, 1});
  // The yaw turns the leaf's offset from (0, 0, 1) to (1, 0, 0), so x becomes 5 + 1 = 6; the
  // root's scale of 2 below then makes it 5 + 2 = 7.
  mid.setLocalEulerAngles({0, 90, 0});
  expectVec(leaf.position(), {6, 0, 0});
  root.setLocalScale({2, 2, 2});
  expectVec(leaf.position(), {7, 0, 0});
  Transform& other = engine.createObject("other").transform();
  other.setPosition({0, 10, 0});
  // The mid keeps its local yaw but loses the root's offset and scale, so the leaf is 1 along x
  // from (0, 10, 0).
  mid.setParent(&other, false);
  expectVec(leaf.position(), {1, 10, 0});
}

TEST(Transform, WorldMatrixFollowsEveryChangeOfItsOwnAfterItsParentMoved) {
  // The parent's move re-makes the world matrix from the local one already made; each change of
  // the object's own must then make the local one again. The product is what it always was, bits
  // and all (physics is handed it).
  const std::pair<const char*, std::function<void(Transform&)>> changes[] = {
      {"local position",
       [](Transform& t) {
         t.setLocalPosition({1, 2, 3});
       }},
      {"local rotation",
       [](Transform& t) {
         t.setLocalRotation(eulerToQuat({10, 20, 30}));
       }},
      {"local scale",
       [](Transform& t) {
         t.setLocalScale({1, 3, 2});
       }},
      {"local euler angles",
       [](Transform& t) {
         t.setLocalEulerAngles({0, 45, 0});
       }},
      {"world position",
       [](Transform& t) {
         t.setPosition({4, 0, 0});
       }},
      {"world rotation",
       [](Transform& t) {
         t.setRotation(eulerToQuat({0, 0, 60}));
       }},
      {"turn about a point",
       [](Transform& t) {
         t.rotateAround({0, 0, 0}, {0, 1, 0}, 30);
       }},
      {"taken off its parent", [](Transform& t) { t.setParent(nullptr, false); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    Engine engine;
    Transform& parent = engine.createObject("parent").transform();
    Transform& t = engine.createObject("t", &parent).transform();
    parent.setLocalScale({2, 2, 2});
    t.setLocalPosition({0, 0, 1});
    // This read has both matrices made before the parent moves; without it there would be no
    // earlier result to go stale.
    const glm::mat4 first = t.localToWorldMatrix();
    parent.setPosition({0, 5, 0});
    // Compared exactly, not within a tolerance, as the product must match to the bit.
    EXPECT_EQ(t.localToWorldMatrix(), parent.localToWorldMatrix() * t.localMatrix());
    const glm::mat4 moved = t.localToWorldMatrix();
    EXPECT_NE(moved, first);
    change(t);
    // With no parent left, the local matrix is the world matrix.
    const glm::mat4 expected =
        t.parent() ? t.parent()->localToWorldMatrix() * t.localMatrix() : t.localMatrix();
    EXPECT_EQ(t.localToWorldMatrix(), expected);
    // Guards against a change that has no effect, which would let a stale matrix pass. Taken off
    // its parent, for example, the object goes from (0, 5, 2) to (0, 0, 1).
    EXPECT_NE(t.localToWorldMatrix(), moved);
  }
}
