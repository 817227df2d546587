// One physics step of a race-sized world (3 driven racers, 60 solid colliders, 40 trigger volumes)
// through the engine's physics layer, beside a bare Bullet world holding the same bodies. The
// ratio of the two is the layer's overhead: syncing poses, moves, contact sets and callbacks.
#include <benchmark/benchmark.h>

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

struct Box {
  glm::vec3 position;
  glm::vec3 size;
};

// 20 ground slabs and 40 walls beside the lanes; one trigger volume per segment.
std::vector<Box> solids() {
  std::vector<Box> out;
  for (int i = 0; i < 20; ++i) out.push_back({{0, -0.5f, 20.0f * i + 10}, {12, 1, 20}});
  for (int i = 0; i < 40; ++i) out.push_back({{i % 2 ? 7.0f : -7.0f, 1, 10.0f * i + 5}, {1, 2, 1}});
  return out;
}

std::vector<Box> triggers() {
  std::vector<Box> out;
  for (int i = 0; i < kSegments; ++i)
    out.push_back({{0, 2, kSegmentLength * i + kSegmentLength / 2}, {12, 4, kSegmentLength}});
  return out;
}

constexpr float kTrackEnd = kSegments * kSegmentLength - 20;

class ContactCounter : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider&) override { ++count; }
  void onTriggerExit(engine::Collider&) override { ++count; }
  void onCollisionEnter(const engine::Collision&) override { ++count; }
  void onCollisionStay(const engine::Collision&) override { ++count; }
  long count = 0;
};

void BM_EngineWorldStep(benchmark::State& state) {
  engine::Log::setConsoleEnabled(false);
  engine::Engine engine;
  auto add = [&](const Box& b, bool trigger) {
    engine::GameObject& o = engine.createObject(trigger ? "Ground" : "Solid");
    o.setTag(trigger ? "Ground" : "Untagged");
    o.transform().setPosition(b.position);
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setSize(b.size);
    c.setIsTrigger(trigger);
  };
  for (const Box& b : solids()) add(b, false);
  for (const Box& b : triggers()) add(b, true);
  std::vector<engine::Rigidbody*> racers;
  std::vector<ContactCounter*> counters;
  for (float x : kLanes) {
    engine::GameObject& o = engine.createObject("Racer");
    o.transform().setPosition({x, 0.5f, 1});
    o.addComponent<engine::BoxCollider>();
    auto& rb = o.addComponent<engine::Rigidbody>();
    rb.setConstraints(engine::RigidbodyConstraints::FreezeRotation);
    counters.push_back(&o.addComponent<ContactCounter>());
    racers.push_back(&rb);
  }
  engine::PhysicsWorld& world = engine.system<engine::PhysicsWorld>();
  for (int i = 0; i < 10; ++i) world.fixedStep(kStep);

  for (auto _ : state) {
    for (engine::Rigidbody* rb : racers) {
      if (rb->position().z > kTrackEnd) rb->setPosition({rb->position().x, 0.5f, 1});
      rb->move({0, 0, kSpeed * kStep});
    }
    world.fixedStep(kStep);
  }
  long contacts = 0;
  for (auto* c : counters) contacts += c->count;
  state.counters["callbacks/step"] =
      benchmark::Counter(double(contacts), benchmark::Counter::kAvgIterations);
  state.counters["pairs"] = double(world.contactCount());
}
BENCHMARK(BM_EngineWorldStep);

// The same bodies straight in Bullet, configured as the engine's world configures it; each racer
// gets its move as a velocity, the least a game must do without the layer.
void BM_BareBulletStep(benchmark::State& state) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.setForceUpdateAllAabbs(false);
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  auto add = [&](const Box& b, bool trigger) {
    shapes.push_back(
        std::make_unique<btBoxShape>(btVector3(b.size.x / 2, b.size.y / 2, b.size.z / 2)));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                     btVector3(b.position.x, b.position.y, b.position.z)));
    if (trigger)
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    o->setActivationState(ISLAND_SLEEPING);
    objects.push_back(std::move(o));
  };
  for (const Box& b : solids()) add(b, false);
  for (const Box& b : triggers()) add(b, true);
  btBoxShape racerShape(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia;
  racerShape.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> racers;
  for (float x : kLanes) {
    auto rb = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &racerShape, inertia));
    rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, 0.5f, 1)));
    rb->setAngularFactor(0);
    world.addRigidBody(rb.get());
    racers.push_back(std::move(rb));
  }
  for (int i = 0; i < 10; ++i) world.stepSimulation(kStep, 0);

  for (auto _ : state) {
    for (auto& rb : racers) {
      btTransform t = rb->getWorldTransform();
      if (t.getOrigin().z() > kTrackEnd) {
        t.setOrigin(btVector3(t.getOrigin().x(), 0.5f, 1));
        rb->setWorldTransform(t);
      }
      btVector3 v = rb->getLinearVelocity();
      rb->activate(true);
      rb->setLinearVelocity(btVector3(v.x(), v.y(), kSpeed));
    }
    world.stepSimulation(kStep, 0);
  }
  for (auto& rb : racers) world.removeRigidBody(rb.get());
  for (auto& o : objects) world.removeCollisionObject(o.get());
}
BENCHMARK(BM_BareBulletStep);

}  // namespace
