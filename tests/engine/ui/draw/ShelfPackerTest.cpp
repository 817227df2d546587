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
