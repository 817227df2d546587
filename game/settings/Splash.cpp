/*
 * Dresses the projector and throws the particle effect in one pass at start; either part is
 * skipped when its reference is unset.
 */
#include "game/settings/Splash.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"

void Splash::GetStart() {
  engine::Random& random = engine().random();
  if (Effect) {
    // Copies the shared material before changing it; a projector without one gets a new "Splash"
    // material.
    auto own = std::make_shared<engine::Material>(Effect->material() ? *Effect->material()
                                                                     : engine::Material("Splash"));
    // With no pictures there is no index to draw, so the copied texture stays.
    if (!m_Texture.empty())
      own->setTexture("_ShadowTex", m_Texture[random.range(0, static_cast<int>(m_Texture.size()))]);
    Effect->setMaterial(std::move(own));
    Effect->setOrthographicSize(random.range(kMinSize, kMaxSize));
  }
  if (Particle) {
    const glm::vec3 at =
        transform().position() +
        glm::vec3(0, kParticleHeight, random.range(-kParticleSpread, kParticleSpread));
    engine::GameObject& effect = Particle.instantiate(engine());
    effect.transform().setPosition(at);
  }
}
