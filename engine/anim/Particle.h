// One live particle of a ParticleSystem, in world space, as the renderer draws it (a billboard).
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Particle {
  glm::vec3 position{0};
  glm::vec3 velocity{0};
  glm::vec4 color{1};
  float size = 1;
  float age = 0;
  float lifetime = 1;
};

}  // namespace engine
