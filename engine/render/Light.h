// The sun: a directional light shining along its object's forward axis, with the ambient light
// that fills the shadowed sides. The renderer uses the first live light; with none it lights the
// scene from above and in front at the default colours.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
 public:
  const glm::vec4& color() const { return color_; }
  void setColor(const glm::vec4& c) { color_ = c; }
  float intensity() const { return intensity_; }
  void setIntensity(float i) { intensity_ = i < 0 ? 0 : i; }
  const glm::vec4& ambient() const { return ambient_; }
  void setAmbient(const glm::vec4& c) { ambient_ = c; }

  // The direction the light travels, in the world.
  glm::vec3 direction() const;
  static glm::vec3 defaultDirection();

  void onEnable() final;
  void onDisable() final;

  static constexpr glm::vec4 defaultColor{1.0f, 0.96f, 0.9f, 1.0f};
  static constexpr glm::vec4 defaultAmbient{0.45f, 0.47f, 0.52f, 1.0f};

 private:
  glm::vec4 color_ = defaultColor;
  float intensity_ = 1;
  glm::vec4 ambient_ = defaultAmbient;
};

}  // namespace engine
