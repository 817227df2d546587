/*
 * Wraps a sprite's painter in a texture callback that paints a square raster on demand.
 */
#include "engine/ui/SpriteTexture.h"

#include <string>
#include <vector>

#include "engine/ui/Sprites.h"
#include "engine/ui/art/Raster.h"

namespace engine::ui {

std::shared_ptr<Texture> SpriteTexture(std::string_view sprite, int size, const glm::vec4& under) {
  const Sprite* found = Sprites::get(sprite);
  if (!found) return nullptr;
  // The callback keeps only the sprite's pointer, so a picture replaced through Sprites::add
  // before painting is the one that appears.
  return std::make_shared<Texture>(std::string(sprite), size, size,
                                   [found, size, under](std::vector<uint8_t>& rgba) {
                                     Raster raster(size, size);
                                     // A distance of -1 everywhere is inside everywhere, so this
                                     // floods the square.
                                     raster.fill([](glm::vec2) { return -1.0f; }, under);
                                     if (found->paint) found->paint(raster);
                                     rgba = raster.rgba8(Raster::Rows::bottomFirst);
                                   });
}

}  // namespace engine::ui
