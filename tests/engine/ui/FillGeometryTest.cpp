/*
 * Checks the shapes drawn for a partly filled image, worked out in a unit square with y pointing
 * up. A radial fill comes back as a fan of points around its first one, and the tests look at
 * where the fan starts, where it ends and how much it covers. A linear fill comes back as a
 * rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/draw/FillGeometry.h"

using namespace engine::ui;

namespace {

// Sums the triangles between the first point and each later pair. The absolute value lets both
// turning directions count as positive, and fewer than three points give 0.
float fanArea(const std::vector<glm::vec2>& fan) {
  float area = 0;
  for (size_t i = 2; i < fan.size(); ++i) {
    const glm::vec2 a = fan[i - 1] - fan[0], b = fan[i] - fan[0];
    area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return area;
}

}  // namespace

TEST(FillGeometry, ARadialFillSweepsItsShareOfTheTurnFromEveryOrigin) {
  const float starts[] = {90, 0, 270, 180};  // top, right, bottom, left
  for (int origin = 0; origin < 4; ++origin) {
    for (bool clockwise : {true, false}) {
      for (float amount : {0.0f, 0.125f, 0.2f, 0.25f, 0.5f, 0.6f, 0.875f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << origin << " " << clockwise << " " << amount);
        const auto fan = fill::radial360(amount, origin, clockwise);
        if (amount == 0) {
          EXPECT_TRUE(fan.empty());
          continue;
        }
        // The sweep ends on the edge at the filled angle.
        const glm::vec2 end = fan.back() - glm::vec2(0.5f);
        // Angles grow anticlockwise, so a clockwise fill subtracts: 0.125 from the top ends at 90
        // - 45 = 45 degrees, the square's corner.
        const float angle = starts[origin] + (clockwise ? -360 : 360) * amount;
        const glm::vec2 dir(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)));
        // A zero cross product alone would also accept the opposite side of the centre, which the
        // dot product rules out.
        EXPECT_NEAR(end.x * dir.y - end.y * dir.x, 0, 1e-5f);
        EXPECT_GT(glm::dot(end, dir), 0);
        EXPECT_NEAR(std::max(std::abs(end.x), std::abs(end.y)), 0.5f, 1e-5f);
        // Eighths of a turn cut the square into equal triangles.
        if (std::fmod(amount * 8, 1.0f) == 0) {
          // Other shares are left out because their area differs from the angle's share: 0.2 of a
          // turn covers about 0.209.
          EXPECT_NEAR(fanArea(fan), amount, 1e-5f);
        }
      }
    }
  }
}

TEST(FillGeometry, ARadialFillStartsAtItsOriginAndTurnsTheAskedWay) {
  const auto fan = fill::radial360(0.1f, Image::origin360Top, true);
  ASSERT_GE(fan.size(), 3u);
  EXPECT_NEAR(fan[1].x, 0.5f, 1e-5f);
  EXPECT_NEAR(fan[1].y, 1, 1e-5f);
  EXPECT_GT(fan.back().x, 0.5f);  // clockwise from the top goes right
  EXPECT_LT(fill::radial360(0.1f, Image::origin360Top, false).back().x, 0.5f);
}

TEST(FillGeometry, LinearFillsFromEitherEnd) {
  const Rect left = fill::linear(Image::FillMethod::horizontal, 0.3f, Image::originLeft);
  EXPECT_EQ(left, (Rect{{0, 0}, {0.3f, 1}}));
  const Rect top = fill::linear(Image::FillMethod::vertical, 0.3f, Image::originTop);
  EXPECT_NEAR(top.min.y, 0.7f, 1e-6f);
  EXPECT_NEAR(top.size.y, 0.3f, 1e-6f);
  // An amount above 1 is cut to the full height.
  EXPECT_EQ(fill::linear(Image::FillMethod::vertical, 2, Image::originBottom).size.y, 1);
}
