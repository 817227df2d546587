// The physics world's contacts: each step's touching collider pairs compared with the last step's,
// turned into events for the components that listen, and delivered once the step is over.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// How close two colliders count as touching. A body the solver holds against a wall rests at
// about zero separation, a hair on either side of it from one step to the next; without some room
// a body pressed to a wall before it could break it would never be reported as meeting it.
constexpr float touching = 0.005f;

uint64_t pairKey(uint32_t idA, uint32_t idB) {
  return (uint64_t(std::min(idA, idB)) << 32) | std::max(idA, idB);
}

}  // namespace

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    shape = compound->getChildShape(childIndex);
  }
  return static_cast<Collider*>(shape->getUserPointer());
}

void PhysicsWorld::gatherContacts() {
  rawPoints_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > touching) continue;
      Collider* c0 = colliderOf(m->getBody0(), p.m_index0);
      Collider* c1 = colliderOf(m->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0->attached_ && c0->attached_ == c1->attached_) continue;
      // The normal points from body 1 towards body 0; store it for the lower id collider.
      const bool first = c0->id_ < c1->id_;
      ContactPoint point;
      point.point = toGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      point.normal = toGlm(p.m_normalWorldOnB) * (first ? 1.0f : -1.0f);
      point.separation = p.getDistance();
      rawPoints_.push_back({pairKey(c0->id_, c1->id_), first ? c0 : c1, first ? c1 : c0, point});
    }
  }
  // Trigger pairs touch or not: a trigger reports no contact points.
  for (const auto& [c0, c1] : triggerTouches_) {
    if (c0 == c1 || (c0->attached_ && c0->attached_ == c1->attached_)) continue;
    const bool first = c0->id_ < c1->id_;
    rawPoints_.push_back({pairKey(c0->id_, c1->id_), first ? c0 : c1, first ? c1 : c0, {}});
  }
  // By pair, each pair's points in the order they were found. A manifold's points come one after
  // another with one key: its runs sorted by key, then by where they start, put the points in the
  // order a stable sort of them would, from a plain sort of fewer, small entries.
  const uint32_t pointCount = static_cast<uint32_t>(rawPoints_.size());
  rawRuns_.clear();
  for (uint32_t i = 0; i < pointCount; ++i) {
    if (rawRuns_.empty() || rawRuns_.back().key != rawPoints_[i].key)
      rawRuns_.push_back({rawPoints_[i].key, i, 0});
    ++rawRuns_.back().count;
  }
  std::sort(rawRuns_.begin(), rawRuns_.end(), [](const RawRun& x, const RawRun& y) {
    return x.key != y.key ? x.key < y.key : x.first < y.first;
  });
  current_.clear();
  points_.resize(pointCount);
  uint32_t n = 0;
  for (const RawRun& run : rawRuns_) {
    const RawPoint& r = rawPoints_[run.first];
    if (current_.empty() || current_.back().key != r.key)
      current_.push_back({r.key, r.a, r.b, r.a->isTrigger_ || r.b->isTrigger_, n, 0, {}});
    for (uint32_t k = run.first; k < run.first + run.count; ++k) points_[n++] = rawPoints_[k].onA;
    current_.back().pointCount += run.count;
  }

  events_.clear();
  collisionCount_ = 0;
  // Left first, then entered, then continuing.
  std::vector<const Pair*>& entered = entered_;
  std::vector<Pair*>& continuing = continuing_;
  entered.clear();
  continuing.clear();
  const size_t before = previous_.size(), now = current_.size();
  size_t i = 0, j = 0;
  while (i < before || j < now) {
    if (j == now || (i < before && previous_[i].key < current_[j].key)) {
      const Pair& left = previous_[i++];
      if (left.trigger) {
        queueEvents(EventKind::triggerExit, left, true);
        queueEvents(EventKind::triggerExit, left, false);
      }
    } else if (i == before || current_[j].key < previous_[i].key) {
      entered.push_back(&current_[j++]);
    } else {
      if (!current_[j].trigger) {
        current_[j].quiet[0] = previous_[i].quiet[0];
        current_[j].quiet[1] = previous_[i].quiet[1];
        continuing.push_back(&current_[j]);
      }
      ++i;
      ++j;
    }
  }
  for (const Pair* p : entered) {
    const EventKind kind = p->trigger ? EventKind::triggerEnter : EventKind::collisionEnter;
    queueEvents(kind, *p, true);
    queueEvents(kind, *p, false);
  }
  // A side found with nobody listening for the contact going on is not looked at again until a
  // component may have come (the hierarchy version went up) or its collider went to another body.
  const uint64_t version = engine_.hierarchyVersion();
  for (Pair* p : continuing)
    for (int side = 0; side < 2; ++side) {
      Pair::Quiet& quiet = p->quiet[side];
      const Rigidbody* body = (side == 0 ? p->a : p->b)->attached_;
      if (quiet.known && quiet.version == version && quiet.body == body) continue;
      if (!queueEvents(EventKind::collisionStay, *p, side == 0)) quiet = {true, version, body};
    }
  previous_.swap(current_);
}

