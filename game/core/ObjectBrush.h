// The run-time part of the framework's scene-painting brush: its settings and the pick of a
// template to paint with. The painting itself is done while a scene is authored.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace KALDOR {

class ObjectBrush : public engine::Component {
 public:
  // Painted copies go under this object (the scene's root when absent).
  engine::Ref<engine::GameObject> parent;
  glm::vec3 scale{1, 1, 1};
  engine::Color color{1, 1, 1, 1};
  float brushSize = 0.1f;
  // What the brush paints, one at random per stroke.
  std::vector<engine::Template> objects;
  // Where the pointer last touched the scene.
  glm::vec3 pointerPosition{0};

  // One of the templates, uniformly at random; nullptr when there are none.
  const engine::Template* RandomObject() const;
};

}  // namespace KALDOR
