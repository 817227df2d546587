/*
 * Passes a particle effect's entry and exit on to the engine's render world; leaving does nothing
 * if none is found.
 */
#include "engine/render/ParticleSource.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void ParticleSource::enterRenderWorld(Engine& engine) {
  engine.system<RenderWorld>().add(*this);
}

void ParticleSource::leaveRenderWorld(Engine& engine) {
  if (auto* world = engine.findSystem<RenderWorld>()) world->remove(*this);
}

}  // namespace engine
