// The step passes over colliders and bodies that stood still for a while; whatever then changes
// their pose, by any way up their chain, must still reach Bullet.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

// Long enough for everything still to be passed over by the step.
constexpr int settleFrames = 30;

// Where Bullet has the collider: the top of what a ray straight down through the middle of its
// scene bounds meets first, or nothing; to a tenth, as Bullet's shapes have a margin.
std::string seenFromAbove(PhysicsWorld& world, const Collider& c) {
  // bounds() is the engine's own idea of the pose, while the ray's hit comes from Bullet's. If
  // Bullet still has an old pose, the ray can meet another collider, another height or nothing.
  const glm::vec3 middle = c.bounds().center();
  const auto hits = world.rayTestAll({middle.x, 50, middle.z}, {0, -1, 0});
  if (hits.empty()) return "nothing";
  char top[32];
  std::snprintf(top, sizeof top, " %.1f", hits[0].point.y);
  return hits[0].collider->gameObject().name() + top;
}

std::string expectedFromAbove(const Collider& c) {
  char top[32];
  std::snprintf(top, sizeof top, " %.1f", c.bounds().max.y);
  return c.gameObject().name() + top;
}

}  // namespace

TEST(Sync, AStaticColliderLeftStillFollowsEveryLaterChangeUpItsChain) {
  // Members are built in the order they are written, and later ones use the engine and the objects
  // above them, so that order must stay. The lambdas finish setting an object up before its
  // reference is bound.
  struct Scene {
    Engine engine;
    Transform& grandparent = engine.createObject("grandparent").transform();
    Transform& parent = engine.createObject("parent", &grandparent).transform();
    BoxCollider& block = [this]() -> BoxCollider& {
      GameObject& o = engine.createObject("block", &parent);
      o.transform().setLocalPosition({2, 0, 0});
      return o.addComponent<BoxCollider>();
    }();
    Transform& elsewhere = [this]() -> Transform& {
      Transform& t = engine.createObject("elsewhere").transform();
      t.setPosition({-6, 1, 3});
      return t;
    }();
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
  };
  const Case cases[] = {
      {"grandparent moves",
       [](Scene& s) {
         // The block is two levels down: its centre goes from (2, 0, 0) to (2, 3, 5), so the
         // expected text is "block 3.5".
         s.grandparent.setPosition({0, 3, 5});
       }},
      {"parent turns",
       [](Scene& s) {
         // Turning the parent swings the block from the x axis round to the z axis at the same
         // height; with a stale pose the ray passes it by and reports nothing.
         s.parent.setLocalEulerAngles({0, 90, 0});
       }},
      {"grandparent grows",
       [](Scene& s) {
         s.grandparent.setLocalScale({1, 3, 1});
       }},
      {"own scale grows",
       [](Scene& s) {
         s.block.transform().setLocalScale({2, 2, 2});
       }},
      {"moved away and back in a frame",
       [](Scene& s) {
         // The pose ends as it began, so the answer must be the old one, "block 0.5" at x = 2,
         // with no trace of the trip to (9, 9, 9).
         const glm::vec3 was = s.block.transform().localPosition();
         s.block.transform().setLocalPosition({9, 9, 9});
         s.block.transform().setLocalPosition(was);
       }},
      {"moved while switched off, on again, left still, moved",
       [](Scene& s) {
         s.block.setEnabled(false);
         s.block.transform().setLocalPosition({4, -2, 1});
         // One wait comes with the collider off and one after it is on again, so the last move
         // finds it long still and has to be noticed afresh.
         s.engine.runFrames(settleFrames);
         s.block.setEnabled(true);
         s.engine.runFrames(settleFrames);
         s.block.transform().setLocalPosition({-3, 1, 2});
       }},
      {"reparented, left still, then its new parent moves",
       [](Scene& s) {
         s.block.transform().setParent(&s.elsewhere, false);
         s.engine.runFrames(settleFrames);
         s.elsewhere.setPosition({5, 2, -4});
       }},
      {"an ancestor reparented under a moved object",
       [](Scene& s) {
         s.elsewhere.setPosition({7, 0, 7});
         // The wait lets the earlier move of elsewhere be dealt with, so the reparenting is the
         // one change left to notice, and it happens two levels above the block.
         s.engine.runFrames(settleFrames);
         s.grandparent.setParent(&s.elsewhere, false);
       }},
  };
  for (const Case& c : cases) {
    Scene s;
    PhysicsWorld& world = s.engine.system<PhysicsWorld>();
    // Settle, change, then one step: the change must be noticed by a step that had been passing
    // the collider over.
    s.engine.runFrames(settleFrames);
    c.change(s);
    s.engine.runFrames(2);
    EXPECT_EQ(seenFromAbove(world, s.block), expectedFromAbove(s.block)) << c.name;
  }
}

TEST(Sync, ABodyLeftStillTakesMovesAndChangesByCode) {
  struct Scene {
    Engine engine;
    BoxCollider& ground = box(engine, "ground", {0, -0.5f, 0}, {40, 1, 40});
    Transform& holder = engine.createObject("holder").transform();
    // Kinematic, so it stays in the air where it is put; holder is at the origin, so taking it as
    // parent leaves the lift at (5, 3, 0).
    Rigidbody& lift = [this]() -> Rigidbody& {
      Rigidbody& rb = body(engine, "lift", {5, 3, 0}, {1, 1, 1});
      rb.setIsKinematic(true);
      rb.transform().setParent(&holder);
      return rb;
    }();
    Rigidbody& crate = body(engine, "crate", {-5, 0.5f, 0}, {1, 1, 1}, true);
  };
  struct Case {
    const char* name;
    bool lift;  // the lift's collider should be somewhere else now, else the crate's
    std::function<void(Scene&)> change;
  };
  const Case cases[] = {
      {"kinematic body asked to move", true,
       [](Scene& s) {
         s.lift.movePosition({5, 6, 2});
       }},
      {"kinematic body's parent moves", true,
       [](Scene& s) {
         s.holder.setPosition({0, 2, 3});
       }},
      {"sleeping body's object moved", false,
       [](Scene& s) {
         s.crate.transform().setPosition({-5, 4, 6});
       }},
      {"sleeping body put somewhere", false,
       [](Scene& s) {
         s.crate.setPosition({-9, 0.5f, -6});
       }},
  };
  for (const Case& c : cases) {
    Scene s;
    PhysicsWorld& world = s.engine.system<PhysicsWorld>();
    s.engine.runFrames(60 * 4);
    // If the crate were still awake, the step would be working on it anyway and the sleeping cases
    // would prove nothing.
    ASSERT_TRUE(s.crate.isSleeping()) << c.name;
    Rigidbody& moved = c.lift ? s.lift : s.crate;
    const glm::vec3 before = moved.position();
    c.change(s);
    s.engine.runFrames(2);  // one step
    // Both texts compared below follow the body's present pose, so they would also agree after a
    // change that did nothing; this rules that out.
    EXPECT_GT(glm::length(moved.position() - before), 1) << c.name;
    EXPECT_EQ(seenFromAbove(world, *moved.getComponent<BoxCollider>()),
              expectedFromAbove(*moved.getComponent<BoxCollider>()))
        << c.name;
  }
}
