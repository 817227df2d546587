// The atlas as the driver holds it: every sprite's own pixels at its place, and mipmap levels
// that are the whole picture's, although it is painted and uploaded a shelf at a time.
#include "engine/ui/draw/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/MipmapUpload.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/art/Raster.h"
#include "engine/ui/art/Shapes.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/TextureLevels.h"

namespace engine::ui {
namespace {

TEST(SpriteAtlasTest, EverySpriteIsInItsPlaceAndEachLevelHalvesTheOneAboveWithOddHeightsToo) {
  const std::unique_ptr<Window> window = OpenOffscreenWindow(16, 16);
  if (!window) {
    if (MaySkipWithoutOffscreenWindow()) GTEST_SKIP() << kNoOffscreenWindow;
    FAIL() << kNoOffscreenWindow << SDL_GetError();
  }
  // Besides the engine's own sprites (heights all multiples of 4), some whose shelves would end
  // off the 4-row grid the texture is uploaded on.
  for (const glm::ivec2 size : {glm::ivec2(40, 13), glm::ivec2(24, 5), glm::ivec2(9, 61)})
    Sprites::add(
        "atlas test " + std::to_string(size.y) + " high", size, glm::vec4(0), [](Raster& r) {
          r.fillGradient(shapes::circle({0.5f, 0.5f}, 0.45f), {1, 0.5f, 0, 1}, {0, 0.2f, 1, 0.8f});
        });
  std::vector<std::string> errors;
  const int sink = Log::addSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::error) errors.emplace_back(line);
  });
  SpriteAtlas atlas;
  atlas.update();
  Log::removeSink(sink);
  EXPECT_EQ(errors, std::vector<std::string>{});

  const glm::ivec2 size = atlas.size();
  const auto levels = ReadTextureLevels(atlas.texture(), size.x, size.y);
  for (const Sprite* sprite : Sprites::all()) {
    SCOPED_TRACE(sprite->name);
    const SpriteAtlas::Region* region = atlas.find(sprite);
    ASSERT_NE(region, nullptr);
    const int left = static_cast<int>(std::lround(region->uv.x * size.x));
    const int top = static_cast<int>(std::lround(region->uv.y * size.y));
    Raster raster(sprite->size.x, sprite->size.y);
    if (sprite->paint) sprite->paint(raster);
    const std::vector<std::uint8_t> own = raster.rgba8();
    std::vector<std::uint8_t> placed;
    for (int y = 0; y < sprite->size.y; ++y) {
      const auto row = levels[0].begin() + ((top + y) * size.x + left) * 4;
      placed.insert(placed.end(), row, row + sprite->size.x * 4);
    }
    EXPECT_EQ(FirstDifference(placed, own, sprite->size.x), "same");
  }
  glm::ivec2 above = size;
  for (size_t level = 1; level < levels.size(); ++level) {
    EXPECT_EQ(FirstDifference(levels[level], halveRgba(above.x, above.y, levels[level - 1].data()),
                              std::max(above.x / 2, 1)),
              "same")
        << "level " << level;
    above = glm::max(above / 2, glm::ivec2(1));
  }
}

}  // namespace
}  // namespace engine::ui
