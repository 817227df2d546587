/*
 * Keeps a local pose per transform and derives the world pose from the parent chain when it is
 * asked for. Setters only store local values and call touch(), which takes a new stamp from a
 * counter shared by all transforms. Readers compare the largest stamp up their chain with the one
 * their cached matrix or rotation was made at, and rebuild on a difference. A change to a parent
 * therefore reaches its descendants without visiting them, but a write to a local field or to
 * parent_ that skips touch() would leave stale caches behind.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

glm::quat eulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 quatToEuler(const glm::quat& q) {
  // Inverse of qy * qx * qz; angles in [0, 360) like phone engines report them.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push the sine just past 1, where asin would give NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near +90 or -90 degrees, y and z turn about the same axis and only their combination
    // is known; all of it goes to y and z reads 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    d[i] = std::fmod(d[i], 360.0f);
    if (d[i] < 0) d[i] += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself, which must read as 0 to stay
    // inside the range; -90 simply becomes 270.
    if (d[i] >= 359.9999f) d[i] = 0;
  }
  return d;
}

glm::vec3 Transform::localEulerAngles() const {
  return quatToEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = eulerToQuat(degrees);
  touch();
}

glm::mat4 Transform::localMatrix() const {
  // Translation x rotation x scale, written out: the rotation's columns scaled, the position last.
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  return {glm::vec4(r[0] * localScale_.x, 0), glm::vec4(r[1] * localScale_.y, 0),
          glm::vec4(r[2] * localScale_.z, 0), glm::vec4(localPosition_, 1)};
}

const glm::mat4& Transform::localToWorldMatrix() const {
  const uint64_t at = worldStamp();
  if (at != worldAt_) {
    // The local matrix follows only this transform's own stamp, so when just a parent has moved it
    // is reused and a single multiplication remains.
    if (localAt_ != stamp_) {
      local_ = localMatrix();
      localAt_ = stamp_;
    }
    world_ = parent_ ? parent_->localToWorldMatrix() * local_ : local_;
    worldAt_ = at;
  }
  return world_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
  // Children placed in world space ask their parent for it again and again.
  const uint64_t at = worldStamp();
  if (at != inverseAt_) {
    inverseWorld_ = glm::inverse(localToWorldMatrix());
    inverseAt_ = at;
  }
  return inverseWorld_;
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
  touch();
}

glm::quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  const uint64_t at = worldStamp();
  if (at != rotationAt_) {
    worldRotation_ = parent_->rotation() * localRotation_;
    rotationAt_ = at;
  }
  return worldRotation_;
}

void Transform::setRotation(const glm::quat& world) {
  // Solves parent x local = world for the local rotation. Normalizing keeps rounding errors from
  // piling up over repeated turns.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
  touch();
}

glm::vec3 Transform::eulerAngles() const {
  return quatToEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& degrees) {
  setRotation(eulerToQuat(degrees));
}

glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::translate(const glm::vec3& delta, bool worldSpace) {
  setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(const glm::vec3& degrees, bool worldSpace) {
  const glm::quat q = eulerToQuat(degrees);
  // A turn about world axes multiplies from the left of the world rotation, a turn about local
  // axes from the right of the local one.
  if (worldSpace) {
    setRotation(q * rotation());
  } else {
    setLocalRotation(localRotation_ * q);
  }
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Swings the offset from the point and then turns the object by the same amount. With the point
  // at the origin, the axis +y and 90 degrees, a position of (1, 0, 0) becomes (0, 0, -1).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldTarget - position();
  // A target at the transform's own position gives no direction, so the rotation is left alone.
  if (glm::length(dir) < 1e-6f) return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 r = glm::cross(worldUp, f);
  // Looking straight along worldUp makes the cross product vanish; the x axis then serves as
  // right.
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
  touch();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  // Parenting to itself or to one of its descendants would close a loop, and the walks up the
  // parent chain would never end.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
  // The world pose is only worth working out when it is to be kept.
  glm::vec3 pos{0}, scale{1};
  glm::quat rot{1, 0, 0, 0};
  if (worldPositionStays) {
    pos = position();
    rot = rotation();
    scale = lossyScale();
  }
  // Taken before detaching, since afterwards root() would no longer lead to the old hierarchy. It
  // is null when the transform had no parent.
  GameObject* formerRoot = parent_ ? &root()->gameObject() : nullptr;
  detachFromParent();
  parent_ = parent;
  if (parent_) {
    // The allocator's smallest block holds three: room for a few from the first child on.
    if (parent_->children_.empty()) parent_->children_.reserve(3);
    parent_->children_.push_back(this);
  }
  touch();
  if (worldPositionStays) {
    setPosition(pos);
    setRotation(rot);
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1);
    // Divides the parent's scale out per axis: a world scale of 2 under a parent of 4 becomes 0.5
    // locally. An axis where the parent's scale is 0 takes the world value undivided.
    localScale_ = glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                            parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                            parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    touch();
  }
  owner_->onParentChanged(formerRoot);
}

Transform* Transform::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // A child with the right name but without the rest of the path does not end the search: for
    // "a/b" the next sibling named "a" is tried too.
    if (Transform* found = c->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The transform is already out of the list here, so the index counts among its siblings: with
  // three children, an index of 5 is clamped to 2 and puts it last. Order has no effect on poses,
  // so no touch() is needed.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::touch() {
  // One counter for all transforms: any change anywhere gets a stamp above every earlier one, and
  // leaves every remembered world stamp out of date. A change to a watched one ends every watch.
  stamp_ = ++touches_;
  if (watchedAt_ == watches_) ++watches_;
}

void Transform::watch() const {
  // Every mark is made up to the root, and a parent changed ends the watch: the first transform
  // found marked has its whole chain marked already.
  for (const Transform* t = this; t && t->watchedAt_ != watches_; t = t->parent_)
    t->watchedAt_ = watches_;
}

uint64_t Transform::refreshWorldStamp() const {
  // With an own stamp of 5 under a parent at 9 the result is 9. Detaching cannot lower it, because
  // touch() then gives this transform the newest stamp of all.
  worldStamp_ = parent_ ? std::max(stamp_, parent_->worldStamp()) : stamp_;
  worldStampAt_ = touches_;
  return worldStamp_;
}

// Starts at this transform, so a transform counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
