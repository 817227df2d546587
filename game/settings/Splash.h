// A splash decal: before its first frame it casts one of its pictures, chosen at random, at a
// random size on the ground below it, and throws a copy of its particle effect up above it. The
// picture goes into a material of the splash's own, so no other splash changes with it (the
// projector's material is shared until then, and stays untouched).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/render/Projector.h"
#include "engine/render/Texture.h"

class Splash : public engine::Component {
 public:
  engine::Ref<engine::Projector> Effect;
  std::vector<std::shared_ptr<const engine::Texture>> m_Texture;
  engine::Template Particle;

  static constexpr float kMinSize = 1.5f;
  static constexpr float kMaxSize = 3.0f;
  // The effect starts this high above the splash, up to kParticleSpread to the front or back.
  static constexpr float kParticleHeight = 2.0f;
  static constexpr float kParticleSpread = 0.25f;

  void GetStart();

  void start() override { GetStart(); }
};
