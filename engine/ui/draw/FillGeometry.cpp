/*
 * Works out which part of a unit square a fill covers. Linear fills give a smaller rectangle;
 * radial ones sweep an angle and project it onto the square's edge.
 */
#include "engine/ui/draw/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::ui::fill {
namespace {

// Where a ray from the centre at this angle leaves the square [-1, 1]^2.
glm::vec2 onSquare(float degrees) {
  const float a = glm::radians(degrees);
  const glm::vec2 v(std::cos(a), std::sin(a));
  // The larger component becomes 1, so 45 degrees lands on the corner (1, 1).
  return v / std::max(std::abs(v.x), std::abs(v.y));
}

glm::vec2 toUnit(glm::vec2 p) {
  return (p + 1.0f) * 0.5f;
}

float startAngle(int origin) {
  switch (origin) {
    case Image::origin360Right:
      return 0;
    case Image::origin360Bottom:
      return 270;
    case Image::origin360Left:
      return 180;
    default:
      return 90;
  }
}

}  // namespace

Rect linear(Image::FillMethod method, float amount, int origin) {
  const float t = std::clamp(amount, 0.0f, 1.0f);
  const int axis = method == Image::FillMethod::vertical ? 1 : 0;
  Rect r{{0, 0}, {1, 1}};
  r.size[axis] = t;
  // Amount 0.25 from the far end covers 0.75 to 1.
  if (origin == 1) r.min[axis] = 1 - t;
  return r;
}

std::vector<glm::vec2> radial360(float amount, int origin, bool clockwise) {
  const float t = std::clamp(amount, 0.0f, 1.0f);
  if (t <= 0) return {};
  const float from = startAngle(origin);
  const float dir = clockwise ? -1.0f : 1.0f;
  const float to = from + dir * 360.0f * t;
  std::vector<glm::vec2> fan{{0.5f, 0.5f}, toUnit(onSquare(from))};
  // Corners sit at 45 + 90k degrees; add those the sweep passes.
  float corner = clockwise ? std::ceil((from - 45.0f) / 90.0f) * 90.0f + 45.0f - 90.0f
                           : std::floor((from - 45.0f) / 90.0f) * 90.0f + 45.0f + 90.0f;
  // Without its corners the fan would cut straight across them. The strict comparison avoids a
  // duplicate when the sweep ends on a corner. A clockwise quarter from the top gives (0.5, 0.5),
  // (0.5, 1), (1, 1), (1, 0.5).
  while (clockwise ? corner > to : corner < to) {
    fan.push_back(toUnit(onSquare(corner)));
    corner += dir * 90.0f;
  }
  fan.push_back(toUnit(onSquare(to)));
  return fan;
}

}  // namespace engine::ui::fill
