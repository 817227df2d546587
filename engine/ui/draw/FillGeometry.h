// The part of an image that a fill amount shows, in unit coordinates of the image's rectangle
// ((0, 0) bottom-left, (1, 1) top-right).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace engine::ui::fill {

// The shown part of a horizontal or vertical fill.
Rect linear(Image::FillMethod method, float amount, int origin);
// A radial fill as a fan round the centre: the centre first, then the outline points in sweep
// order. Empty when nothing shows.
std::vector<glm::vec2> radial360(float amount, int origin, bool clockwise);

}  // namespace engine::ui::fill
