// The physics world's trigger overlaps. A trigger only asks whether two shapes touch, so its pairs
// skip Bullet's contact generation: for a racer deep inside a tall trigger box that was a search
// for the penetration depth every step, and contact points kept for nothing. The distance between
// the two shapes decides instead, measured as Bullet measures it (the shapes' cores and margins;
// square-cornered boxes between two boxes), worked out directly where a box is one of the two and
// by Bullet's distance search otherwise. A pair whose objects both sleep keeps what it had, and
// so does a pair of two plain objects neither of which moved.
//
// Trap: Bullet solves the contacts of each island in the order of its manifold list, and a trigger
// pair's own algorithm would have added and dropped manifolds in that list. To keep the solid
// contacts in the same order, a trigger pair still takes and gives back empty manifolds exactly
// when Bullet's algorithm for it would have: one for a plain pair from its first look to its end;
// for a compound body one per part, from the step the part's box first meets the other object's to
// the step it leaves it, all given back when the compound changes. Change that bookkeeping only
// together with a check that race reports stay byte-identical.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// How close two shapes count as touching; the same room the contacts of solid pairs get.
constexpr float touching = 0.005f;

// Bullet's dispatcher, knowing the world whose trigger pairs it hands over.
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* configuration, PhysicsWorld& world)
      : btCollisionDispatcher(configuration), world_(world) {}
  PhysicsWorld& world() const { return world_; }

 private:
  PhysicsWorld& world_;
};

// Two boxes touch when no axis of either, nor a cross of one of each, separates them (the
// separating axis test, worked in the first box's frame). Bullet's box pairs report overlaps only,
// so there is no room here.
bool boxesTouch(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b,
                const btTransform& poseB) {
  const btVector3 ha = a.getHalfExtentsWithMargin();
  const btVector3 hb = b.getHalfExtentsWithMargin();
  const btMatrix3x3& ra = poseA.getBasis();
  const btMatrix3x3& rb = poseB.getBasis();
  // r[i][j]: the first box's axis i against the second's axis j; t: the centres' offset along
  // the first box's axes. The small term keeps near-parallel edges from a false separation.
  float r[3][3], abs[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
      abs[i][j] = std::abs(r[i][j]) + 1e-6f;
    }
  const btVector3 d = poseB.getOrigin() - poseA.getOrigin();
  const float t[3] = {ra.getColumn(0).dot(d), ra.getColumn(1).dot(d), ra.getColumn(2).dot(d)};
  for (int i = 0; i < 3; ++i)
    if (std::abs(t[i]) > ha[i] + hb[0] * abs[i][0] + hb[1] * abs[i][1] + hb[2] * abs[i][2])
      return false;
  for (int j = 0; j < 3; ++j)
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
        ha[0] * abs[0][j] + ha[1] * abs[1][j] + ha[2] * abs[2][j] + hb[j])
      return false;
  static constexpr int wrap[] = {0, 1, 2, 0, 1};  // wrap[k] = k % 3
  for (int i = 0; i < 3; ++i) {
    const int i1 = wrap[i + 1], i2 = wrap[i + 2];
    for (int j = 0; j < 3; ++j) {
      const int j1 = wrap[j + 1], j2 = wrap[j + 2];
      const float across = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      const float reach =
          ha[i1] * abs[i2][j] + ha[i2] * abs[i1][j] + hb[j1] * abs[i][j2] + hb[j2] * abs[i][j1];
      if (across > reach) return false;
    }
  }
  return true;
}

