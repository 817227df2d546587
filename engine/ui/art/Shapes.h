// Signed-distance shapes and ways to combine them, for painting sprites on a Raster. Points and
// sizes are in the raster's unit space; angles in degrees, counter-clockwise.
#pragma once

#include <initializer_list>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/art/Raster.h"

namespace engine::ui::shapes {

Shape circle(glm::vec2 center, float radius);
Shape ellipse(glm::vec2 center, glm::vec2 radii, float angle = 0);
// A rectangle of the given half extents with rounded corners, turned about its centre.
Shape box(glm::vec2 center, glm::vec2 half, float cornerRadius = 0, float angle = 0);
// A stroke from a to b with round ends, radius ra at a and rb at b.
Shape capsule(glm::vec2 a, glm::vec2 b, float ra, float rb);
inline Shape capsule(glm::vec2 a, glm::vec2 b, float r) {
  return capsule(a, b, r, r);
}
Shape polygon(std::vector<glm::vec2> points);
inline Shape triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return polygon({a, b, c});
}
// A star with `points` tips at radius `outer` and notches at `inner`, one tip straight up.
Shape star(glm::vec2 center, float outer, float inner, int points = 5);
// A circular band of the given thickness centred on the radius.
Shape ring(glm::vec2 center, float radius, float thickness);
// A quadratic curve through a, bent towards control, thickness 2r.
Shape curve(glm::vec2 a, glm::vec2 control, glm::vec2 b, float r);

Shape unite(std::initializer_list<Shape> parts);
Shape unite(std::vector<Shape> parts);
Shape subtract(Shape from, Shape cut);
Shape intersect(Shape a, Shape b);
// Grows (positive) or shrinks the shape.
Shape grow(Shape shape, float amount);
Shape moved(Shape shape, glm::vec2 offset);

}  // namespace engine::ui::shapes
