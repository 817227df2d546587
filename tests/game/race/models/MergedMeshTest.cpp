// Merged body meshes are made once per name: a later mesh of the same name passes over what is
// added and hands out the first one, a mesh of another name is made from its own pieces.
#include <gtest/gtest.h>

#include "game/race/models/ModelKit.h"
#include "game/scenes/PrimitiveMeshes.h"

namespace {

using Type = engine::PrimitiveType;

size_t Corners(Type type, const glm::vec3& size) {
  return PrimitiveMeshes::Get(type, size)->positions().size();
}

TEST(MergedMesh, IsMadeOncePerNameFromTheFirstPiecesAndAnotherNameGetsItsOwn) {
  const glm::vec3 box(1, 2, 3), ball(0.5f);
  // Two of the same name under way at once: the one built first is the one both hand out.
  models::MergedMesh first("Merged test body"), alongside("Merged test body");
  first.add(Type::box, box, {0, 1, 0}).add(Type::sphere, ball, {0, 2, 0}, {}, 1);
  alongside.add(Type::box, box, {0, 0, 0});
  const auto mesh = first.build();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->positions().size(), Corners(Type::box, box) + Corners(Type::sphere, ball));
  EXPECT_EQ(mesh->subMeshes().size(), 2u);
  EXPECT_EQ(alongside.build(), mesh);

  models::MergedMesh later("Merged test body");
  later.add(Type::box, box, {5, 0, 0});
  EXPECT_EQ(later.build(), mesh) << "a later one with the same name passes over its pieces";

  models::MergedMesh other("Merged test other body");
  other.add(Type::box, box, {0, 0, 0});
  const auto otherMesh = other.build();
  EXPECT_NE(otherMesh, mesh);
  EXPECT_EQ(otherMesh->positions().size(), Corners(Type::box, box));
  EXPECT_EQ(otherMesh->subMeshes().size(), 1u);
}

}  // namespace
