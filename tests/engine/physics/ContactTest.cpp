#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

TEST(Contacts, BodyDrivenAlongTouchingTriggersEntersAndLeavesEachOnceInOrder) {
  std::vector<std::string> journal;
  Engine engine;
  for (int i = 0; i < 4; ++i) {
    BoxCollider& t = box(engine, "T" + std::to_string(i), {0, 0, 2.0f * i}, {4, 4, 2}, true);
    t.gameObject().addComponent<ContactJournal>(journal);
  }
  Rigidbody& racer = body(engine, "racer", {0, 0, -3}, {0.5f, 0.5f, 0.5f});
  racer.gameObject().addComponent<ContactJournal>(journal);
  racer.gameObject().addComponent<Driver>(glm::vec3(0, 0, 10));

  engine.runFrames(90);

  EXPECT_EQ(linesOf(journal, "racer:"),
            (std::vector<std::string>{"racer:enter:T0", "racer:enter:T1", "racer:exit:T0",
                                      "racer:enter:T2", "racer:exit:T1", "racer:enter:T3",
                                      "racer:exit:T2", "racer:exit:T3"}));
  // The trigger's own object hears about it too.
  EXPECT_EQ(linesOf(journal, "T2:"), (std::vector<std::string>{"T2:enter:racer", "T2:exit:racer"}));
}

// A body put from one trigger into another in a single step (a revive placing a racer back) hears
// that it left the first before it hears that it entered the second, whichever was made first.
TEST(Contacts, BodyMovedFromOneTriggerToAnotherInAStepLeavesBeforeItEnters) {
  for (const bool behindFirst : {true, false}) {
    SCOPED_TRACE(behindFirst ? "trigger behind made first" : "trigger ahead made first");
    std::vector<std::string> journal;
    Engine engine;
    const auto trigger = [&](const char* name, float z) {
      box(engine, name, {0, 0, z}, {4, 4, 2}, true)
          .gameObject()
          .addComponent<ContactJournal>(journal);
    };
    if (behindFirst) trigger("behind", 0);
    trigger("ahead", 10);
    if (!behindFirst) trigger("behind", 0);
    Rigidbody& racer = body(engine, "racer", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    racer.gameObject().addComponent<ContactJournal>(journal);
    engine.runFrames(3);
    journal.clear();

    racer.setPosition({0, 0, 10});
    engine.runFrames(3);
    EXPECT_EQ(linesOf(journal, "racer:"),
              (std::vector<std::string>{"racer:exit:behind", "racer:enter:ahead"}));
  }
}

// Both objects hear each contact of theirs in the order their colliders were made, whichever of
// them moves: entering and leaving a trigger, hitting and staying against a wall. The same race
// then plays out the same way.
TEST(Contacts, BothObjectsHearEachContactInTheOrderTheirCollidersWereMade) {
  const struct {
    bool moverFirst, trigger;
    std::vector<std::string> kinds;  // what the first-made object hears, in order
  } cases[] = {{false, true, {"enter", "exit"}},
               {true, true, {"enter", "exit"}},
               {false, false, {"hit", "stay"}},
               {true, false, {"hit", "stay"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.moverFirst ? "mover" : "standing one") + " made first, " +
                 c.kinds[0]);
    std::vector<std::string> journal;
    Engine engine;
    const auto make = [&](const char* name, bool mover) {
      if (mover) {
        Rigidbody& racer = body(engine, name, {0, 0, 0}, {1, 1, 1});
        racer.gameObject().addComponent<Driver>(glm::vec3(0, 0, 10));
        racer.gameObject().addComponent<ContactJournal>(journal);
      } else {
        box(engine, name, {0, 0, 3}, {4, 4, 1}, c.trigger)
            .gameObject()
            .addComponent<ContactJournal>(journal);
      }
    };
    make("first", c.moverFirst);
    make("second", !c.moverFirst);
    engine.runFrames(60);
    ASSERT_GE(journal.size(), 2 * c.kinds.size());
    std::vector<std::string> expected;
    for (size_t k = 0; expected.size() < journal.size(); ++k) {
      const std::string& kind = c.kinds[std::min(k, c.kinds.size() - 1)];
      expected.push_back("first:" + kind + ":second");
      expected.push_back("second:" + kind + ":first");
    }
    EXPECT_EQ(journal, expected);
  }
}

TEST(Contacts, BlockingBoxStopsDrivenBodyWithCollisionBegunThenContinuing) {
  std::vector<std::string> journal;
  Engine engine;
  box(engine, "wall", {0, 0, 5}, {4, 4, 1}).gameObject().addComponent<ContactJournal>(journal);
  Rigidbody& racer = body(engine, "racer", {0, 0, 0}, {1, 1, 1});
  racer.gameObject().addComponent<ContactJournal>(journal);
  racer.gameObject().addComponent<Driver>(glm::vec3(0, 0, 10));

  engine.runFrames(120);

  // Wall front at z = 4.5; the racer's half size is 0.5.
  EXPECT_LT(racer.position().z, 4.05f);
  EXPECT_GT(racer.position().z, 3.8f);
  EXPECT_NEAR(racer.velocity().z, 0, 1e-3f) << "a stopped move must not bounce back";
  const auto lines = linesOf(journal, "racer:");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "racer:hit:wall");
  EXPECT_TRUE(std::all_of(lines.begin() + 1, lines.end(),
                          [](const std::string& l) { return l == "racer:stay:wall"; }));
  EXPECT_EQ(linesOf(journal, "wall:hit:").size(), 1u);
}

