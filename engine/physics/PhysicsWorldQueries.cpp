// The physics world's queries: rays and overlaps against the colliders as the scene has them now.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsGroups.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_groups;

// Answers ray and overlap questions by running Bullet's own tests and mapping each object and
// child index back to its Collider through colliderOf. Poses are first brought over from the
// scene, so a query sees moves made since the last step; this sync also wakes a dynamic body that
// code has moved. Both kinds of query filter by the same groups and order their results by rules
// that do not depend on Bullet's traversal.
void PhysicsWorld::prepareQuery() {
  syncFromScene();
}

std::vector<RaycastHit> PhysicsWorld::rayTestAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 bool hitTriggers) {
  std::vector<RaycastHit> hits;
  const float length = glm::length(direction);
  // A zero direction has no unit vector to divide out, and the negated test turns away a NaN
  // distance along with zero and negative ones.
  if (length < 1e-9f || !(maxDistance > 0)) return hits;
  prepareQuery();
  // Bullet needs an end point; "unlimited" reaches well past any track.
  const float reach = std::isinf(maxDistance) ? 1e4f : maxDistance;
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + direction / length * reach);

  struct AllHits : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world;
    std::vector<RaycastHit>* hits;
    btVector3 from, to;
    float reach;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      // Bullet fills the shape info for a compound's part, with the part's index in the triangle
      // field; a plain object leaves it null, hence -1.
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = world->colliderOf(r.m_collisionObject, child);
      if (!c) return m_closestHitFraction;
      btVector3 normal = r.m_hitNormalLocal;
      if (!normalInWorld) normal = r.m_collisionObject->getWorldTransform().getBasis() * normal;
      RaycastHit hit;
      hit.collider = c;
      hit.rigidbody = c->attachedRigidbody();
      hit.point = toGlm(from.lerp(to, r.m_hitFraction));
      hit.normal = toGlm(normal.normalized());
      // The ray is exactly reach long whatever the direction's length, so a fraction of 0.25 on a
      // reach of 40 is a distance of 10.
      hit.distance = r.m_hitFraction * reach;
      hits->push_back(hit);
      return m_closestHitFraction;  // keeps every later hit in range
    }
  } callback;
  callback.world = this;
  callback.hits = &hits;
  callback.from = from;
  callback.to = to;
  callback.reach = reach;
  // Bullet wants both sides to agree: the mask must hold the object's group, and the object's own
  // mask must hold the query group.
  callback.m_collisionFilterGroup = query;
  callback.m_collisionFilterMask = hitTriggers ? everything : solids;
  world_->rayTest(from, to, callback);
  // Equal distances fall back to the collider's id, so ties come out in a repeatable order.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance ||
           (a.distance == b.distance && a.collider->id_ < b.collider->id_);
  });
  return hits;
}

namespace {

// Gathers one entry per contact point, so an object touched at several points appears several
// times until overlap thins them out.
struct Overlaps : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  std::vector<std::pair<const btCollisionObject*, int>> found;
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance is a gap between the shapes; exactly zero still counts as touching.
    if (p.getDistance() > 0) return 0;
    // Bullet may pass the probe as either side, so the other side is the one found.
    if (w0->getCollisionObject() == probe) {
      found.emplace_back(w1->getCollisionObject(), index1);
    } else {
      found.emplace_back(w0->getCollisionObject(), index0);
    }
    return 0;
  }
};

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius,
                                                   bool hitTriggers) {
  btSphereShape sphere(std::max(radius, 1e-4f));
  return overlap(sphere, btTransform(btQuaternion::getIdentity(), toBt(centre)), hitTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapBox(const glm::vec3& centre,
                                                const glm::vec3& halfExtents,
                                                const glm::quat& rotation, bool hitTriggers) {
  // Signs are dropped and flat sides get a little thickness: (0, 2, -3) becomes (0.0001, 2, 3).
  btBoxShape box(toBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
  return overlap(box, toBt(centre, rotation), hitTriggers);
}

std::vector<Collider*> PhysicsWorld::overlap(btCollisionShape& shape, const btTransform& pose,
                                             bool hitTriggers) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  prepareQuery();
  Overlaps callback;
  callback.probe = &probe;
  callback.m_collisionFilterGroup = query;
  callback.m_collisionFilterMask = hitTriggers ? everything : solids;
  world_->contactTest(&probe, callback);
  std::vector<Collider*> out;
  for (const auto& [object, index] : callback.found)
    if (Collider* c = colliderOf(object, index)) out.push_back(c);
  // Sorting by id puts repeats side by side, which unique needs: ids 7, 3, 7 become 3, 7, 7 and
  // then 3, 7.
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->id_ < b->id_; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace engine
