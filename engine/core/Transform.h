// Position, rotation and scale of a scene object, relative to its parent, and the ordered list of
// its children. The world is left-handed as on phone engines: +x right, +y up, +z forward; Euler
// angles are degrees applied z, then x, then y.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    touch();
  }
  void setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    touch();
  }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    touch();
  }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void setRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  // The world scale, ignoring any skew from rotated parents.
  glm::vec3 lossyScale() const;

  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

  glm::mat4 localMatrix() const;
  // Both kept here until the world pose next changes: copy one to hold on to it past a change.
  const glm::mat4& localToWorldMatrix() const;
  const glm::mat4& worldToLocalMatrix() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
  glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

  void translate(const glm::vec3& delta, bool worldSpace = false);
  // Turns by Euler degrees, about local axes unless worldSpace.
  void rotate(const glm::vec3& degrees, bool worldSpace = false);
  // Turns about an axis through a world point by the given degrees.
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  Transform* parent() const { return parent_; }
  // Reparents (nullptr makes it a root). With worldPositionStays the world pose is kept.
  void setParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
  }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& child(int index) const { return *children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  // The first direct child with this name, or nullptr; "a/b" walks down.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const Transform& other) const;

  // Grows whenever this transform's local pose, scale or parent changes. The largest stamp up the
  // parent chain grows whenever the world pose may have changed, so systems that mirror poses
  // (physics) can skip the objects that did not move.
  uint64_t stamp() const { return stamp_; }
  // Remembered until the next change to any transform: a pass that reads many poses without
  // moving anything (physics mirroring the scene) walks each parent chain once, not once a read.
  uint64_t worldStamp() const {
    return worldStampAt_ == touches_ ? worldStamp_ : refreshWorldStamp();
  }

  // For a pass that mirrors many poses every step (physics) and would rather pass over the ones
  // that stay put. watch() marks this transform and every one above it; the next change to the
  // pose, scale or parent of any marked transform, anywhere, ends every watch at once. While
  // watchToken() still gives what it gave before the marks were made, no marked transform has
  // changed, nor has the world stamp of any. A change to one marked transform makes the pass look
  // at everything again, so it should watch only what has been still for a while.
  static uint64_t watchToken() { return watches_; }
  void watch() const;

 private:
  friend class GameObject;
  friend class Engine;
  void detachFromParent();
  void touch();
  uint64_t refreshWorldStamp() const;

  // Counts every change to any transform; each stamp is a value it took.
  static inline uint64_t touches_ = 0;
  // Counts the changes to watched transforms; a transform is watched while its mark equals it.
  static inline uint64_t watches_ = 0;

  GameObject* owner_;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t stamp_ = 0;
  mutable uint64_t watchedAt_ = ~uint64_t{0};
  mutable uint64_t worldStamp_ = 0;
  mutable uint64_t worldStampAt_ = ~uint64_t{0};
  // The local matrix as of the stamp it was made at: a parent's move leaves it as it was.
  mutable glm::mat4 local_{1};
  mutable uint64_t localAt_ = ~uint64_t{0};
  // The local-to-world matrix as of the world stamp it was made at.
  mutable glm::mat4 world_{1};
  mutable uint64_t worldAt_ = ~uint64_t{0};
  mutable glm::mat4 inverseWorld_{1};
  mutable uint64_t inverseAt_ = ~uint64_t{0};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable uint64_t rotationAt_ = ~uint64_t{0};
};

// Euler degrees (z, then x, then y) to a rotation and back.
glm::quat eulerToQuat(const glm::vec3& degrees);
glm::vec3 quatToEuler(const glm::quat& q);

}  // namespace engine
