// One physics step of a race-sized world (3 driven racers, 60 solid colliders, 40 trigger volumes)
// through the engine's physics layer, beside a bare Bullet world holding the same bodies. The
// ratio of the two is the layer's overhead: syncing poses, moves, contact sets and callbacks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kSegments = 40;
constexpr float kSegmentLength = 10;
constexpr float kSpeed = 10;
constexpr float kStep = 0.02f;
constexpr float kLanes[] = {-3, 0, 3};

// The size is the full edge length; BareRace::add halves it, since Bullet's box shape takes half
// extents.
struct Box {
  glm::vec3 position;
  glm::vec3 size;
};

// 20 ground slabs and 40 walls beside the lanes; one trigger volume per segment.
std::vector<Box> solids() {
  std::vector<Box> out;
  // Slab centres at z 10, 30 and so on up to 390 with length 20 cover z 0 to 400 without gaps, and
  // the tops lie at y 0.
  for (int i = 0; i < 20; ++i) out.push_back({{0, -0.5f, 20.0f * i + 10}, {12, 1, 20}});
  // Odd walls stand at x 7 and even ones at -7, with inner faces at 6.5, clear of the outer lanes
  // at 3 and -3.
  for (int i = 0; i < 40; ++i) out.push_back({{i % 2 ? 7.0f : -7.0f, 1, 10.0f * i + 5}, {1, 2, 1}});
  return out;
}

// The volumes meet end to end, centred at z 5, 15 and so on up to 395, so a racer crosses into the
// next one every 10 units, which at 0.2 units a step is every 50 steps.
std::vector<Box> triggers() {
  std::vector<Box> out;
  for (int i = 0; i < kSegments; ++i)
    out.push_back({{0, 2, kSegmentLength * i + kSegmentLength / 2}, {12, 4, kSegmentLength}});
  return out;
}

// Racers turn back at z 380, 20 units before the ground ends at 400.
constexpr float kTrackEnd = kSegments * kSegmentLength - 20;

// Counts the contact callbacks its racer receives, which makes their delivery part of the measured
// work and gives the figure for callbacks per step.
class ContactCounter : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider&) override { ++count; }
  void onTriggerExit(engine::Collider&) override { ++count; }
  void onCollisionEnter(const engine::Collision&) override { ++count; }
  void onCollisionStay(const engine::Collision&) override { ++count; }
  long count = 0;
};

// The race through the engine's components.
class EngineRace {
 public:
  EngineRace() {
    engine::Log::setConsoleEnabled(false);
    for (const Box& b : solids()) add(b, false);
    for (const Box& b : triggers()) add(b, true);
    for (float x : kLanes) {
      engine::GameObject& o = engine_.createObject("Racer");
      o.transform().setPosition({x, 0.5f, 1});
      o.addComponent<engine::BoxCollider>();
      auto& rb = o.addComponent<engine::Rigidbody>();
      rb.setConstraints(engine::RigidbodyConstraints::FreezeRotation);
      counters_.push_back(&o.addComponent<ContactCounter>());
      racers_.push_back(&rb);
    }
    // Ten untimed steps let the racers settle on the ground before measuring; BareRace does the
    // same.
    for (int i = 0; i < 10; ++i) world().fixedStep(kStep);
  }

  void step() {
    for (engine::Rigidbody* rb : racers_) {
      // Sends a racer back to z 1 in its own lane, so the run can go on for any number of steps.
      if (rb->position().z > kTrackEnd) rb->setPosition({rb->position().x, 0.5f, 1});
      rb->move({0, 0, kSpeed * kStep});
    }
    // Steps the physics world directly, so no other part of an engine frame is timed.
    world().fixedStep(kStep);
  }

  engine::PhysicsWorld& world() { return engine_.system<engine::PhysicsWorld>(); }
  long callbacks() const {
    long n = 0;
    for (auto* c : counters_) n += c->count;
    return n;
  }

 private:
  void add(const Box& b, bool trigger) {
    engine::GameObject& o = engine_.createObject(trigger ? "Ground" : "Solid");
    o.setTag(trigger ? "Ground" : "Untagged");
    o.transform().setPosition(b.position);
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setSize(b.size);
    c.setIsTrigger(trigger);
  }

  engine::Engine engine_;
  std::vector<engine::Rigidbody*> racers_;
  std::vector<ContactCounter*> counters_;
};