TEST(Contacts, BodyRestingAHairFromAColliderTouchesItButNotOneFurtherOff) {
  // Held against a wall by the solver, a body rests within a hair of it, on either side from step
  // to step; it must meet the wall all the same (a fence it is pushed against breaks).
  std::vector<std::string> journal;
  Engine engine;
  box(engine, "near wall", {0, 0, 1.002f}, {4, 4, 1});
  box(engine, "far wall", {0, 0, -1.01f}, {4, 4, 1});
  GameObject& racer = engine.createObject("racer");
  racer.addComponent<SphereCollider>().setRadius(0.5f);
  racer.addComponent<Rigidbody>().setUseGravity(false);
  racer.addComponent<ContactJournal>(journal);
  engine.runFrames(3);
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal[0], "racer:hit:near wall");
  EXPECT_TRUE(linesOf(journal, "racer:hit:far wall").empty());
}

// A trigger touches what comes within a hair of it, as solid pairs do; two boxes touch only when
// they overlap; a part of a compound body counts only once its box meets the trigger's.
TEST(Contacts, WhatTouchesATriggerByShapeAndGap) {
  enum class Shape { sphere, box, turnedBox, capsule, offsetCapsule };
  const struct {
    Shape shape;
    float gap;  // above the trigger's top; below zero an overlap
    bool touches;
  } cases[] = {{Shape::sphere, 0.003f, true},         {Shape::sphere, 0.02f, false},
               {Shape::capsule, 0.003f, true},        {Shape::capsule, 0.02f, false},
               {Shape::box, 0.003f, false},           {Shape::box, -0.01f, true},
               {Shape::turnedBox, 0.003f, false},     {Shape::turnedBox, -0.01f, true},
               {Shape::offsetCapsule, 0.003f, false}, {Shape::offsetCapsule, -0.01f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("shape " + std::to_string(static_cast<int>(c.shape)) + ", gap " +
                 std::to_string(c.gap));
    std::vector<std::string> journal;
    Engine engine;
    box(engine, "zone", {0, 0, 0}, {4, 4, 4}, true);
    const float bottom = 2 + c.gap;  // of the shape
    GameObject& probe = engine.createObject("probe");
    switch (c.shape) {
      case Shape::sphere:
        probe.transform().setPosition({0, bottom + 0.5f, 0});
        probe.addComponent<SphereCollider>().setRadius(0.5f);
        break;
      case Shape::box:
        probe.transform().setPosition({0, bottom + 0.5f, 0});
        probe.addComponent<BoxCollider>().setSize({1, 1, 1});
        break;
      case Shape::turnedBox:  // an edge down
        probe.transform().setPosition({0, bottom + 0.5f * std::sqrt(2.0f), 0});
        probe.transform().setEulerAngles({0, 30, 45});
        probe.addComponent<BoxCollider>().setSize({1, 1, 1});
        break;
      case Shape::capsule:
      case Shape::offsetCapsule: {
        const bool offset = c.shape == Shape::offsetCapsule;
        probe.transform().setPosition({0, offset ? bottom : bottom + 1, 0});
        auto& capsule = probe.addComponent<CapsuleCollider>();
        capsule.setRadius(0.5f);
        capsule.setHeight(2);
        if (offset) capsule.setCenter({0, 1, 0});
        break;
      }
    }
    probe.addComponent<Rigidbody>().setUseGravity(false);
    probe.addComponent<ContactJournal>(journal);
    engine.runFrames(3);
    EXPECT_EQ(journal, c.touches ? std::vector<std::string>{"probe:enter:zone"}
                                 : std::vector<std::string>{});
  }
}

// A sphere or capsule meets a trigger box at the nearest point of its middle line (a sphere's
// centre), wherever along the line that lies and however the two are turned, as a body of its
// own or a part of a compound one, whichever of the two was made first. The box's edges are
// rounded by its margin, 0.04. A part only a hair off the zone does not reach it: its box, in line
// with the zone's here, has to meet the zone's first.
TEST(Contacts, ARoundShapeMeetsATriggerBoxAtTheNearestPointOfItsMiddleLine) {
  // Slanting down over the zone's top edge along x, 45 degrees from level: the point of its line
  // nearest the edge lies 1 from its centre, both its ends well clear of the zone.
  const glm::vec3 slant = glm::normalize(glm::vec3(1, -1, 0));
  const auto overEdge = [&](float gap) {
    return glm::vec3(2, 1, 0) + (0.5f + gap) * glm::normalize(glm::vec3(1, 1, 0)) + slant;
  };
  const struct {
    const char* what;
    glm::vec3 position;    // the shape's centre, in the zone's frame
    float roll;            // about the zone's z axis, degrees
    int direction;         // the capsule's axis
    float radius, height;  // a height of 0 makes a sphere of the radius
    bool touches, byAHair;
  } cases[] = {
      {"sphere a hair off a side", {2.503f, 0, 1}, 0, 1, 0.5f, 0, true, true},
      {"sphere off a side", {2.52f, 0, 1}, 0, 1, 0.5f, 0, false, false},
      {"sphere wholly inside", {0.5f, 0, -1}, 0, 1, 0.5f, 0, true, false},
      {"capsule into the rounded edge", overEdge(-0.04f), -45, 0, 0.5f, 6, true, false},
      {"capsule clear of the rounded edge", overEdge(0.02f), -45, 0, 0.5f, 6, false, false},
      {"capsule through, both ends outside", {0, 0, 0}, 0, 1, 0.2f, 6, true, false},
      {"capsule lying a hair above the top", {1, 1.503f, 2.5f}, 0, 2, 0.5f, 6, true, true},
      {"capsule lying above the top", {1, 1.52f, 2.5f}, 0, 2, 0.5f, 6, false, false},
  };
  const glm::quat zoneTurn = glm::quat(glm::radians(glm::vec3(10, 30, 0)));
  for (const auto& c : cases)
    for (const bool zoneFirst : {true, false})
      for (const bool part : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (zoneFirst ? ", zone made first" : ", probe first") +
                     (part ? ", a part" : ""));
        std::vector<std::string> journal;
        Engine engine;
        const auto makeZone = [&] {
          BoxCollider& zone = box(engine, "zone", {0, 0, 0}, {4, 2, 6}, true);
          zone.transform().setRotation(zoneTurn);
        };
        if (zoneFirst) makeZone();
        GameObject& probe = engine.createObject("probe");
        const glm::quat turn = zoneTurn * glm::quat(glm::radians(glm::vec3(0, 0, c.roll)));
        // As a part the shape sits 1 along the object's x from its origin.
        const glm::vec3 offset = part ? glm::vec3(1, 0, 0) : glm::vec3(0);
        probe.transform().setPosition(zoneTurn * c.position - turn * offset);
        probe.transform().setRotation(turn);
        Collider* shape;
        if (c.height == 0) {
          auto& sphere = probe.addComponent<SphereCollider>();
          sphere.setRadius(c.radius);
          shape = &sphere;
        } else {
          auto& capsule = probe.addComponent<CapsuleCollider>();
          capsule.setDirection(c.direction);
          capsule.setRadius(c.radius);
          capsule.setHeight(c.height);
          shape = &capsule;
        }
        shape->setCenter(offset);
        probe.addComponent<Rigidbody>().setUseGravity(false);
        probe.addComponent<ContactJournal>(journal);
        if (!zoneFirst) makeZone();
        engine.runFrames(3);
        const bool touches = c.touches && !(part && c.byAHair);
        EXPECT_EQ(journal, touches ? std::vector<std::string>{"probe:enter:zone"}
                                   : std::vector<std::string>{});
      }
}

