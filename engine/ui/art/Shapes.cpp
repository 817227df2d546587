/*
 * Builds shapes as closures that give a signed distance for a point. Basic shapes measure it
 * directly, while the combiners wrap other shapes and merge or shift their results, so shapes nest
 * freely. Closures hold their inputs by value and can outlive the arguments they were built from.
 * Only the sign and the distance near the outline matter for a crisp edge.
 */
#include "engine/ui/art/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::ui::shapes {
namespace {

glm::vec2 turn(glm::vec2 p, float degrees) {
  const float a = glm::radians(degrees);
  const float c = std::cos(a), s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float len = glm::dot(ba, ba);
  // A segment of zero length has no direction, so h stays 0 and the result is the distance to a.
  const float h = len > 0 ? std::clamp(glm::dot(pa, ba) / len, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}

}  // namespace

Shape circle(glm::vec2 center, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - center) - radius; };
}

Shape ellipse(glm::vec2 center, glm::vec2 radii, float angle) {
  return [=](glm::vec2 p) {
    // Turning the point back by the angle lets the rest work with an unrotated ellipse.
    const glm::vec2 q = turn(p - center, -angle);
    // Scaled-circle distance, corrected by the gradient so edges stay one pixel wide.
    const glm::vec2 n = q / radii;
    const float k = glm::length(n);
    // At the centre both k and the gradient are 0, so the smaller radius is returned before the
    // division.
    if (k < 1e-6f) return -std::min(radii.x, radii.y);
    const float grad = glm::length(q / (radii * radii)) / k;
    // With radii (2, 1) and a point at (4, 0), k is 2 and grad 0.5, which gives the true distance
    // 2.
    return (k - 1) / std::max(grad, 1e-6f);
  };
}

Shape box(glm::vec2 center, glm::vec2 half, float cornerRadius, float angle) {
  return [=](glm::vec2 p) {
    // The box is shrunk by the corner radius here and grown back by it below, which rounds the
    // corners without changing the overall size.
    const glm::vec2 q = glm::abs(turn(p - center, -angle)) - half + cornerRadius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
  };
}

Shape capsule(glm::vec2 a, glm::vec2 b, float ra, float rb) {
  return [=](glm::vec2 p) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float len = glm::dot(ba, ba);
    const float h = len > 0 ? std::clamp(glm::dot(pa, ba) / len, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h) - glm::mix(ra, rb, h);
  };
}

// Needs at least one point, and neighbouring points must differ because the squared edge length is
// a divisor.
Shape polygon(std::vector<glm::vec2> pts) {
  return [pts = std::move(pts)](glm::vec2 p) {
    float d = glm::dot(p - pts[0], p - pts[0]);
    float sign = 1;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i) {
      const glm::vec2 e = pts[j] - pts[i];
      const glm::vec2 w = p - pts[i];
      const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      const bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
      // Each edge that a horizontal ray from p crosses flips the sign, so an odd number of
      // crossings means inside. This works for either winding and for concave outlines such as
      // stars.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
  };
}

Shape star(glm::vec2 center, float outer, float inner, int points) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Five points give ten corners 36 degrees apart, starting at 90 degrees with an outer tip.
    const float a = glm::radians(90.0f + 180.0f * i / points);
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back(center + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return polygon(std::move(pts));
}

Shape ring(glm::vec2 center, float radius, float thickness) {
  return [=](glm::vec2 p) { return std::abs(glm::length(p - center) - radius) - thickness * 0.5f; };
}

Shape curve(glm::vec2 a, glm::vec2 control, glm::vec2 b, float r) {
  std::vector<glm::vec2> pts;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = float(i) / kSteps;
    pts.push_back(glm::mix(glm::mix(a, control, t), glm::mix(control, b, t), t));
  }
  return [pts = std::move(pts), r](glm::vec2 p) {
    float d = 1e9f;
    for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, segmentDistance(p, pts[i - 1], pts[i]));
    return d - r;
  };
}

Shape unite(std::vector<Shape> parts) {
  return [parts = std::move(parts)](glm::vec2 p) {
    // An empty list leaves this huge distance, so nothing gets painted.
    float d = 1e9f;
    for (const Shape& s : parts) d = std::min(d, s(p));
    return d;
  };
}

Shape unite(std::initializer_list<Shape> parts) {
  return unite(std::vector<Shape>(parts));
}

Shape subtract(Shape from, Shape cut) {
  // Negating the cut swaps its inside and outside, so max keeps only points inside one shape and
  // outside the other.
  return [=](glm::vec2 p) { return std::max(from(p), -cut(p)); };
}

Shape intersect(Shape a, Shape b) {
  return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Shape grow(Shape shape, float amount) {
  return [=](glm::vec2 p) { return shape(p) - amount; };
}

Shape moved(Shape shape, glm::vec2 offset) {
  return [=](glm::vec2 p) { return shape(p - offset); };
}

}  // namespace engine::ui::shapes