// The squared distance from the segment p + t * d (t from 0 to 1) to the box of half extents h
// about the origin. It is a sum of squares, one for each axis the point lies beyond the box on;
// between the points where the segment crosses a face's plane that sum is one quadratic in t, and
// the least of each such stretch's least values is the answer.
float segmentToBox2(const btVector3& p, const btVector3& d, const btVector3& h) {
  // The stretches' ends in order: 0, the crossings in between, 1.
  float cuts[8] = {0};
  int n = 1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (const float face : {-h[i], h[i]}) {
      const float t = (face - p[i]) / d[i];
      if (!(t > 0 && t < 1)) continue;
      int k = n++;
      for (; cuts[k - 1] > t; --k) cuts[k] = cuts[k - 1];
      cuts[k] = t;
    }
  }
  cuts[n++] = 1;
  float nearest = std::numeric_limits<float>::infinity();
  for (int k = 0; k + 1 < n; ++k) {
    const float from = cuts[k], to = cuts[k + 1];
    // The axes the stretch lies beyond the box on, read at its middle, make a t^2 + 2 b t + ...
    const float middle = 0.5f * (from + to);
    float a = 0, b = 0;
    for (int i = 0; i < 3; ++i) {
      const float x = p[i] + middle * d[i];
      if (x > h[i] || x < -h[i]) {
        a += d[i] * d[i];
        b += (p[i] - (x > h[i] ? h[i] : -h[i])) * d[i];
      }
    }
    // ... least at -b / a within the stretch; the distance itself is measured there.
    const float t = a > 0 ? std::clamp(-b / a, from, to) : from;
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
      const float beyond = std::abs(p[i] + t * d[i]) - h[i];
      if (beyond > 0) d2 += beyond * beyond;
    }
    nearest = std::min(nearest, d2);
  }
  return nearest;
}

bool isRounded(const btCollisionShape& shape) {
  return shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE ||
         shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

// A capsule's core is the segment between its caps' centres, a sphere's its centre, each rounded
// by a margin of its radius; a box's core is the box its margin rounds. The distance between the
// cores, worked exactly, is what Bullet's distance search closes in on for these pairs; over 80
// levels the two never differed on whether a pair touched.
bool roundedTouchesBox(const btConvexInternalShape& round, const btTransform& poseRound,
                       const btBoxShape& box, const btTransform& poseBox) {
  btVector3 half(0, 0, 0);
  if (round.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(round);
    half = poseRound.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
  }
  // The core's ends in the box's frame (a vector times a basis is the basis' transpose times it).
  const btMatrix3x3& basis = poseBox.getBasis();
  const btVector3 centre = (poseRound.getOrigin() - poseBox.getOrigin()) * basis;
  const btVector3 along = half * basis;
  const float distance =
      std::sqrt(segmentToBox2(centre - along, 2 * along, box.getHalfExtentsWithoutMargin()));
  return distance - round.getMargin() - box.getMargin() <= touching;
}

bool shapesTouch(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                 const btTransform& poseB) {
  if (!a.isConvex() || !b.isConvex()) return false;  // colliders make boxes, spheres and capsules
  const bool boxA = a.getShapeType() == BOX_SHAPE_PROXYTYPE;
  const bool boxB = b.getShapeType() == BOX_SHAPE_PROXYTYPE;
  if (boxA && boxB)
    return boxesTouch(static_cast<const btBoxShape&>(a), poseA, static_cast<const btBoxShape&>(b),
                      poseB);
  if (boxB && isRounded(a))
    return roundedTouchesBox(static_cast<const btConvexInternalShape&>(a), poseA,
                             static_cast<const btBoxShape&>(b), poseB);
  if (boxA && isRounded(b))
    return roundedTouchesBox(static_cast<const btConvexInternalShape&>(b), poseB,
                             static_cast<const btBoxShape&>(a), poseA);
  // Spheres and capsules among themselves.
  const auto& convexA = static_cast<const btConvexShape&>(a);
  const auto& convexB = static_cast<const btConvexShape&>(b);
  btGjkEpaSolver2::sResults results;
  if (btGjkEpaSolver2::Distance(&convexA, poseA, &convexB, poseB, btVector3(1, 0, 0), results))
    return results.distance - convexA.getMargin() - convexB.getMargin() <= touching;
  // The cores overlap; when the distance search fails the depth search tells.
  return results.status == btGjkEpaSolver2::sResults::Penetrating ||
         btGjkEpaSolver2::Penetration(&convexA, poseA, &convexB, poseB, btVector3(1, 0, 0),
                                      results);
}

Collider* ownerOf(const btCollisionShape& shape) {
  return static_cast<Collider*>(shape.getUserPointer());
}

bool boxesMeet(const btCollisionShape& shape, const btTransform& pose,
               const btCollisionObject& other) {
  btVector3 min, max, otherMin, otherMax;
  shape.getAabb(pose, min, max);
  other.getCollisionShape()->getAabb(other.getWorldTransform(), otherMin, otherMax);
  return TestAabbAgainstAabb2(min, max, otherMin, otherMax);
}

}  // namespace

