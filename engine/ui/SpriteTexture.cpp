#include "engine/ui/SpriteTexture.h"

#include <string>
#include <vector>

#include "engine/ui/Sprites.h"
#include "engine/ui/art/Raster.h"

namespace engine::ui {

std::shared_ptr<Texture> SpriteTexture(std::string_view sprite, int size, const glm::vec4& under) {
  const Sprite* found = Sprites::get(sprite);
  if (!found) return nullptr;
  return std::make_shared<Texture>(
      std::string(sprite), size, size, [found, size, under](std::vector<uint8_t>& rgba) {
        Raster raster(size, size);
        raster.fill([](glm::vec2) { return -1.0f; }, under);
        if (found->paint) found->paint(raster);
        for (int y = 0; y < size; ++y)
          for (int x = 0; x < size; ++x) {
            const glm::vec4 c = glm::clamp(raster.at(x, y), 0.0f, 1.0f);
            for (int k = 0; k < 4; ++k)
              rgba[(static_cast<size_t>(y) * size + x) * 4 + k] =
                  static_cast<uint8_t>(c[k] * 255 + 0.5f);
          }
      });
}

}  // namespace engine::ui
