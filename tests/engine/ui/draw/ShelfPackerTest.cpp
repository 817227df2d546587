// The shelf packer fills a texture row by row, in a wide texture as in a square one.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/draw/ShelfPacker.h"

using engine::ui::ShelfPacker;

TEST(ShelfPacker, FillsRowsOfAWideTextureAndRefusesWhatDoesNotFit) {
  ShelfPacker packer(256, 128, 2);  // places of 64 + 2 * 2 a side: three to a row, one row deep
  const struct {
    int w, h;
    std::optional<glm::ivec2> at;
  } cases[] = {
      {64, 64, glm::ivec2(2, 2)},   {64, 64, glm::ivec2(70, 2)},
      {64, 64, glm::ivec2(138, 2)}, {60, 40, glm::ivec2(2, 70)},  // a new row below
      {300, 10, std::nullopt},      {10, 200, std::nullopt},      // wider or higher than all
      {64, 64, std::nullopt},                                     // past the bottom
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(packer.place(c.w, c.h), c.at);
  }
}

// A texture that grows wider gives every earlier shelf the new room on its right, before new
// shelves start below; a place refused for want of room leaves the shelves as they were.
TEST(ShelfPacker, GrowingWiderOpensTheEarlierShelvesAndARefusalChangesNothing) {
  ShelfPacker packer(136, 136, 2);  // places of 64 + 2 * 2 a side: two to a row, two rows
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(packer.place(64, 64));
  EXPECT_EQ(packer.place(64, 64), std::nullopt) << "full";
  packer.grow(272, 272);
  const glm::ivec2 expected[] = {
      {138, 2},  {206, 2},   // the first shelf's new room
      {138, 70}, {206, 70},  // the second's, which was the current one
      {2, 138},              // then a new shelf below
  };
  for (const glm::ivec2& at : expected) EXPECT_EQ(packer.place(64, 64), at);

  ShelfPacker small(136, 68, 2);
  ASSERT_TRUE(small.place(64, 64));
  ASSERT_TRUE(small.place(64, 64));
  EXPECT_EQ(small.place(64, 64), std::nullopt) << "no second row";
  small.grow(204, 68);
  EXPECT_EQ(small.place(64, 64), glm::ivec2(138, 2)) << "the refusal started no shelf";
}
