/*
 * Takes the sun's direction from its object's transform and keeps the light registered with
 * RenderWorld between onEnable and onDisable.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

glm::vec3 Light::direction() const {
  return transform().forward();
}

glm::vec3 Light::defaultDirection() {
  return eulerToQuat({50, -30, 0}) * glm::vec3(0, 0, 1);
}

void Light::onEnable() {
  engine().system<RenderWorld>().add(*this);
}

void Light::onDisable() {
  // Without a RenderWorld there is nothing to leave.
  if (auto* world = engine().findSystem<RenderWorld>()) world->remove(*this);
}

}  // namespace engine
