// Small builders and a contact journal shared by the physics tests.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

// Writes every contact callback as "<object>:<kind>:<other object>".
class ContactJournal : public engine::Component {
 public:
  // Only a reference is kept, so the vector must outlive this component. Journals given the same
  // vector share one list, which keeps the order of callbacks across objects.
  explicit ContactJournal(std::vector<std::string>& lines) : lines_(lines) {}
  void onTriggerEnter(engine::Collider& other) override { note("enter", other); }
  void onTriggerExit(engine::Collider& other) override { note("exit", other); }
  void onCollisionEnter(const engine::Collision& c) override { note("hit", *c.collider); }
  void onCollisionStay(const engine::Collision& c) override { note("stay", *c.collider); }

 private:
  // The other name comes from the object holding the collider, which may be a child of the body: a
  // crate whose box sits on its child "shell" is logged by the floor as "floor:stay:shell".
  void note(const char* kind, engine::Collider& other) {
    lines_.push_back(gameObject().name() + ":" + kind + ":" + other.gameObject().name());
  }
  std::vector<std::string>& lines_;
};

// Each fixed step moves its body by velocity x step time.
class Driver : public engine::Component {
 public:
  explicit Driver(glm::vec3 velocity) : velocity_(velocity) {}
  void fixedUpdate() override {
    // The body is looked up each step and used unchecked, so the object needs a Rigidbody before
    // its first fixed step. At 0.02 s a step, a velocity of 10 moves it 0.2.
    getComponent<engine::Rigidbody>()->move(velocity_ * engine::Time::fixedDeltaTime);
  }

 private:
  glm::vec3 velocity_;
};

inline engine::BoxCollider& box(engine::Engine& e, const std::string& name, glm::vec3 position,
                                glm::vec3 size, bool trigger = false) {
  engine::GameObject& o = e.createObject(name);
  o.transform().setPosition(position);
  auto& c = o.addComponent<engine::BoxCollider>();
  c.setSize(size);
  c.setIsTrigger(trigger);
  return c;
}

inline engine::Rigidbody& body(engine::Engine& e, const std::string& name, glm::vec3 position,
                               glm::vec3 size, bool gravity = false) {
  // The box is left solid, as no trigger flag is passed on.
  engine::BoxCollider& c = box(e, name, position, size);
  auto& rb = c.gameObject().addComponent<engine::Rigidbody>();
  rb.setUseGravity(gravity);
  return rb;
}

// Keeps journal order. A prefix matches only at a line's start, so "racer:" picks "racer:enter:T2"
// but not "T2:enter:racer"; the colon also shuts out longer names.
inline std::vector<std::string> linesOf(const std::vector<std::string>& all,
                                        const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : all)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

}  // namespace physics_test
