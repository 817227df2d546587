// The sprites by name: the engine's own pictures (coins, stars, panels, icons, the fifteen
// animals...) and any the game adds at start-up. Sprites live as long as the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine::ui {

class Sprites {
 public:
  // nullptr (and a warning, once per name) when there is no such sprite.
  static const Sprite* get(std::string_view name);
  // Adds a sprite, or replaces the picture of one with that name.
  static const Sprite& add(std::string name, glm::ivec2 size, glm::vec4 border,
                           SpritePainter paint);
  // In the order they were added.
  static std::vector<const Sprite*> all();
  // Grows with every add, so an atlas knows when to rebuild.
  static int revision();
};

}  // namespace engine::ui
