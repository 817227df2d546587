// A sprite baked into a texture for a surface in the scene (a coin's face), so the world shows the
// same picture as the screens. It is painted over an opaque colour: a solid surface has no
// see-through parts. Row 0 is the picture's bottom, as textures have it. It is painted when its
// pixels are first read or drawn, so a headless run never paints it.
#pragma once

#include <memory>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace engine::ui {

// nullptr (and the sprites' warning) when there is no such sprite.
std::shared_ptr<Texture> SpriteTexture(std::string_view sprite, int size, const glm::vec4& under);

}  // namespace engine::ui
