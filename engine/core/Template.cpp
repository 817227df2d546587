/*
 * Runs a template's build function between the engine's beginBuild and endBuild, so that parent
 * and pose are settled before the build is closed.
 */
#include "engine/core/Template.h"

namespace engine {

GameObject& Template::instantiate(Engine& engine, Transform* parent) const {
  engine.beginBuild();
  GameObject& root = build_(engine);
  if (parent) root.transform().setParent(parent, false);
  engine.endBuild();
  return root;
}

GameObject& Template::instantiate(Engine& engine, const glm::vec3& position,
                                  const glm::quat& rotation, Transform* parent) const {
  engine.beginBuild();
  GameObject& root = build_(engine);
  if (parent) root.transform().setParent(parent, false);
  // Set after parenting, because both setters work out the local pose from the parent of the
  // moment.
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  engine.endBuild();
  return root;
}

}  // namespace engine
