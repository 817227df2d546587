// The procedural primitives of Mesh. Every triangle is wound so that the cross product of its
// first two edges points out of the solid, whatever order a generator lists its corners in.
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Collects the corners and triangles of one mesh. Positions, normals and uvs grow together, so one
// index names the same corner in all three, and a vertex must be added before a triangle uses it.
struct Builder {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;

  uint32_t vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<uint32_t>(positions.size() - 1);
  }

  // Takes the winding from the normals instead of the caller's order: if the face vector points
  // against the sum of the three vertex normals, swapping b and c reverses it. The normals must
  // therefore already point outwards.
  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // A collapsed triangle has no direction to test. Such triangles arise at a lathe() row of
    // radius 0, where neighbouring vertices coincide and one triangle of each quad vanishes.
    if (glm::dot(face, face) < 1e-12f) return;
    if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }

  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }

  // A strip of rows x columns vertices (row-major) joined into quads.
  void grid(uint32_t first, int rows, int columns) {
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c + 1 < columns; ++c) {
        // With first 0 and 4 columns, r = 1 and c = 2 give a = 6 and the corners 6, 10, 11, 7.
        const uint32_t a = first + r * columns + c;
        quad(a, a + columns, a + columns + 1, a + 1);
      }
  }

  // A flat disc at height y facing dir (+1 up, -1 down).
  void cap(float radius, float y, float dir, int segments) {
    const glm::vec3 n(0, dir, 0);
    const uint32_t centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(positions.size());
    // The rim repeats its first point at the end, so first + s + 1 exists for the last segment
    // too: 16 segments make 17 rim vertices.
    for (int s = 0; s <= segments; ++s) {
      const float phi = glm::two_pi<float>() * s / segments;
      const glm::vec2 c(std::cos(phi), std::sin(phi));
      vertex({radius * c.x, y, radius * c.y}, n, 0.5f + 0.5f * c);
    }
    for (int s = 0; s < segments; ++s) triangle(centre, first + s, first + s + 1);
  }

  // Moves the arrays into the mesh, so a builder serves for one mesh only.
  std::shared_ptr<Mesh> build(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->set(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
    return mesh;
  }
};

glm::vec3 ringPoint(int s, int segments) {
  const float phi = glm::two_pi<float>() * s / segments;
  return {std::cos(phi), 0, std::sin(phi)};
}

// Rows of a round solid from top to bottom: each row's height, ring radius and the normal's
// vertical and radial parts.
struct Row {
  // ny and nr need only the right ratio, since lathe() normalises them, but they must not both be
  // 0.
  float y, radius, ny, nr;
};

void lathe(Builder& b, const std::vector<Row>& rows, int segments) {
  const uint32_t first = static_cast<uint32_t>(b.positions.size());
  const float top = rows.front().y, bottom = rows.back().y;
  // Keeps v finite when the rows have no height between them.
  const float span = top - bottom > 0 ? top - bottom : 1;
  for (const Row& row : rows)
    for (int s = 0; s <= segments; ++s) {
      // The seam is stored twice, at u = 0 and u = 1; with a shared column the last segment would
      // run the whole texture backwards.
      const glm::vec3 dir = ringPoint(s, segments);
      const glm::vec3 n = glm::normalize(glm::vec3(dir.x * row.nr, row.ny, dir.z * row.nr));
      b.vertex({dir.x * row.radius, row.y, dir.z * row.radius}, n,
               {static_cast<float>(s) / segments, (row.y - bottom) / span});
    }
  b.grid(first, static_cast<int>(rows.size()), segments + 1);
}

}  // namespace

