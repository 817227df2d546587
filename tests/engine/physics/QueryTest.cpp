/*
 * Checks what the physics world answers to ray and overlap queries and how a collider's bounds
 * follow its object. A test builds a small scene in its own Engine and compares the answer with
 * numbers worked out by hand from sizes and positions. Some queries come straight after a change
 * with no frame between, so the query itself has to catch up; others run frames first and so cover
 * the physics step. The bounds tests ask the collider directly and need no query.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

std::vector<std::string> names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (Collider* c : colliders) out.push_back(c->gameObject().name());
  return out;
}

}  // namespace

TEST(RayTest, ReturnsEveryHitSortedByDistance) {
  Engine engine;
  // Made out of height order, so Bullet's own order is no help.
  box(engine, "low", {0, 0, 0}, {4, 1, 4});
  box(engine, "zone", {0, 9, 0}, {4, 1, 4}, true);
  box(engine, "high", {0, 6, 0}, {4, 1, 4});
  GameObject& racer = engine.createObject("racer");
  racer.transform().setPosition({0, 3, 0});
  racer.addComponent<Rigidbody>().setUseGravity(false);
  GameObject& model = engine.createObject("model", &racer.transform());
  model.addComponent<SphereCollider>().setRadius(0.5f);
  box(engine, "aside", {10, 3, 0}, {1, 1, 1});

  // The direction has length 2, yet distances must come out in world units: the top of high is at
  // 6 + 0.5, so its distance is 20 - 6.5 = 13.5 and not half of that. The box named aside starts
  // at x = 9.5 and is missed.
  const auto hits = engine.system<PhysicsWorld>().rayTestAll({0, 20, 0}, {0, -2, 0});
  std::vector<std::string> order;
  for (const RaycastHit& h : hits) order.push_back(h.collider->gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"zone", "high", "model", "low"}));
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_NEAR(hits[1].distance, 20 - 6.5f, 1e-3f);
  EXPECT_NEAR(hits[1].point.y, 6.5f, 1e-3f);
  EXPECT_NEAR(hits[1].normal.y, 1, 1e-4f);
  // The sphere sits on a child object without a body of its own, so the hit has to name the
  // Rigidbody further up, on racer.
  EXPECT_EQ(hits[2].rigidbody, racer.getComponent<Rigidbody>());
  EXPECT_NEAR(hits[2].point.y, 3.5f, 1e-3f);

  // A reach of 17 from y = 20 ends at y = 3: the sphere's top at 3.5 is 16.5 away and counts, the
  // top of low at 0.5 is 19.5 away and does not. The false leaves out zone, the box made with the
  // extra true.
  const auto solid = engine.system<PhysicsWorld>().rayTestAll({0, 20, 0}, {0, -1, 0}, 17, false);
  ASSERT_EQ(solid.size(), 2u);
  EXPECT_EQ(solid[0].collider->gameObject().name(), "high");
  EXPECT_EQ(solid[1].collider->gameObject().name(), "model");
  // A zero direction points nowhere and gives an empty result.
  EXPECT_TRUE(engine.system<PhysicsWorld>().rayTestAll({0, 20, 0}, {0, 0, 0}).empty());
}

TEST(RayTest, SeesCollidersMovedOrAddedSinceTheLastStep) {
  Engine engine;
  BoxCollider& floor = box(engine, "floor", {0, 0, 0}, {4, 1, 4});
  engine.runFrames(3);
  floor.transform().setPosition({0, -5, 0});
  // No frame runs between the move and the ray, so the query itself must pick up the new pose:
  // centre -5 plus half the height puts the top at -4.5.
  const auto hits = engine.system<PhysicsWorld>().rayTestAll({0, 10, 0}, {0, -1, 0});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].point.y, -4.5f, 1e-3f);
}

TEST(Overlap, SphereAndBoxFindOverlappingCollidersOfEveryKind) {
  Engine engine;
  box(engine, "ground", {0, 0, 0}, {4, 1, 4});
  box(engine, "zone", {2, 2, 0}, {1, 1, 1}, true);
  GameObject& pole = engine.createObject("pole");
  pole.transform().setPosition({-2, 2, 0});
  pole.addComponent<CapsuleCollider>();
  GameObject& rock = engine.createObject("rock");
  rock.transform().setPosition({0, 2, 3});
  rock.addComponent<MeshCollider>().setMeshBounds(Bounds::fromCenterSize({0, 0.5f, 0}, {1, 1, 1}));
  box(engine, "far", {30, 0, 0}, {1, 1, 1});

  PhysicsWorld& world = engine.system<PhysicsWorld>();
  // Ground, zone and pole come within 1.5 of the centre, inside the radius of 2.2; rock starts 2.5
  // away in z and stays out. Names are expected in the order the objects were made.
  EXPECT_EQ(names(world.overlapSphere({0, 2, 0}, 2.2f)),
            (std::vector<std::string>{"ground", "zone", "pole"}));
  EXPECT_EQ(names(world.overlapSphere({0, 2, 0}, 2.2f, false)),
            (std::vector<std::string>{"ground", "pole"}));
  EXPECT_EQ(names(world.overlapBox({0, 3, 3}, {0.2f, 0.4f, 0.2f})),
            (std::vector<std::string>{"rock"}));
}

TEST(Collider, BoundsFollowScaleCentreAndShape) {
  Engine engine;
  GameObject& parent = engine.createObject("parent");
  parent.transform().setLocalScale({2, 2, 2});
  GameObject& o = engine.createObject("o", &parent.transform());
  o.transform().setLocalPosition({1, 0, 0});
  auto& b = o.addComponent<BoxCollider>();
  b.setSize({1, 2, 3});
  b.setCenter({0, 1, 0});
  // The parent's scale of 2 reaches the offset, the centre and the size: x is 1 * 2, y is 1 * 2,
  // and half of the doubled size (2, 4, 6) gives extents (1, 2, 3).
  const Bounds bounds = b.bounds();
  EXPECT_NEAR(bounds.center().x, 2, 1e-4f);
  EXPECT_NEAR(bounds.center().y, 2, 1e-4f);
  EXPECT_NEAR(bounds.extents().x, 1, 1e-4f);
  EXPECT_NEAR(bounds.extents().y, 2, 1e-4f);
  EXPECT_NEAR(bounds.extents().z, 3, 1e-4f);

  auto& capsule = engine.createObject("c").addComponent<CapsuleCollider>();
  capsule.setDirection(2);
  EXPECT_NEAR(capsule.bounds().extents().z, 1, 1e-4f);
  EXPECT_NEAR(capsule.bounds().extents().x, 0.5f, 1e-4f);
}

TEST(Collider, BoundsFollowEveryChangeAfterBeingAskedFor) {
  // Each change comes after the box was asked for at the old pose and shape; the box must be the
  // new one: a unit box under a parent at the origin, then the change.
  struct Case {
    const char* change;
    std::function<void(Transform& parent, Transform& object, CapsuleCollider& c)> apply;
    glm::vec3 center, extents;
  };
  const Case cases[] = {
      {"object moved",
       [](Transform&, Transform& o, CapsuleCollider&) {
         o.setPosition({0, 3, 0});
       },
       {0, 3, 0},
       {0.5f, 1, 0.5f}},
      {"parent moved",
       [](Transform& p, Transform&, CapsuleCollider&) {
         p.setPosition({2, 0, 0});
       },
       {2, 0, 0},
       {0.5f, 1, 0.5f}},
      {"parent scaled",
       [](Transform& p, Transform&, CapsuleCollider&) {
         p.setLocalScale({2, 2, 2});
       },
       {0, 0, 0},
       {1, 2, 1}},
      {"object turned",
       [](Transform&, Transform& o, CapsuleCollider&) {
         // A quarter turn about z lays the capsule's long y axis along x, so extents (0.5, 1, 0.5)
         // become (1, 0.5, 0.5).
         o.setEulerAngles({0, 0, 90});
       },
       {0, 0, 0},
       {1, 0.5f, 0.5f}},
      {"radius",
       [](Transform&, Transform&, CapsuleCollider& c) { c.setRadius(1); },
       {0, 0, 0},
       {1, 1, 1}},
      {"height",
       [](Transform&, Transform&, CapsuleCollider& c) { c.setHeight(4); },
       {0, 0, 0},
       {0.5f, 2, 0.5f}},
      {"direction",
       [](Transform&, Transform&, CapsuleCollider& c) { c.setDirection(0); },
       {0, 0, 0},
       {1, 0.5f, 0.5f}},
      {"centre",
       [](Transform&, Transform&, CapsuleCollider& c) {
         c.setCenter({0, 0, 1});
       },
       {0, 0, 1},
       {0.5f, 1, 0.5f}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.change);
    Engine engine;
    GameObject& parent = engine.createObject("parent");
    GameObject& o = engine.createObject("o", &parent.transform());
    auto& capsule = o.addComponent<CapsuleCollider>();
    EXPECT_NEAR(capsule.bounds().extents().y, 1, 1e-4f);
    engine.runFrames(1);
    EXPECT_NEAR(capsule.bounds().extents().y, 1, 1e-4f);
    test.apply(parent.transform(), o.transform(), capsule);
    // The first pass asks right after the change, before a frame has run; the second asks after
    // one, so the step must not bring back the old box.
    for (int asked = 0; asked < 2; ++asked) {
      const Bounds bounds = capsule.bounds();
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.center()[axis], test.center[axis], 1e-4f) << axis;
        EXPECT_NEAR(bounds.extents()[axis], test.extents[axis], 1e-4f) << axis;
      }
      engine.runFrames(1);
    }
  }
}

TEST(Collider, ScaledObjectGrowsItsShapeInTheWorld) {
  Engine engine;
  BoxCollider& b = box(engine, "b", {0, 0, 0}, {1, 1, 1});
  PhysicsWorld& world = engine.system<PhysicsWorld>();
  // The box ends at x = 0.5 and the probe starts at 1.1; scaled by 3 in x, the box ends at 1.5 and
  // the probe is inside it.
  EXPECT_TRUE(world.overlapSphere({1.2f, 0, 0}, 0.1f).empty());
  b.transform().setLocalScale({3, 1, 1});
  engine.runFrames(2);
  EXPECT_EQ(world.overlapSphere({1.2f, 0, 0}, 0.1f).size(), 1u);
}

TEST(Collider, TakingAwayTheFloorWakesASleepingBody) {
  Engine engine;
  BoxCollider& floor = box(engine, "floor", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody& rb = body(engine, "rb", {0, 0.5f, 0}, {1, 1, 1}, true);
  engine.runFrames(60 * 4);
  ASSERT_TRUE(rb.isSleeping());
  // A sleeping body is left out of the simulation, so unless it is woken it would hang at 0.5 with
  // nothing beneath it. Below 0 its centre has passed the place where the floor's top was.
  floor.setEnabled(false);
  engine.runFrames(30);
  EXPECT_LT(rb.position().y, 0);
}
