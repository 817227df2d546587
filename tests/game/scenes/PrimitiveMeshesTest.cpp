// Sized primitive meshes are shared by shape and size: the one mesh for the same pair, its own for
// any other, with the geometry of its own size.
#include "game/scenes/PrimitiveMeshes.h"

#include <gtest/gtest.h>

namespace {

using Type = engine::PrimitiveType;

TEST(PrimitiveMeshes, TheSameShapeAndSizeShareOneMeshAndAnyOtherGetsItsOwn) {
  const auto box = PrimitiveMeshes::Get(Type::box, {1, 2, 3});
  EXPECT_EQ(PrimitiveMeshes::Get(Type::box, {1, 2, 3}), box);
  EXPECT_EQ(PrimitiveMeshes::Get(Type::box, {1, 2, 3})->bounds().size(), glm::vec3(1, 2, 3));
  const auto flat = PrimitiveMeshes::Get(Type::box, {1, 0, 3});
  EXPECT_EQ(PrimitiveMeshes::Get(Type::box, {1, -0.0f, 3}), flat) << "-0 is 0";

  const struct {
    Type type;
    glm::vec3 size;
  } others[] = {{Type::box, {3, 2, 1}},       {Type::box, {2, 1, 3}},
                {Type::box, {1, 2, 3.0001f}}, {Type::sphere, {1, 2, 3}},
                {Type::cylinder, {1, 2, 3}},  {Type::box, {1, 0, 3}}};
  for (const auto& other : others)
    EXPECT_NE(PrimitiveMeshes::Get(other.type, other.size), box)
        << static_cast<int>(other.type) << " " << other.size.x << " " << other.size.y << " "
        << other.size.z;
}

}  // namespace