// The same bodies straight in Bullet, configured as the engine's world configures it; each racer
// gets its move as a velocity, the least a game must do without the layer.
class BareRace {
 public:
  BareRace()
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
        racerShape_(btVector3(0.5f, 0.5f, 0.5f)) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes bounding boxes only for active objects, which leaves out the sleeping
    // static boxes.
    world_.setForceUpdateAllAabbs(false);
    for (const Box& b : solids()) add(b, false);
    for (const Box& b : triggers()) add(b, true);
    btVector3 inertia;
    racerShape_.calculateLocalInertia(1, inertia);
    for (float x : kLanes) {
      auto rb = std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &racerShape_, inertia));
      rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, 0.5f, 1)));
      // Stops rotation, matching FreezeRotation in EngineRace.
      rb->setAngularFactor(0);
      world_.addRigidBody(rb.get());
      racers_.push_back(std::move(rb));
    }
    // With zero substeps allowed, Bullet advances by exactly kStep in one step instead of
    // accumulating time.
    for (int i = 0; i < 10; ++i) world_.stepSimulation(kStep, 0);
  }
  // Members are destroyed in reverse order, objects and racers before world_, so they must leave
  // the world first or it would hold pointers to freed bodies.
  ~BareRace() {
    for (auto& rb : racers_) world_.removeRigidBody(rb.get());
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }

  void step() {
    for (auto& rb : racers_) {
      btTransform t = rb->getWorldTransform();
      if (t.getOrigin().z() > kTrackEnd) {
        t.setOrigin(btVector3(t.getOrigin().x(), 0.5f, 1));
        rb->setWorldTransform(t);
      }
      const btVector3 v = rb->getLinearVelocity();
      // A sleeping body would not be moved by its new velocity, so it is woken first.
      rb->activate(true);
      // Only z is overwritten; x and y keep what gravity and contacts made of them.
      rb->setLinearVelocity(btVector3(v.x(), v.y(), kSpeed));
    }
    world_.stepSimulation(kStep, 0);
  }

 private:
  void add(const Box& b, bool trigger) {
    // Bullet does not own shapes, so shapes_ keeps them alive for the objects that use them.
    shapes_.push_back(
        std::make_unique<btBoxShape>(btVector3(b.size.x / 2, b.size.y / 2, b.size.z / 2)));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes_.back().get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                     btVector3(b.position.x, b.position.y, b.position.z)));
    // Trigger volumes still produce contacts but push nothing away.
    if (trigger)
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Adding computes the bounding box, so the transform has to be set before. The mask excludes
    // other static objects, so the boxes form no pairs among themselves.
    world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    o->setActivationState(ISLAND_SLEEPING);
    objects_.push_back(std::move(o));
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btBoxShape racerShape_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btRigidBody>> racers_;
};

void BM_EngineWorldStep(benchmark::State& state) {
  EngineRace race;
  // Taken after construction, so the callbacks of the settling steps are left out.
  const long before = race.callbacks();
  for (auto _ : state) race.step();
  state.counters["callbacks/step"] =
      benchmark::Counter(double(race.callbacks() - before), benchmark::Counter::kAvgIterations);
  state.counters["pairs"] = double(race.world().contactCount());
}
BENCHMARK(BM_EngineWorldStep);

void BM_BareBulletStep(benchmark::State& state) {
  BareRace race;
  for (auto _ : state) race.step();
}
BENCHMARK(BM_BareBulletStep);

// Both worlds step by turns, each timed on its own, so the ratio comes from one run.
void BM_LayerOverhead(benchmark::State& state) {
  EngineRace layer;
  BareRace bare;
  using Clock = std::chrono::steady_clock;
  Clock::duration layerTime{}, bareTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    layer.step();
    const auto t1 = Clock::now();
    bare.step();
    layerTime += t1 - t0;
    bareTime += Clock::now() - t1;
  }
  const double layerUs = std::chrono::duration<double, std::micro>(layerTime).count();
  const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count();
  const double steps = double(state.iterations());
  state.counters["layer_us"] = layerUs / steps;
  state.counters["bare_us"] = bareUs / steps;
  // The extra cost relative to bare Bullet: 150 us against 100 us gives 50.
  state.counters["overhead_%"] = 100 * (layerUs / bareUs - 1);
}
BENCHMARK(BM_LayerOverhead);

}  // namespace
