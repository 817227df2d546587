/*
 * Lists a projector in the render world while it is enabled; disabling copes with a missing world.
 */
#include "engine/render/Projector.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Projector::onEnable() {
  engine().system<RenderWorld>().add(*this);
}

void Projector::onDisable() {
  if (auto* world = engine().findSystem<RenderWorld>()) world->remove(*this);
}

}  // namespace engine
