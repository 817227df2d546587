/*
 * Turns the object's transform and the lens settings into view and projection matrices and
 * projects world points through them. Setters clamp their input to ranges the projection can use.
 * Enabling adds the camera to the RenderWorld and disabling removes it, so main() searches only
 * the cameras registered there.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Camera* Camera::main() {
  Engine* engine = Engine::currentOrNull();
  return engine ? main(*engine) : nullptr;
}

Camera* Camera::main(Engine& engine) {
  const RenderWorld* world = engine.findSystem<RenderWorld>();
  if (!world) return nullptr;
  for (Camera* c : world->cameras())
    if (c->gameObject().compareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::setFieldOfView(float degrees) {
  fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::setClipPlanes(float nearPlane, float farPlane) {
  near_ = std::max(nearPlane, 0.001f);
  // Measured from the clamped near plane: (5, 2) gives a far plane of 5.001.
  far_ = std::max(farPlane, near_ + 0.001f);
}

void Camera::setRect(const glm::vec4& r) {
  rect_.x = std::clamp(r.x, 0.0f, 1.0f);
  rect_.y = std::clamp(r.y, 0.0f, 1.0f);
  // The size is limited to what the corner leaves: x at 0.75 allows a width of at most 0.25.
  rect_.z = std::clamp(r.z, 0.0f, 1.0f - rect_.x);
  rect_.w = std::clamp(r.w, 0.0f, 1.0f - rect_.y);
}

void Camera::setPixelSize(int width, int height) {
  // At least one pixel each way, so the aspect below never divides by zero.
  pixelWidth_ = std::max(width, 1);
  pixelHeight_ = std::max(height, 1);
  aspect_ = static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_);
}

glm::mat4 Camera::viewMatrix() const {
  const glm::vec3 eye = transform().position();
  const glm::quat q = transform().rotation();
  return glm::lookAtLH(eye, eye + q * glm::vec3(0, 0, 1), q * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect_, near_, far_);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = viewMatrix() * glm::vec4(world, 1);
  const glm::vec4 clip = projectionMatrix() * view;
  // A point level with the eye has w near 0; the floor avoids dividing by it.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = worldToViewportPoint(world);
  return {v.x * pixelWidth_, v.y * pixelHeight_, v.z};
}

void Camera::onEnable() {
  engine().system<RenderWorld>().add(*this);
}

void Camera::onDisable() {
  if (auto* world = engine().findSystem<RenderWorld>()) world->remove(*this);
}

}  // namespace engine
