// A view into the scene. It looks along its object's forward axis (+z) with +y up; the renderer
// draws every live camera in depth order into its rectangle of the window. The main camera is the
// first live camera tagged "MainCamera".
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;

class Camera : public Component {
 public:
  enum class ClearFlags { solidColor, depthOnly, nothing };

  static Camera* main();
  static Camera* main(Engine& engine);

  // Fills the view before drawing and is what fog fades towards.
  const glm::vec4& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const glm::vec4& c) { backgroundColor_ = c; }
  ClearFlags clearFlags() const { return clearFlags_; }
  void setClearFlags(ClearFlags f) { clearFlags_ = f; }

  // Vertical, in degrees; kept within 1..179.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  // A far plane not beyond the near one is moved just past it.
  void setClipPlanes(float nearPlane, float farPlane);

  // Cameras draw in increasing depth; a later one draws over an earlier one.
  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  // Bit n set: objects on layer n are drawn.
  uint32_t cullingMask() const { return cullingMask_; }
  void setCullingMask(uint32_t mask) { cullingMask_ = mask; }
  // The part of the window drawn into: x, y, width, height as fractions, from the bottom left.
  const glm::vec4& rect() const { return rect_; }
  void setRect(const glm::vec4& r);

  // Linear fog by distance from the camera towards the background colour; off when end <= start.
  float fogStart() const { return fogStart_; }
  float fogEnd() const { return fogEnd_; }
  void setFog(float start, float end) {
    fogStart_ = start;
    fogEnd_ = end;
  }

  // The subject kept in sight: whatever the camera would see in front of it (anything drawn
  // that lies on the lines of sight to its lower body, middle and top, or that comes within a
  // couple of metres of the camera; the subject's own hierarchy aside) fades out while it is in
  // the way and back in afterwards. None by default.
  GameObject* subject() const { return subject_.get(); }
  void keepInSight(GameObject* subject) { subject_ = subject; }

  // Width over height of the pixels the camera last drew into (540 x 960 before the first frame).
  float aspect() const { return aspect_; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  void setPixelSize(int width, int height);

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  // x and y from 0 to 1 across the camera's rectangle (bottom left 0, 0); z the distance in front.
  glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
  // Like the viewport point, with x and y in pixels of the camera's rectangle.
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;

  void onEnable() final;
  void onDisable() final;

 private:
  glm::vec4 backgroundColor_{0.192f, 0.302f, 0.475f, 1};
  ClearFlags clearFlags_ = ClearFlags::solidColor;
  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  float depth_ = 0;
  uint32_t cullingMask_ = ~0u;
  glm::vec4 rect_{0, 0, 1, 1};
  float fogStart_ = 50;
  float fogEnd_ = 200;
  float aspect_ = 540.0f / 960.0f;
  int pixelWidth_ = 540;
  int pixelHeight_ = 960;
  Ref<GameObject> subject_;
};

}  // namespace engine