// A trigger pair whose objects both stand still is not measured again, yet a collider resized on
// either side, moved within its object or enabled again is, and so is one that moves. The sphere
// starts off the zone's edge, their boxes overlapping: the pair is looked at every step.
TEST(Contacts, AStandingTriggerPairSeesAColliderResizedShiftedMovedOrEnabled) {
  std::vector<std::string> journal;
  Engine engine;
  BoxCollider& zone = box(engine, "zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject& probe = engine.createObject("probe");
  probe.transform().setPosition({1.4f, 1.4f, 0});
  auto& sphere = probe.addComponent<SphereCollider>();
  sphere.setRadius(0.5f);
  probe.addComponent<Rigidbody>().setIsKinematic(true);
  probe.addComponent<ContactJournal>(journal);
  const auto after = [&](const std::function<void()>& change) {
    engine.runFrames(3);
    journal.clear();
    change();
    engine.runFrames(3);
    return journal;
  };
  using Lines = std::vector<std::string>;
  EXPECT_EQ(after([] {}), Lines{});
  EXPECT_EQ(after([&] { zone.setSize({2.4f, 2, 2}); }), Lines{"probe:enter:zone"});
  EXPECT_EQ(after([&] { zone.setSize({2, 2, 2}); }), Lines{"probe:exit:zone"});
  EXPECT_EQ(after([&] { sphere.setRadius(0.7f); }), Lines{"probe:enter:zone"});
  EXPECT_EQ(after([&] { sphere.setRadius(0.5f); }), Lines{"probe:exit:zone"});
  EXPECT_EQ(after([&] { zone.transform().setPosition({0.2f, 0, 0}); }), Lines{"probe:enter:zone"});
  EXPECT_EQ(after([&] { zone.transform().setPosition({0, 0, 0}); }), Lines{"probe:exit:zone"});
  EXPECT_EQ(after([&] { sphere.setCenter({-0.5f, 0, 0}); }), Lines{"probe:enter:zone"});
  // Taken out of the world it leaves without a word; back in, it enters again.
  EXPECT_EQ(after([&] { sphere.setEnabled(false); }), Lines{});
  EXPECT_EQ(after([&] { sphere.setEnabled(true); }), Lines{"probe:enter:zone"});
}

// A body that comes to rest inside a trigger falls asleep there, and is still inside.
TEST(Contacts, ABodyAsleepInATriggerStaysInIt) {
  std::vector<std::string> journal;
  Engine engine;
  box(engine, "floor", {0, -0.5f, 0}, {10, 1, 10});
  box(engine, "zone", {0, 1, 0}, {4, 2, 4}, true);
  Rigidbody& crate = body(engine, "crate", {0, 1.5f, 0}, {1, 1, 1}, true);
  crate.gameObject().addComponent<ContactJournal>(journal);
  engine.runFrames(5 * 60);
  EXPECT_TRUE(crate.isSleeping());
  EXPECT_EQ(linesOf(journal, "crate:enter:"), (std::vector<std::string>{"crate:enter:zone"}));
  EXPECT_TRUE(linesOf(journal, "crate:exit:").empty());
  EXPECT_EQ(engine.system<PhysicsWorld>().contactCount(), 2u) << "the floor and the zone";
}

// Records the collision the wall gets, to check the other side's data.
class CollisionProbe : public Component {
 public:
  void onCollisionEnter(const Collision& c) override {
    if (seen) return;
    seen = true;
    collider = c.collider;
    rigidbody = c.rigidbody;
    tag = c.tag();
    points = c.contacts;
    relativeVelocity = c.relativeVelocity;
  }
  bool seen = false;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  std::string tag;
  std::vector<ContactPoint> points;
  glm::vec3 relativeVelocity{0};
};

// Keeps every collision its object hears, by fixed step.
class PointJournal : public Component {
 public:
  struct Heard {
    int step;
    std::string self, other;
    std::vector<ContactPoint> points;
  };
  explicit PointJournal(std::vector<Heard>& heard) : heard_(heard) {}
  void fixedUpdate() override { ++step_; }
  void onCollisionEnter(const Collision& c) override { note(c); }
  void onCollisionStay(const Collision& c) override { note(c); }

 private:
  void note(const Collision& c) {
    heard_.push_back({step_, gameObject().name(), c.gameObject().name(), c.contacts});
  }
  std::vector<Heard>& heard_;
  int step_ = 0;
};

// Each step both sides of a contact hear that step's points, the same ones, each with its normal
// pointing its own way: a ball resting from the start, a crate landing beside it later.
TEST(Contacts, BothSidesOfAContactHearTheStepsPointsWithOpposedNormals) {
  std::vector<PointJournal::Heard> heard;
  Engine engine;
  box(engine, "floor", {0, -0.5f, 0}, {10, 1, 10}).gameObject().addComponent<PointJournal>(heard);
  body(engine, "crate", {-2, 3, 0}, {1, 1, 1}, true).gameObject().addComponent<PointJournal>(heard);
  GameObject& ball = engine.createObject("ball");
  ball.transform().setPosition({2, 0.5f, 0});
  ball.addComponent<SphereCollider>().setRadius(0.5f);
  ball.addComponent<Rigidbody>();
  ball.addComponent<PointJournal>(heard);
  engine.runFrames(90);

  bool bothDown = false;
  for (const auto& h : heard) {
    SCOPED_TRACE(h.self + " by " + h.other + " in step " + std::to_string(h.step));
    const auto other = std::find_if(heard.begin(), heard.end(), [&](const auto& o) {
      return o.step == h.step && o.self == h.other && o.other == h.self;
    });
    ASSERT_NE(other, heard.end());
    ASSERT_EQ(h.points.size(), other->points.size());
    for (size_t k = 0; k < h.points.size(); ++k) {
      EXPECT_EQ(h.points[k].point, other->points[k].point);
      EXPECT_EQ(h.points[k].normal, -other->points[k].normal);
      EXPECT_EQ(h.points[k].separation, other->points[k].separation);
      EXPECT_GT(h.points[k].normal.y * (h.self == "floor" ? -1 : 1), 0.9f);
    }
    if (h.self == "ball") {
      EXPECT_EQ(h.points.size(), 1u);
    }
    if (h.self == "crate")
      bothDown |= std::any_of(heard.begin(), heard.end(),
                              [&](const auto& o) { return o.step == h.step && o.self == "ball"; });
  }
  EXPECT_TRUE(bothDown);
}

// Nobody on the floor listens while the crate rests on it, then a listener comes to the floor,
// and later one to the crate's body, which its collider's own object (a child) has none of: each
// hears the contact going on from the step after it came.
TEST(Contacts, AListenerAddedDuringAContactHearsItGoOn) {
  std::vector<std::string> journal;
  Engine engine;
  BoxCollider& floor = box(engine, "floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& crate = engine.createObject("crate");
  crate.transform().setPosition({0, 0.5f, 0});
  crate.addComponent<Rigidbody>();
  GameObject& shell = engine.createObject("shell", &crate.transform());
  shell.addComponent<BoxCollider>().setSize({1, 1, 1});
  shell.addComponent<ContactJournal>(journal);
  engine.runFrames(30);
  ASSERT_EQ(journal.back(), "shell:stay:floor");
  EXPECT_TRUE(linesOf(journal, "floor:").empty());
  journal.clear();

  floor.gameObject().addComponent<ContactJournal>(journal);
  engine.runFrames(3);
  EXPECT_EQ(linesOf(journal, "floor:").size(), linesOf(journal, "shell:").size());
  EXPECT_FALSE(linesOf(journal, "floor:stay:shell").empty());
  journal.clear();

  crate.addComponent<ContactJournal>(journal);
  engine.runFrames(3);
  EXPECT_EQ(linesOf(journal, "crate:").size(), linesOf(journal, "shell:").size());
  EXPECT_FALSE(linesOf(journal, "crate:stay:floor").empty());
}

TEST(Contacts, ChildColliderBelongsToBodyAboveAndBothObjectsHearContacts) {
  std::vector<std::string> journal;
  Engine engine;
  BoxCollider& wall = box(engine, "wall", {0, 0, 5}, {4, 4, 1});
  auto& probe = wall.gameObject().addComponent<CollisionProbe>();
  GameObject& racer = engine.createObject("racer");
  auto& rb = racer.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  racer.addComponent<ContactJournal>(journal);
  GameObject& model = engine.createObject("model", &racer.transform());
  model.setTag("Player");
  model.transform().setLocalPosition({0, 0, 1});
  auto& sphere = model.addComponent<SphereCollider>();
  model.addComponent<ContactJournal>(journal);
  EXPECT_EQ(sphere.attachedRigidbody(), &rb);

  rb.setVelocity({0, 0, 5});
  engine.runFrames(60);

  ASSERT_TRUE(probe.seen);
  EXPECT_EQ(probe.collider, &sphere);
  EXPECT_EQ(probe.rigidbody, &rb);
  EXPECT_EQ(probe.tag, "Player");
  ASSERT_FALSE(probe.points.empty());
  EXPECT_NEAR(probe.points[0].point.z, 4.5f, 0.1f);
  EXPECT_NEAR(probe.points[0].normal.z, 1, 1e-3f) << "points away from the racer, into the wall";
  EXPECT_NEAR(probe.relativeVelocity.z, -5, 0.5f);
  EXPECT_FALSE(linesOf(journal, "racer:hit:wall").empty());
  EXPECT_FALSE(linesOf(journal, "model:hit:wall").empty());
  // The sphere sits 1 ahead of the body's origin: the body stops 1.5 short of the wall.
  EXPECT_NEAR(racer.transform().position().z, 3.0f, 0.1f);
}

TEST(Contacts, DisablingColliderOrDeactivatingObjectEndsContactWithoutLeaving) {
  std::vector<std::string> journal;
  Engine engine;
  BoxCollider& zone = box(engine, "zone", {0, 0, 0}, {4, 4, 4}, true);
  Rigidbody& a = body(engine, "a", {0, 0, 0}, {1, 1, 1});
  Rigidbody& b = body(engine, "b", {1.5f, 0, 0}, {1, 1, 1});
  a.gameObject().addComponent<ContactJournal>(journal);
  b.gameObject().addComponent<ContactJournal>(journal);
  engine.runFrames(5);
  ASSERT_EQ(journal, (std::vector<std::string>{"a:enter:zone", "b:enter:zone"}));
  journal.clear();

  zone.setEnabled(false);
  engine.runFrames(5);
  EXPECT_TRUE(journal.empty());
  zone.setEnabled(true);
  engine.runFrames(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:enter:zone", "b:enter:zone"}));
  journal.clear();

  b.gameObject().setActive(false);
  engine.runFrames(5);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(engine.system<PhysicsWorld>().contactCount(), 1u);
  b.gameObject().setActive(true);
  engine.runFrames(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:enter:zone"}));
}

TEST(Contacts, DisabledComponentGetsNoContacts) {
  std::vector<std::string> journal;
  Engine engine;
  box(engine, "zone", {0, 0, 0}, {4, 4, 4}, true);
  Rigidbody& a = body(engine, "a", {0, 0, 0}, {1, 1, 1});
  a.gameObject().addComponent<ContactJournal>(journal).setEnabled(false);
  engine.runFrames(5);
  EXPECT_TRUE(journal.empty());
}

// In its first trigger entry: destroys the other trigger's object and disables a third.
class Vandal : public Component {
 public:
  void onTriggerEnter(Collider& other) override {
    ++entries;
    if (entries > 1) return;
    if (GameObject* g = engine().find("doomed")) engine().destroyImmediate(*g);
    if (GameObject* g = engine().find("switched"))
      g->getComponent<BoxCollider>()->setEnabled(false);
    (void)other;
  }
  int entries = 0;
};

TEST(Contacts, CallbacksMayDestroyAndDisableCollidersMidDelivery) {
  Engine engine;
  box(engine, "first", {0, 0, 0}, {4, 4, 4}, true);
  box(engine, "doomed", {0, 0, 0}, {4, 4, 4}, true);
  box(engine, "switched", {0, 0, 0}, {4, 4, 4}, true);
  Rigidbody& a = body(engine, "a", {0, 0, 0}, {1, 1, 1});
  auto& vandal = a.gameObject().addComponent<Vandal>();
  engine.runFrames(10);
  EXPECT_EQ(vandal.entries, 1);
  EXPECT_EQ(engine.system<PhysicsWorld>().contactCount(), 1u);
}

TEST(Contacts, TweenDrivenKinematicBodyHitsDynamicBody) {
  std::vector<std::string> journal;
  Engine engine;
  Rigidbody& javelin = body(engine, "javelin", {0, 0, 0}, {0.5f, 0.5f, 2});
  javelin.setIsKinematic(true);
  Rigidbody& racer = body(engine, "racer", {0, 0, 4}, {1, 1, 1});
  racer.gameObject().addComponent<ContactJournal>(journal);
  tween::moveZ(javelin.gameObject(), 10, 1);

  engine.runFrames(90);

  EXPECT_FLOAT_EQ(javelin.position().z, 10);
  EXPECT_GT(racer.position().z, 10.5f) << "pushed along ahead of the javelin";
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal[0], "racer:hit:javelin");
}

TEST(Contacts, StaticAndKinematicDoNotMeetButTriggersSeeKinematicBodies) {
  std::vector<std::string> journal;
  Engine engine;
  box(engine, "ground", {0, 0, 0}, {4, 4, 4}).gameObject().addComponent<ContactJournal>(journal);
  box(engine, "zone", {0, 0, 0}, {4, 4, 4}, true)
      .gameObject()
      .addComponent<ContactJournal>(journal);
  body(engine, "k", {0, 0, 0}, {1, 1, 1}).setIsKinematic(true);
  engine.runFrames(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"zone:enter:k"}));
}

TEST(Contacts, SceneLoadStartsWithNoContacts) {
  std::vector<std::string> journal;
  Engine engine;
  engine.registerScene(1, [&](Engine& e) {
    box(e, "zone", {0, 0, 0}, {4, 4, 4}, true);
    body(e, "a", {0, 0, 0}, {1, 1, 1}).gameObject().addComponent<ContactJournal>(journal);
  });
  engine.loadSceneNow(1);
  engine.runFrames(5);
  engine.loadSceneNow(1);
  EXPECT_EQ(engine.system<PhysicsWorld>().contactCount(), 0u);
  EXPECT_EQ(engine.system<PhysicsWorld>().colliderCount(), 2u);
  engine.runFrames(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:enter:zone", "a:enter:zone"}));
}

TEST(Contacts, FastBodyDoesNotPassThroughThinWall) {
  std::vector<std::string> journal;
  Engine engine;
  box(engine, "wall", {0, 0, 5}, {4, 4, 0.05f});
  GameObject& bullet = engine.createObject("bullet");
  bullet.addComponent<SphereCollider>().setRadius(0.25f);
  auto& rb = bullet.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  rb.setContinuousDetection(true);
  bullet.addComponent<ContactJournal>(journal);
  rb.setVelocity({0, 0, 150});  // 3 units a step
  engine.runFrames(30);
  EXPECT_LT(rb.position().z, 5);
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal[0], "bullet:hit:wall");
}

TEST(Contacts, ColliderMovedUnderAnotherBodyJoinsIt) {
  Engine engine;
  Rigidbody& rb = body(engine, "racer", {0, 0, 0}, {1, 1, 1});
  BoxCollider& loose = box(engine, "loose", {5, 0, 0}, {1, 1, 1});
  EXPECT_EQ(loose.attachedRigidbody(), nullptr);
  loose.transform().setParent(&rb.transform());
  engine.runFrames(2);
  EXPECT_EQ(loose.attachedRigidbody(), &rb);
  loose.transform().setParent(nullptr);
  engine.runFrames(2);
  EXPECT_EQ(loose.attachedRigidbody(), nullptr);
}
