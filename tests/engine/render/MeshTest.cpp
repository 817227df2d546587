/*
 * Checks the geometry of the built-in shapes and how a mesh reacts to bad data. The parameterised
 * test walks every triangle of each shape, comparing its winding with its normals and, for solids,
 * with the direction away from the centre. The other test feeds one mesh first inconsistent and
 * then valid arrays, watching its contents, version and log.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

namespace {

// Expected bounds of one shape. The closed flag marks solids around the origin; flat shapes pass
// through it, so they have no outward direction to test.
struct PrimitiveCase {
  PrimitiveType type;
  glm::vec3 size;
  bool closed;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

}  // namespace

// Every face must point away from the solid (the renderer culls the other side), and the bounds
// follow the phone-engine sizes.
TEST_P(Primitives, FacesPointOutwardAndBoundsMatchTheNominalSize) {
  const PrimitiveCase c = GetParam();
  const Mesh& mesh = *Mesh::primitive(c.type);
  EXPECT_NEAR(mesh.bounds().size().x, c.size.x, 1e-4f);
  EXPECT_NEAR(mesh.bounds().size().y, c.size.y, 1e-4f);
  EXPECT_NEAR(mesh.bounds().size().z, c.size.z, 1e-4f);
  ASSERT_FALSE(mesh.indices().empty());
  ASSERT_EQ(mesh.indices().size() % 3, 0u);
  const auto& p = mesh.positions();
  const auto& n = mesh.normals();
  for (size_t t = 0; t < mesh.indices().size(); t += 3) {
    const uint32_t a = mesh.indices()[t], b = mesh.indices()[t + 1], d = mesh.indices()[t + 2];
    // The cross product points to the side from which the corners run in the winding order treated
    // as front.
    const glm::vec3 face = glm::cross(p[b] - p[a], p[d] - p[a]);
    const glm::vec3 centroid = (p[a] + p[b] + p[d]) / 3.0f;
    EXPECT_GT(glm::dot(face, n[a] + n[b] + n[d]), 0) << "triangle " << t / 3;
    if (c.closed) {
      // The solids surround the origin, so a triangle's centroid also points outwards. On a plane
      // or quad this product would be 0 and the check would fail.
      EXPECT_GT(glm::dot(face, centroid), 0) << "triangle " << t / 3;
    }
  }
  for (const glm::vec3& normal : n) EXPECT_NEAR(glm::length(normal), 1, 1e-4f);
  // Low detail is optional. It must be cheaper, yet keep the same number of sub-meshes so it can
  // stand in for the full mesh.
  if (mesh.lowDetail()) {
    EXPECT_LT(mesh.lowDetail()->indices().size(), mesh.indices().size());
    EXPECT_EQ(mesh.lowDetail()->subMeshCount(), mesh.subMeshCount());
  }
}

INSTANTIATE_TEST_SUITE_P(Mesh, Primitives,
                         ::testing::Values(PrimitiveCase{PrimitiveType::box, {1, 1, 1}, true},
                                           PrimitiveCase{PrimitiveType::sphere, {1, 1, 1}, true},
                                           PrimitiveCase{PrimitiveType::capsule, {1, 2, 1}, true},
                                           PrimitiveCase{PrimitiveType::cylinder, {1, 2, 1}, true},
                                           PrimitiveCase{PrimitiveType::cone, {1, 1, 1}, true},
                                           PrimitiveCase{PrimitiveType::plane, {10, 0, 10}, false},
                                           PrimitiveCase{PrimitiveType::quad, {1, 1, 0}, false}));

TEST(Mesh, InconsistentGeometryIsLoggedAndLeavesItEmpty) {
  LogCapture log;
  Mesh mesh("Broken");
  // Three vertices allow indices 0 to 2, so 3 is out of range. The next call gives one normal for
  // two positions.
  mesh.set({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 3});
  EXPECT_TRUE(mesh.indices().empty());
  mesh.set({{0, 0, 0}, {1, 0, 0}}, {{0, 0, 1}}, {}, {});
  EXPECT_TRUE(mesh.positions().empty());
  EXPECT_EQ(log.count(LogLevel::error, "Mesh Broken"), 2);

  const uint64_t before = mesh.version();
  // The edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1), the normal expected
  // below.
  mesh.set({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {}, {0, 1, 2});
  EXPECT_GT(mesh.version(), before);
  EXPECT_NEAR(mesh.normals()[0].z, -1, 1e-6f);  // computed from the winding
  EXPECT_EQ(mesh.subMeshCount(), 1);
  // The second range would start at index 3, but the mesh has only three indices, so it is refused
  // and the count stays at 1.
  mesh.setSubMeshes({{0, 3}, {3, 3}});
  EXPECT_EQ(mesh.subMeshCount(), 1);
  EXPECT_EQ(log.count(LogLevel::error, "sub-mesh"), 1);
}