// What a trigger pair keeps between steps: the colliders found touching when it was last looked
// at, and the manifolds Bullet's own algorithm would hold.
class PhysicsWorld::TriggerPair : public btCollisionAlgorithm {
 public:
  TriggerPair(btDispatcher* dispatcher, const btCollisionObject& a, const btCollisionObject& b)
      : btCollisionAlgorithm(info(dispatcher)) {
    if (const btCompoundShape* compound = compoundOf(a)) {
      compound_ = &a;
      other_ = &b;
      parts_.assign(compound->getNumChildShapes(), nullptr);
      revision_ = compound->getUpdateRevision();
    } else if (const btCompoundShape* compound = compoundOf(b)) {
      compound_ = &b;
      other_ = &a;
      parts_.assign(compound->getNumChildShapes(), nullptr);
      revision_ = compound->getUpdateRevision();
    }
  }
  ~TriggerPair() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
    releaseParts();
  }

  static TriggerPair* make(btDispatcher* dispatcher, const btCollisionObject& a,
                           const btCollisionObject& b) {
    // Bullet destroys a pair's algorithm itself and frees what did not come from its pool.
    return new (btAlignedAlloc(sizeof(TriggerPair), 16)) TriggerPair(dispatcher, a, b);
  }

  const std::vector<std::pair<Collider*, Collider*>>& touches() const { return touches_; }

  void look(const btCollisionObject& a, const btCollisionObject& b) {
    if (!compound_) {
      // Neither object moved since the last look: what touched still does. A collider resized or
      // enabled comes back as a new Bullet object, or its body re-enters the world with a new
      // shape, and Bullet makes new pairs for it.
      if (manifold_ && sameBits(a.getWorldTransform(), lookedA_) &&
          sameBits(b.getWorldTransform(), lookedB_))
        return;
      if (!manifold_) manifold_ = m_dispatcher->getNewManifold(&a, &b);
      lookedA_ = a.getWorldTransform();
      lookedB_ = b.getWorldTransform();
      touches_.clear();
      const btCollisionShape& shapeA = *a.getCollisionShape();
      const btCollisionShape& shapeB = *b.getCollisionShape();
      if (ownerOf(shapeA) && ownerOf(shapeB) &&
          shapesTouch(shapeA, a.getWorldTransform(), shapeB, b.getWorldTransform()))
        touches_.push_back({ownerOf(shapeA), ownerOf(shapeB)});
      return;
    }
    touches_.clear();
    const auto& compound = static_cast<const btCompoundShape&>(*compound_->getCollisionShape());
    if (compound.getUpdateRevision() != revision_) {
      releaseParts();
      parts_.assign(compound.getNumChildShapes(), nullptr);
      revision_ = compound.getUpdateRevision();
    }
    meeting_.assign(parts_.size(), false);
    // The parts in the order Bullet's compound pair visits them: down its tree of part boxes.
    if (const btDbvt* tree = compound.getDynamicAabbTree()) {
      struct Visit : btDbvt::ICollide {
        TriggerPair* pair;
        void Process(const btDbvtNode* leaf) override { pair->lookAtPart(leaf->dataAsInt); }
      } visit;
      visit.pair = this;
      btVector3 min, max;
      other_->getCollisionShape()->getAabb(
          compound_->getWorldTransform().inverse() * other_->getWorldTransform(), min, max);
      tree->collideTV(tree->m_root, btDbvtVolume::FromMM(min, max), visit);
    } else {
      for (int i = 0; i < compound.getNumChildShapes(); ++i) lookAtPart(i);
    }
    // A part whose box has left the other's gives its manifold back; one that met it in this look
    // is known to meet it still.
    for (int i = 0; i < static_cast<int>(parts_.size()); ++i) {
      if (!parts_[i] || meeting_[i] || boxesMeet(*compound.getChildShape(i), partPose(i), *other_))
        continue;
      m_dispatcher->releaseManifold(parts_[i]);
      parts_[i] = nullptr;
    }
  }

  void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*,
                        const btDispatcherInfo&, btManifoldResult*) override {}
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
    for (btPersistentManifold* part : parts_)
      if (part) manifolds.push_back(part);
  }

 private:
  static btCollisionAlgorithmConstructionInfo info(btDispatcher* dispatcher) {
    btCollisionAlgorithmConstructionInfo info;
    info.m_dispatcher1 = dispatcher;
    return info;
  }
  static const btCompoundShape* compoundOf(const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    return shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr;
  }

  btTransform partPose(int i) const {
    const auto& compound = static_cast<const btCompoundShape&>(*compound_->getCollisionShape());
    return compound_->getWorldTransform() * compound.getChildTransform(i);
  }

  void lookAtPart(int i) {
    const auto& compound = static_cast<const btCompoundShape&>(*compound_->getCollisionShape());
    const btCollisionShape& part = *compound.getChildShape(i);
    const btTransform pose = partPose(i);
    if (!boxesMeet(part, pose, *other_)) return;
    meeting_[i] = true;
    if (!parts_[i]) parts_[i] = m_dispatcher->getNewManifold(compound_, other_);
    const btCollisionShape& otherShape = *other_->getCollisionShape();
    if (ownerOf(part) && ownerOf(otherShape) &&
        shapesTouch(part, pose, otherShape, other_->getWorldTransform()))
      touches_.push_back({ownerOf(part), ownerOf(otherShape)});
  }

  void releaseParts() {
    for (btPersistentManifold*& part : parts_) {
      if (part) m_dispatcher->releaseManifold(part);
      part = nullptr;
    }
  }

  const btCollisionObject* compound_ = nullptr;  // the compound body's object, if either is one
  const btCollisionObject* other_ = nullptr;
  btPersistentManifold* manifold_ = nullptr;  // a plain pair's
  btTransform lookedA_, lookedB_;             // a plain pair's poses when last looked at
  std::vector<btPersistentManifold*> parts_;  // a compound pair's, one a part
  std::vector<bool> meeting_;                 // its parts whose boxes met the other's this look
  int revision_ = 0;
  std::vector<std::pair<Collider*, Collider*>> touches_;
};

std::unique_ptr<btCollisionDispatcher> PhysicsWorld::makeDispatcher() {
  auto dispatcher = std::make_unique<Dispatcher>(configuration_.get(), *this);
  dispatcher->setNearCallback(&PhysicsWorld::nearCallback);
  return dispatcher;
}

void PhysicsWorld::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
  const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!((a.getCollisionFlags() | b.getCollisionFlags()) &
        btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // Bullet does not look at a pair of sleeping objects: what touched when they fell asleep still
  // does.
  if (dispatcher.needsCollision(&a, &b)) {
    if (!pair.m_algorithm) pair.m_algorithm = TriggerPair::make(&dispatcher, a, b);
    static_cast<TriggerPair*>(pair.m_algorithm)->look(a, b);
  }
  if (!pair.m_algorithm) return;
  PhysicsWorld& world = static_cast<Dispatcher&>(dispatcher).world();
  for (const auto& [colliderA, colliderB] : static_cast<TriggerPair*>(pair.m_algorithm)->touches())
    world.triggerTouches_.push_back({colliderA, colliderB});
}

}  // namespace engine
