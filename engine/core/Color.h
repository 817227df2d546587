// A colour as four floats, red, green, blue and alpha, in 0..1.
#pragma once

#include <glm/vec4.hpp>

namespace engine {

using Color = glm::vec4;

}  // namespace engine
