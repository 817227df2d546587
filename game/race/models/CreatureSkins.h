// The four looks of every creature (skins 0 to 3) as small painted pictures for "_MainTex": skin
// 0 is the creature's natural coat, 1 to 3 are the rarer ones the player collects. Painted once
// per process, on first use of the pixels.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/Texture.h"
#include "game/race/Animals.h"

namespace models {

inline constexpr int kSkinCount = 4;

enum class Pattern {
  plain,
  spots,
  rosettes,
  stripes,
  bands,
  patches,
  scales,
  belly,
  speckles,
  checks,
  zigzag
};

// One look: marks of a pattern in one colour on a ground of another.
struct Coat {
  Pattern pattern;
  glm::vec4 base;
  glm::vec4 mark;
};

// The coat a skin is painted from; skin numbers outside 0..3 read as skin 0.
Coat SkinCoat(Animals animal, int skin);

// Skin numbers outside 0..3 read as skin 0.
std::shared_ptr<const engine::Texture> CreatureSkin(Animals animal, int skin);

}  // namespace models
