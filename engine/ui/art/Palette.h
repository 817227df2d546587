// Colours for the painted sprites, written as 0xRRGGBB.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine::ui {

constexpr glm::vec4 rgb(std::uint32_t hex, float alpha = 1) {
  return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f,
          alpha};
}

}  // namespace engine::ui