std::shared_ptr<Mesh> Mesh::box(const glm::vec3& size) {
  Builder b;
  const glm::vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      glm::vec3 n(0);
      n[axis] = sign;
      // The two axes that span the face: for axis 1 they are 2 and 0. Each face has its own four
      // vertices, 24 in all, so normals stay flat up to the edges.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      uint32_t corner[4];
      const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        glm::vec3 p(0);
        p[axis] = sign * h[axis];
        p[u] = us[i] * h[u];
        p[v] = vs[i] * h[v];
        corner[i] = b.vertex(p, n, {0.5f + 0.5f * us[i], 0.5f + 0.5f * vs[i]});
      }
      b.quad(corner[0], corner[1], corner[2], corner[3]);
    }
  return b.build("Box");
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Row> rows;
  for (int r = 0; r <= rings; ++r) {
    const float theta = glm::pi<float>() * r / rings;
    rows.push_back(
        {radius * std::cos(theta), radius * std::sin(theta), std::cos(theta), std::sin(theta)});
  }
  Builder b;
  lathe(b, rows, segments);
  return b.build("Sphere");
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  const int half = std::max(rings / 2, 1);
  // Half the length of the straight wall: height 2 and radius 0.5 give 0.5, which puts the poles
  // at 1 and -1. A height below two radii gives 0, and the result is a sphere of the full radius.
  const float body = std::max(0.0f, height * 0.5f - radius);
  std::vector<Row> rows;
  for (int r = 0; r <= half; ++r) {
    const float theta = glm::half_pi<float>() * r / half;
    rows.push_back({body + radius * std::cos(theta), radius * std::sin(theta), std::cos(theta),
                    std::sin(theta)});
  }
  // The equator row comes a second time, at -body. The quads between both equators form the wall;
  // with body 0 they collapse and triangle() drops them.
  for (int r = 0; r <= half; ++r) {
    const float theta = glm::half_pi<float>() + glm::half_pi<float>() * r / half;
    rows.push_back({-body + radius * std::cos(theta), radius * std::sin(theta), std::cos(theta),
                    std::sin(theta)});
  }
  Builder b;
  lathe(b, rows, segments);
  return b.build("Capsule");
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  lathe(b, {{height * 0.5f, radius, 0, 1}, {-height * 0.5f, radius, 0, 1}}, segments);
  // The caps bring their own rim vertices because their normals are vertical while those of the
  // wall are horizontal.
  b.cap(radius, height * 0.5f, 1, segments);
  b.cap(radius, -height * 0.5f, -1, segments);
  return b.build("Cylinder");
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  // The normal stands at right angles to the side, so its vertical part relates to its radial part
  // as radius to height: 0.5 by default.
  const float slope = height > 0 ? radius / height : 1;
  lathe(b, {{height * 0.5f, 0, slope, 1}, {-height * 0.5f, radius, slope, 1}}, segments);
  b.cap(radius, -height * 0.5f, -1, segments);
  return b.build("Cone");
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth) {
  Builder b;
  const glm::vec3 n(0, 1, 0);
  const float x = width * 0.5f, z = depth * 0.5f;
  // The calls may run in any order, as each index still lands in its own corner. At 10 x 10 the
  // first two edges, (10, 0, 0) and (10, 0, 10), cross to (0, -100, 0), so triangle() swaps to
  // face up.
  b.quad(b.vertex({-x, 0, -z}, n, {0, 0}), b.vertex({x, 0, -z}, n, {1, 0}),
         b.vertex({x, 0, z}, n, {1, 1}), b.vertex({-x, 0, z}, n, {0, 1}));
  return b.build("Plane");
}

std::shared_ptr<Mesh> Mesh::quad(float width, float height) {
  Builder b;
  const glm::vec3 n(0, 0, -1);
  const float x = width * 0.5f, y = height * 0.5f;
  b.quad(b.vertex({-x, -y, 0}, n, {0, 0}), b.vertex({x, -y, 0}, n, {1, 0}),
         b.vertex({x, y, 0}, n, {1, 1}), b.vertex({-x, y, 0}, n, {0, 1}));
  return b.build("Quad");
}

namespace {

std::shared_ptr<const Mesh> withLowDetail(std::shared_ptr<Mesh> mesh,
                                          std::shared_ptr<const Mesh> low) {
  mesh->setLowDetail(std::move(low));
  return mesh;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::primitive(PrimitiveType type) {
  // Built once, on the first call. The entries must keep the order of PrimitiveType, whose value
  // is the index.
  static const std::shared_ptr<const Mesh> shared[] = {
      box(),
      withLowDetail(sphere(), sphere(0.5f, 8, 6)),
      withLowDetail(capsule(), capsule(0.5f, 2, 8, 4)),
      withLowDetail(cylinder(), cylinder(0.5f, 2, 8)),
      withLowDetail(cone(), cone(0.5f, 1, 8)),
      plane(),
      quad()};
  return shared[static_cast<int>(type)];
}

}  // namespace engine