int PhysicsWorld::makeCollision(const Pair& pair, bool forA) {
  Collider& self = forA ? *pair.a : *pair.b;
  Collider& other = forA ? *pair.b : *pair.a;
  // The step's collisions take the places of the last step's, keeping their lists of points.
  if (collisionCount_ == collisions_.size()) collisions_.emplace_back();
  Collision& collision = collisions_[collisionCount_];
  collision.collider = &other;
  collision.rigidbody = other.attached_;
  const auto first = points_.begin() + pair.firstPoint;
  collision.contacts.assign(first, first + pair.pointCount);
  if (!forA)
    for (ContactPoint& point : collision.contacts) point.normal = -point.normal;
  // As the two met: the velocities going into the step, before the contact changed them.
  const glm::vec3 mine = self.attached_ ? self.attached_->stepVelocity_ : glm::vec3(0);
  const glm::vec3 theirs = other.attached_ ? other.attached_->stepVelocity_ : glm::vec3(0);
  collision.relativeVelocity = mine - theirs;
  return static_cast<int>(collisionCount_++);
}

bool PhysicsWorld::queueEvents(EventKind kind, const Pair& pair, bool forA) {
  static constexpr uint8_t idle[] = {Component::idleTriggerExit, Component::idleTriggerEnter,
                                     Component::idleCollisionEnter, Component::idleCollisionStay};
  const uint8_t skip = idle[static_cast<int>(kind)];
  Collider& self = forA ? *pair.a : *pair.b;
  Collider& other = forA ? *pair.b : *pair.a;
  // The collider's own object, then its body's if that is another.
  GameObject* const own = &self.gameObject();
  GameObject* const body = self.attached_ ? &self.attached_->gameObject() : own;
  // The collision is put together once, and only when someone listens for it.
  int collision = -1;
  bool heard = false;
  for (GameObject* object = own;; object = body) {
    for (const auto& component : object->components()) {
      if (!component->alive() || (component->idleHooks_ & skip)) continue;
      if (collision < 0 && !pair.trigger) collision = makeCollision(pair, forA);
      events_.push_back({kind, Ref<Collider>(self), Ref<Collider>(other),
                         Ref<Component>(component.get()), uint32_t(collision)});
      heard = true;
    }
    if (object == body) return heard;
  }
}

void PhysicsWorld::deliverContacts() {
  for (const Event& e : events_) {
    Component* target = e.target.get();
    Collider* self = e.self.get();
    Collider* other = e.other.get();
    // A collider taken out of the world by an earlier callback has no contacts any more.
    if (!target || !self || !other || !self->world_ || !other->world_) continue;
    if (!target->isActiveAndEnabled()) continue;
    switch (e.kind) {
      case EventKind::triggerExit:
        engine_.guarded("onTriggerExit", [&] { target->onTriggerExit(*other); });
        break;
      case EventKind::triggerEnter:
        engine_.guarded("onTriggerEnter", [&] { target->onTriggerEnter(*other); });
        break;
      case EventKind::collisionEnter:
        engine_.guarded("onCollisionEnter",
                        [&] { target->onCollisionEnter(collisions_[e.collision]); });
        break;
      case EventKind::collisionStay:
        engine_.guarded("onCollisionStay",
                        [&] { target->onCollisionStay(collisions_[e.collision]); });
        break;
    }
  }
  events_.clear();
}

void PhysicsWorld::forgetContactsOf(const Collider& c) {
  std::erase_if(previous_, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
}

}  // namespace engine
