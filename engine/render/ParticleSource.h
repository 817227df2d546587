// What the renderer reads from a particle effect: its live particles as camera-facing billboards
// and the material they are drawn with. A particle component implements this and enters the
// render world while it is live (enterRenderWorld from onEnable, leaveRenderWorld from
// onDisable).
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"

namespace engine {

class Engine;

class ParticleSource {
 public:
  struct Billboard {
    glm::vec3 position{0};  // world centre
    float size = 1;         // world width and height
    glm::vec4 color{1};     // multiplies the material's colour and texture
  };

  virtual ~ParticleSource() = default;

  // Appends every live particle.
  virtual void collectBillboards(std::vector<Billboard>& out) const = 0;
  // "_MainTex" (a soft round spot without one) and "_Color"; an additive shader adds light, any
  // other blends. nullptr: soft white spots, blended.
  virtual std::shared_ptr<const Material> particleMaterial() const { return nullptr; }

 protected:
  void enterRenderWorld(Engine& engine);
  void leaveRenderWorld(Engine& engine);
};

}  // namespace engine
