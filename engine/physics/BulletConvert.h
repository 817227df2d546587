// Conversions between the engine's glm types and Bullet's (both single precision), and the split
// of an object's world matrix into the unscaled pose and the scale that Bullet keeps apart.
#pragma once

#include <cstring>

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline btVector3 toBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(toBt(q), toBt(p));
}
inline glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

// The world scale along each local axis of a world matrix.
inline glm::vec3 scaleOf(const glm::mat4& m) {
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// The unscaled world pose of a point offset (in local units) from a world matrix's origin.
inline btTransform poseAt(const glm::mat4& m, const glm::vec3& offset) {
  const glm::vec3 s = scaleOf(m);
  const glm::mat3 basis(glm::vec3(m[0]) / (s.x > 0 ? s.x : 1),
                        glm::vec3(m[1]) / (s.y > 0 ? s.y : 1),
                        glm::vec3(m[2]) / (s.z > 0 ? s.z : 1));
  const glm::vec3 origin = glm::vec3(m * glm::vec4(offset, 1));
  return toBt(origin, glm::normalize(glm::quat_cast(basis)));
}

// Whether two poses are the very same floats, bit for bit (a zero of either sign is not enough):
// for what is worked out again only when a pose really changed. A transform is four rows of four
// floats, the fourth of each row included: no padding.
static_assert(sizeof(btTransform) == 16 * sizeof(btScalar));
inline bool sameBits(const btTransform& a, const btTransform& b) {
  return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
}

}  // namespace engine
