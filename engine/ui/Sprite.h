// A picture the UI can show: its name, its size in pixels, the border that stays unstretched when
// it is drawn nine-sliced, and the painter that produces its pixels when the atlas is built.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace engine::ui {

class Raster;

using SpritePainter = std::function<void(Raster&)>;

struct Sprite {
  std::string name;
  glm::ivec2 size{0};
  glm::vec4 border{0};  // left, bottom, right, top, in pixels
  SpritePainter paint;

  float aspect() const { return size.y > 0 ? float(size.x) / float(size.y) : 1.0f; }
};

}  // namespace engine::ui
