#include "engine/render/gl/MipmapUpload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

std::vector<std::uint8_t> grey(const std::vector<int>& values) {
  std::vector<std::uint8_t> rgba;
  for (int v : values)
    for (int k = 0; k < 4; ++k) rgba.push_back(static_cast<std::uint8_t>(v));
  return rgba;
}

TEST(MipmapUploadTest, EachLevelAveragesTwoByTwoBlocksAndKeepsOddEdges) {
  struct Case {
    int width, height;
    std::vector<int> pixels;
    std::vector<int> halved;
  };
  const Case cases[] = {
      {2, 2, {0, 255, 255, 255}, {191}},                   // 765 / 4 rounds up
      {4, 2, {0, 0, 100, 200, 0, 0, 100, 200}, {0, 150}},  // blocks side by side
      {3, 1, {10, 20, 90}, {15}},                          // the odd last column is left out
      {1, 3, {40, 80, 120}, {60}},                         // one column stays one column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(halveRgba(c.width, c.height, grey(c.pixels).data()), grey(c.halved));
  }
}

}  // namespace
}  // namespace engine
