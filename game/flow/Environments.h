// One entry of the game's environment table, per environment type: the side scenery shown beside
// the track and the colours of the track, the side tracks and the sky.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace KALDOR {

struct Environments {
  std::string name;  // a label, not read by the game
  engine::Ref<engine::GameObject> sideEnvironment;
  glm::vec4 trackColor{1};
  glm::vec4 sideTrackColors{1};
  glm::vec4 skyColor{1};
};

}  // namespace KALDOR
