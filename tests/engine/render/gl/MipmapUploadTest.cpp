/*
 * Checks that a mipmap chain built from bands of rows equals the one built from the whole picture.
 * The halving step is tested on plain memory. The band test needs a GL context: it uploads one
 * picture twice, band by band into one texture and whole into another, then reads every level back
 * and compares them. Both upload paths work on the currently bound texture, so the order in which
 * textures are made matters.
 */
#include "engine/render/gl/MipmapUpload.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/TextureLevels.h"

namespace engine {
namespace {

// Repeats each value in all four channels, so a case can give one number per pixel: {15} becomes
// the bytes 15, 15, 15, 15.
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
  // In the 4 x 2 case the right block gives (100 + 200 + 100 + 200) / 4 = 150. In the 1 x 3 case
  // only the first two rows are averaged, (40 + 80) / 2 = 60, and the third is dropped.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(halveRgba(c.width, c.height, grey(c.pixels).data()), grey(c.halved));
  }
}

// Uploads into real textures on the offscreen window's context.
class MipmapUploadGl : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = OpenOffscreenWindow(16, 16);
    // GTEST_SKIP and FAIL both return from here and keep the test body from running, but TearDown
    // still runs.
    if (!window_) {
      if (MaySkipWithoutOffscreenWindow()) GTEST_SKIP() << kNoOffscreenWindow;
      FAIL() << kNoOffscreenWindow << SDL_GetError();
    }
  }
  void TearDown() override {
    // Textures go before the window, whose context owns them. When no window opened the list is
    // empty, so no GL call is made without a context.
    if (!textures_.empty())
      glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    window_.reset();
  }

  // Leaves the new texture bound, which the uploads rely on, as they are given no texture name.
  GLuint newTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    textures_.push_back(texture);
    return texture;
  }

  std::unique_ptr<Window> window_;

 private:
  std::vector<GLuint> textures_;
};

TEST_F(MipmapUploadGl, BandsGiveEveryLevelOfTheWholePictureAndOnlyAlignedBandsAreTaken) {
  struct Band {
    int top, rows;
    bool taken;
  };
  struct Case {
    const char* name;
    int width, height;
    std::vector<Band> bands;
  };
  // Accepted bands start and end on multiples of four rows, begin no higher than the last one
  // ended, and stay inside the picture. In the 32-row case {4, 8} starts above row 8, where the
  // last band ended, and {24, 12} would end at row 36.
  const Case cases[] = {
      {"one band, the whole picture", 64, 32, {{0, 32, true}}},
      {"bands of several heights, blank below",
       64,
       64,
       {{0, 12, true}, {12, 20, true}, {32, 8, true}}},
      {"blank rows between bands", 48, 40, {{0, 8, true}, {16, 16, true}}},
      {"odd width and a height off the grid", 37, 30, {{0, 4, true}, {4, 24, true}}},
      {"two pixels wide: levels 1 and 2 one column", 2, 32, {{0, 16, true}, {16, 16, true}}},
      {"bands off the grid, above the last or past the bottom",
       32,
       32,
       {{0, 6, false},
        {2, 8, false},
        {0, 8, true},
        {4, 8, false},
        {8, 8, true},
        {24, 12, false},
        {28, 4, true}}},
      {"no band at all, too low for one", 16, 2, {}},
  };
  std::vector<std::string> errors;
  // Collects error lines only, to check below that each refused band logs exactly one.
  const int sink = Log::addSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::error) errors.emplace_back(line);
  });
  Log::setConsoleEnabled(false);
  std::mt19937 random(21);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t rowBytes = static_cast<size_t>(c.width) * 4;
    std::vector<std::uint8_t> picture(rowBytes * c.height);
    for (std::uint8_t& byte : picture) byte = static_cast<std::uint8_t>(random());
    // What the bands taken show: their rows of the picture, the rest blank.
    std::vector<std::uint8_t> shown(picture.size(), 0);
    errors.clear();
    size_t refused = 0;

    const GLuint banded = newTexture();
    BandedMipmapUpload upload(c.width, c.height);
    // New storage holds anything (Mesa's happens to be blank): what no band gives must be blanked.
    for (int level = 0, w = c.width, h = c.height;; ++level) {
      // glTexSubImage2D needs storage that already exists, so this also relies on the constructor
      // having allocated every level down to 1 x 1.
      const std::vector<std::uint8_t> noise(static_cast<size_t>(w) * h * 4, 0x5a);
      glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, noise.data());
      if (w == 1 && h == 1) break;
      w = std::max(w / 2, 1);
      h = std::max(h / 2, 1);
    }
    for (const Band& b : c.bands) {
      const size_t from = rowBytes * std::min(b.top, c.height);
      // A band past the bottom still brings all its rows.
      std::vector<std::uint8_t> rows(picture.begin() + static_cast<std::ptrdiff_t>(from),
                                     picture.end());
      // For the band {24, 12} of the 32-row picture only 8 rows are left to copy, so this adds 4
      // zero rows.
      rows.resize(rowBytes * b.rows);
      EXPECT_EQ(upload.band(b.top, b.rows, rows.data()), b.taken) << b.top << " + " << b.rows;
      if (b.taken)
        std::copy(rows.begin(), rows.end(), shown.begin() + static_cast<std::ptrdiff_t>(from));
      refused += !b.taken;
    }
    upload.finish();
    EXPECT_EQ(errors.size(), refused);

    // Binds another texture, so finish() has to come before it.
    const GLuint whole = newTexture();
    uploadMipmapped(c.width, c.height, shown.data());
    const auto got = ReadTextureLevels(banded, c.width, c.height),
               expected = ReadTextureLevels(whole, c.width, c.height);
    // Compared with the source bytes as well, since a fault common to both upload paths would not
    // show up between them.
    EXPECT_EQ(FirstDifference(got[0], shown, c.width), "same") << "level 0 is not the picture";
    // Must stop here on a mismatch, because the loop indexes both lists by the size of one.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t level = 0, width = c.width; level < got.size();
         ++level, width = std::max<size_t>(width / 2, 1))
      EXPECT_EQ(FirstDifference(got[level], expected[level], static_cast<int>(width)), "same")
          << "level " << level;
  }
  Log::setConsoleEnabled(true);
  Log::removeSink(sink);
}

}  // namespace
}  // namespace engine
