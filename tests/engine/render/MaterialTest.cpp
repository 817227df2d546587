/*
 * Tests the data the renderer reads without needing a GL context: materials, textures and frame
 * timing statistics. Materials hold named properties and decide whether they blend, and they refer
 * to textures by shared pointer. Textures keep RGBA bytes with a version number that rises when
 * the content changes, and can put off painting until first use. Bad input is expected to be
 * logged and replaced or ignored, so several tests count log entries.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/render/FrameStats.h"

using namespace engine;

TEST(Material, BlendsWhenItsShaderSaysSoOrItsColourIsSeeThrough) {
  Material trunk("Trunk");
  EXPECT_FALSE(trunk.blended());
  // Alpha alone makes the material blend here, and setting it back to 1 undoes that: the answer
  // follows the current colour and is not remembered.
  trunk.setColor({0.5849056f, 0.323878f, 0, 0.3f});
  EXPECT_TRUE(trunk.blended());
  trunk.setColor({0.5849056f, 0.323878f, 0, 1});
  EXPECT_FALSE(trunk.blended());
  EXPECT_TRUE(Material("Glow", Material::Shader::additive).blended());
  EXPECT_TRUE(Material("Glass", Material::Shader::transparent).blended());
  EXPECT_FALSE(Material("Flat", Material::Shader::unlit).lit());
}

TEST(Material, CopiesAreIndependentButShareTextures) {
  Material original("Skin");
  auto texture = Texture::checker("Fur", 8, 2, glm::vec4(1), glm::vec4(0, 0, 0, 1));
  original.setMainTexture(texture);
  original.setFloat("_Glossiness", 0.5f);
  Material copy(original);
  copy.setColor({1, 0, 0, 1});
  copy.setTexture("_ShadowTex", texture);
  EXPECT_EQ(original.color(), glm::vec4(1));
  EXPECT_FALSE(original.hasTexture("_ShadowTex"));
  EXPECT_EQ(copy.mainTexture(), texture);
  EXPECT_EQ(copy.getFloat("_Glossiness"), 0.5f);
  // Asking for an unknown name yields a zero colour or a null texture, so callers need not check
  // first.
  EXPECT_EQ(copy.getColor("_Missing"), glm::vec4(0));
  EXPECT_EQ(copy.getTexture("_Missing"), nullptr);
}

TEST(Texture, OutOfRangeAccessAndWrongBuffersAreHarmless) {
  LogCapture log;
  // Each bad dimension is clamped by itself, 0 up to 1 and 5000 down to the maximum, which
  // accounts for the two warnings counted below.
  Texture t("Spot", 0, 5000);
  EXPECT_EQ(t.width(), 1);
  EXPECT_EQ(t.height(), Texture::maxSize);
  Texture small("Small", 2, 2, {1, 0, 0, 1});
  // Reading outside gives transparent black, and writing outside changes nothing.
  EXPECT_EQ(small.getPixel(5, 0), glm::vec4(0));
  small.setPixel(-1, 0, glm::vec4(1));
  small.setPixel(1, 1, {0, 0, 1, 1});
  EXPECT_EQ(small.getPixel(1, 1), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(small.getPixel(0, 0), glm::vec4(1, 0, 0, 1));
  const uint64_t version = small.version();
  // Three bytes where 2 x 2 x 4 = 16 are needed: the buffer is refused, and the version stays put
  // because the picture did not change.
  small.setPixels({1, 2, 3});
  EXPECT_EQ(small.version(), version);
  EXPECT_EQ(log.count(LogLevel::warning, "clamped"), 2);
  EXPECT_EQ(log.count(LogLevel::error, "Texture Small"), 1);
}

// Whatever touches a lazily painted picture first, it sees the whole picture, painted once.
TEST(Texture, PaintedOnFirstUseAsIfPaintedAtOnce) {
  const glm::vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1);
  const std::vector<uint8_t> redPixels{255, 0, 0, 255, 255, 0, 0, 255,
                                       255, 0, 0, 255, 255, 0, 0, 255};
  // Pairs one way of touching the texture first with the colours two opposite corners must have
  // afterwards.
  struct Case {
    const char* firstUse;
    std::function<void(Texture&)> use;
    glm::vec4 pixel00, pixel11;
  };
  const Case cases[] = {
      {"pixels", [](Texture& t) { (void)t.pixels(); }, red, red},
      {"getPixel", [](Texture& t) { (void)t.getPixel(1, 1); }, red, red},
      {"setPixel", [&](Texture& t) { t.setPixel(1, 1, blue); }, red, blue},
      {"setPixels",
       [](Texture& t) { t.setPixels(std::vector<uint8_t>(16, 0)); },
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    int paints = 0;
    Texture t("Coat", 2, 2, [&](std::vector<uint8_t>& rgba) {
      ++paints;
      rgba = redPixels;
    });
    // The version is already 1 before anything has touched the pixels.
    EXPECT_EQ(t.version(), 1u) << c.firstUse;
    c.use(t);
    EXPECT_EQ(t.getPixel(0, 0), c.pixel00) << c.firstUse;
    EXPECT_EQ(t.getPixel(1, 1), c.pixel11) << c.firstUse;
    // The getPixel calls above are further uses, so this also shows that painting is not repeated.
    EXPECT_EQ(paints, 1) << c.firstUse;
  }
}

TEST(Texture, APainterThatGetsTheSizeWrongLeavesItBlank) {
  LogCapture log;
  Texture t("Coat", 2, 2, [](std::vector<uint8_t>& rgba) { rgba.assign(3, 255); });
  // The wrong-sized result is dropped for a blank picture of the full 16 bytes, so readers can
  // rely on the size.
  EXPECT_EQ(t.pixels().size(), 16u);
  EXPECT_EQ(t.getPixel(1, 1), glm::vec4(0));
  EXPECT_EQ(log.count(LogLevel::error, "Texture Coat: painted 3 bytes, 16 expected"), 1);
}

TEST(Texture, ProceduralPictures) {
  const glm::vec4 black(0, 0, 0, 1), white(1);
  auto checker = Texture::checker("Checker", 4, 2, black, white);
  // Cells are 2 pixels wide here: x = 2 starts the next cell, and (2, 2) is diagonal to the first,
  // so it is black again.
  EXPECT_EQ(checker->getPixel(0, 0), black);
  EXPECT_EQ(checker->getPixel(2, 0), white);
  EXPECT_EQ(checker->getPixel(2, 2), black);
  auto gradient = Texture::gradient("Sky", 16, black, white);
  EXPECT_LT(gradient->getPixel(0, 0).r, 0.1f);
  EXPECT_GT(gradient->getPixel(0, 15).r, 0.9f);
  auto spot = Texture::radial("Spot", 16, white, glm::vec4(1, 1, 1, 0));
  EXPECT_GT(spot->getPixel(8, 8).a, 0.9f);
  EXPECT_EQ(spot->getPixel(0, 0).a, 0);
  EXPECT_EQ(spot->wrap(), Texture::Wrap::clamp);
  // The last argument is the seed: equal seeds give identical bytes, whatever the name.
  auto a = Texture::noise("A", 16, 4, black, white, 1),
       b = Texture::noise("B", 16, 4, black, white, 1);
  EXPECT_EQ(a->pixels(), b->pixels());
  EXPECT_NE(a->pixels(), Texture::noise("C", 16, 4, black, white, 2)->pixels());
}

TEST(FrameStats, MedianAndTailOverTheLastFrames) {
  FrameStats stats(100);
  // With no frames recorded the median is 0.
  EXPECT_EQ(stats.median(), 0);
  for (int i = 1; i <= 100; ++i) stats.add(i);
  EXPECT_EQ(stats.median(), 50);
  EXPECT_EQ(stats.p99(), 99);
  EXPECT_EQ(stats.percentile(100), 100);
  // The window slides: 100 more frames of 1 ms push every slow one out.
  for (int i = 0; i < 100; ++i) stats.add(1);
  EXPECT_EQ(stats.count(), 100u);
  EXPECT_EQ(stats.p99(), 1);
  // The window now holds 99 ones and a single 40. The 99th of 100 sorted values is still 1, and
  // only the 100th is the slow frame.
  stats.add(40);
  EXPECT_EQ(stats.p99(), 1);
  EXPECT_EQ(stats.percentile(100), 40);
}
