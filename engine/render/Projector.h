// Casts a picture on the ground below it, like a splash or a scorch mark: the material's
// "_ShadowTex" (or "_MainTex") tinted by its "_Color", blended over the first surface found within
// the far clip distance under the projector. The picture's up points along the projector's up
// axis laid flat; it covers 2 x orthographic size across, times the aspect ratio sideways.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Projector : public Component {
 public:
  const std::shared_ptr<Material>& material() const { return material_; }
  void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float size) { orthographicSize_ = size < 0 ? 0 : size; }
  float aspectRatio() const { return aspectRatio_; }
  void setAspectRatio(float aspect) { aspectRatio_ = aspect <= 0 ? 1 : aspect; }
  float farClipPlane() const { return farClipPlane_; }
  void setFarClipPlane(float distance) { farClipPlane_ = distance < 0 ? 0 : distance; }

  void onEnable() final;
  void onDisable() final;

 private:
  std::shared_ptr<Material> material_;
  float orthographicSize_ = 2;
  float aspectRatio_ = 1;
  float farClipPlane_ = 20;
};

}  // namespace engine
