/*
 * Draws small UI scenes into a real OpenGL ES 3 context and checks the pixels that come back. A
 * test places elements in canvas units, then has the fixture clear to blue, render and copy the
 * framebuffer into memory; the probes read only that copy, so a changed scene shows in them after
 * the next draw. Canvas units divided by ten give the pixel to probe, counted from the bottom left
 * in both. The last tests look at the GL state around a pass, which one way of drawing puts back
 * and the other leaves changed.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/art/Raster.h"
#include "engine/ui/art/Shapes.h"
#include "engine/ui/draw/UiRenderer.h"
#include "engine/ui/text/Utf8.h"
#include "tests/engine/ui/UiScene.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A hidden 108 x 192 window with an OpenGL ES 3 context on SDL's offscreen driver: a tenth of the
// reference canvas, so one pixel is ten canvas units.
class UiDrawing : public ::testing::Test {
 protected:
  static constexpr int kWidth = 108;
  static constexpr int kHeight = 192;

  // The order matters: SDL picks its video driver in SDL_Init, and the context attributes count
  // only for windows created after they are set. A failed assertion ends the set-up early, and the
  // tear-down still runs, with some members null.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window_ = SDL_CreateWindow("ui", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    context_ = SDL_GL_CreateContext(window_);
    ASSERT_NE(context_, nullptr) << SDL_GetError();
    renderer_ = std::make_unique<UiRenderer>();
  }

  void TearDown() override {
    // The renderer goes first, while the context is still current, so GL calls made by its
    // destructor have a context to act on.
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // Clears to the backdrop colour and draws the UI.
  void draw(bool putBackState = true) {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (putBackState) {
      renderer_->draw(scene.engine, kWidth, kHeight);
    } else {
      renderer_->drawLeavingState(scene.engine, kWidth, kHeight);
    }
    // Rows are 108 * 4 = 432 bytes, a multiple of the default pack alignment of 4, so the copy has
    // no padding between rows. No buffer swap comes before the read, as it could leave the back
    // buffer undefined.
    pixels_.assign(kWidth * kHeight * 4, 0);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  }

  // The pixel at window pixel (x, y), bottom-left origin.
  glm::ivec4 at(int x, int y) const {
    // Rows are stored from the bottom up: (54, 96) is pixel 96 * 108 + 54 = 10422, at byte 41688.
    // Nothing checks the range, so x must stay within 0..107 and y within 0..191, after a first
    // draw.
    const std::uint8_t* p = &pixels_[(y * kWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  std::vector<glm::ivec4> frame() const {
    std::vector<glm::ivec4> all;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) all.push_back(at(x, y));
    return all;
  }

  // A white label in large type, centred in its rect.
  void bigWhiteText(glm::vec2 center, glm::vec2 size, const std::string& words) {
    Text& text = scene.element("label", center, size).addComponent<Text>();
    text.setText(words);
    text.setFontSize(300);
    text.setAlignment(TextAnchor::middleCenter);
    text.setColor({1, 1, 1, 1});
  }

  bool isBackdrop(int x, int y) const { return at(x, y) == glm::ivec4(0, 0, 255, 255); }

  test::UiScene scene;
  std::unique_ptr<UiRenderer> renderer_;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::vector<std::uint8_t> pixels_;
};

const glm::ivec4 kRed(255, 0, 0, 255);

}  // namespace

TEST_F(UiDrawing, AnImageFillsItsRectAndNothingElse) {
  // 400 x 200 units centred at (540, 960): pixels 34..74 across, 86..106 up.
  Image& image = scene.image("red", {540, 960}, {400, 200});
  image.setColor({1, 0, 0, 1});
  draw();
  for (glm::ivec2 p : {glm::ivec2(54, 96), glm::ivec2(35, 87), glm::ivec2(73, 105)})
    EXPECT_EQ(at(p.x, p.y), kRed) << p.x << "," << p.y;
  // These probes skip the pixel right beside each edge, so the test says nothing about how an edge
  // itself is smoothed.
  for (glm::ivec2 p : {glm::ivec2(32, 96), glm::ivec2(76, 96), glm::ivec2(54, 84),
                       glm::ivec2(54, 108), glm::ivec2(2, 2)})
    EXPECT_TRUE(isBackdrop(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(UiDrawing, ScaleDisabledTintAndInactiveObjectsShowInTheDrawing) {
  Image& image = scene.image("red", {540, 960}, {400, 200});
  image.setColor({1, 0, 0, 1});
  // Half size about the centre leaves pixels 44..64 across and 91..101 up.
  image.transform().setLocalScale({0.5f, 0.5f, 1});
  draw();
  EXPECT_EQ(at(54, 96), kRed);
  EXPECT_TRUE(isBackdrop(40, 96));  // inside the unscaled rect only

  image.setTint({0.5f, 0.5f, 0.5f, 1});
  draw();
  // The tint multiplies the colour: 255 * 0.5 = 127.5, which may round either way, hence the
  // tolerance.
  EXPECT_NEAR(at(54, 96).r, 128, 2);

  image.gameObject().setActive(false);
  draw();
  EXPECT_TRUE(isBackdrop(54, 96));
}

TEST_F(UiDrawing, LaterSiblingsDrawOnTop) {
  scene.image("red", {540, 960}, {400, 400}).setColor({1, 0, 0, 1});
  scene.image("green", {540, 960}, {200, 200}).setColor({0, 1, 0, 1});
  draw();
  EXPECT_EQ(at(54, 96), glm::ivec4(0, 255, 0, 255));
  // Red spans pixels 34..74 and green 44..64, so x = 40 lies in red alone and shows that the lower
  // image was drawn too.
  EXPECT_EQ(at(40, 96), kRed);
}

// The ring's centre is pixel (54, 96), and each probe lies 10 pixels from it both ways, well
// inside one quarter. The direction is never set, so the test also holds the default to clockwise.
TEST_F(UiDrawing, RadialFillFromTheTopClockwise) {
  Image& image = scene.image("ring", {540, 960}, {600, 600});
  image.setColor({1, 0, 0, 1});
  image.setType(Image::Type::filled);
  image.setFillMethod(Image::FillMethod::radial360);
  image.setFillOrigin(Image::origin360Top);
  image.setFillAmount(0.25f);
  draw();
  EXPECT_EQ(at(64, 106), kRed);      // upper right quarter
  EXPECT_TRUE(isBackdrop(44, 106));  // upper left
  EXPECT_TRUE(isBackdrop(64, 86));   // lower right
  image.setFillAmount(0.75f);
  draw();
  EXPECT_EQ(at(44, 86), kRed);  // lower left
  EXPECT_TRUE(isBackdrop(44, 106));
}

TEST_F(UiDrawing, HorizontalFillShowsTheLeftPart) {
  Image& image = scene.image("bar", {540, 960}, {800, 100});
  image.setColor({1, 0, 0, 1});
  image.setType(Image::Type::filled);
  image.setFillMethod(Image::FillMethod::horizontal);
  // The bar spans pixels 14..94, so half of it ends at 54, between the two probes. The origin is
  // left at its default, which has to be the left end.
  image.setFillAmount(0.5f);
  draw();
  EXPECT_EQ(at(20, 96), kRed);
  EXPECT_TRUE(isBackdrop(60, 96));
}

TEST_F(UiDrawing, SpritesAndTextsDraw) {
  Image& coin = scene.image("coin", {300, 960}, {400, 400});
  coin.setSprite("coin");
  bigWhiteText({800, 960}, {400, 400}, "W");
  draw();
  const glm::ivec4 gold = at(30, 111);
  EXPECT_GT(gold.r, 200);
  EXPECT_LT(gold.b, 120);
  // Counting fully white pixels over the label's area, rather than probing one, keeps the test
  // independent of the exact shape of the glyph.
  int lit = 0;
  for (int y = 80; y < 112; ++y)
    for (int x = 62; x < 98; ++x) lit += at(x, y) == glm::ivec4(255, 255, 255, 255);
  EXPECT_GT(lit, 30);
}

// A text past what the first glyph texture holds grows it, even in the middle of a frame: the
// glyphs drawn before keep their look, and no character is left blank.
TEST_F(UiDrawing, TheGlyphAtlasGrowsAndKeepsWhatItHeld) {
  bigWhiteText({540, 960}, {800, 800}, "Wg");
  draw();
  const std::vector<glm::ivec4> before = frame();

  // Latin, Greek and Cyrillic letters in both faces, drawn off the screen after the label.
  std::u32string many;
  // The upper bounds are left out, so the ranges give 399 + 56 + 63 = 518 characters, and the two
  // faces ask for up to 1036 glyphs.
  for (char32_t c = 0xc0; c < 0x24f; ++c) many += c;
  for (char32_t c = 0x391; c < 0x3c9; ++c) many += c;
  for (char32_t c = 0x410; c < 0x44f; ++c) many += c;
  for (const bool bold : {false, true}) {
    Text& more = scene.element("more", {-5000, -5000}, {100, 100}).addComponent<Text>();
    more.setText(utf8::encode(many));
    more.setFontSize(10);
    more.setBold(bold);
  }
  // Capturing starts after the first draw, so the counts cover only the frame in which the atlas
  // has to grow.
  const LogCapture log;
  draw();
  EXPECT_EQ(log.count("glyph atlas grew"), 1);
  EXPECT_EQ(log.count("glyph atlas is full"), 0);
  EXPECT_EQ(frame(), before);
}

TEST_F(UiDrawing, FocusedInputFieldShowsACaret) {
  Image& box = scene.image("field", {540, 960}, {600, 200});
  box.setColor({0, 0, 0, 1});
  auto& field = box.gameObject().addComponent<InputField>();
  Text& text = scene.element("text", {0, 0}, {560, 160}, &box.transform()).addComponent<Text>();
  // Stretched to the field less 40 units each way, the text starts at pixel 24 + 2 = 26. The caret
  // of 40 units then covers pixels 26..29 of the empty line, where the probe looks.
  text.rectTransform()->set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
  text.setColor({1, 1, 1, 1});
  text.setAlignment(TextAnchor::middleLeft);
  field.setTextComponent(&text);
  field.setCaretWidth(40);
  draw();
  EXPECT_EQ(at(26, 96), glm::ivec4(0, 0, 0, 255));
  field.activate();
  draw();
  EXPECT_EQ(at(26, 96), glm::ivec4(255, 255, 255, 255));
}

// The overlay pass's way: the same picture, whatever state it finds.
TEST_F(UiDrawing, LeavingTheStateDrawsTheSamePicture) {
  scene.image("red", {540, 960}, {400, 200}).setColor({1, 0, 0, 1});
  scene.image("white", {540, 700}, {200, 100});
  draw();
  const glm::ivec4 red = at(54, 96), white = at(54, 70), backdrop = at(2, 2);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE2);
  // The second round starts from whatever state the first left behind, so both foreign and
  // leftover state are tried.
  for (int frame = 0; frame < 2; ++frame) {
    draw(false);
    EXPECT_EQ(at(54, 96), red);
    EXPECT_EQ(at(54, 70), white);
    EXPECT_EQ(at(2, 2), backdrop);
  }
  // Without this, two equally wrong pictures would pass the comparisons above.
  EXPECT_EQ(red, kRed);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(UiDrawing, LeavesTheGlStateAsItFoundIt) {
  scene.image("red", {540, 960}, {400, 200});
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glUseProgram(0);
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  glBindSampler(0, sampler);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glActiveTexture(GL_TEXTURE2);
  draw();
  GLint unit = 0, boundSampler = 0, alignment = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  // The sampler query answers for the active unit, so the unit is read first and then switched to
  // 0, where the sampler was bound.
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_SAMPLER_BINDING, &boundSampler);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  EXPECT_EQ(unit, GL_TEXTURE2);
  EXPECT_EQ(boundSampler, static_cast<GLint>(sampler));
  EXPECT_EQ(alignment, 1);
  glDeleteSamplers(1, &sampler);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  // Starting at -1 keeps a query that writes nothing from passing as the expected 0.
  GLint program = -1, vao = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
  EXPECT_EQ(program, 0);
  EXPECT_EQ(vao, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A sprite added since the last pass makes the atlas again, deleting the texture that pass left
// bound: putting the state back must not bind that name again, which would make it a new, empty
// texture.
TEST_F(UiDrawing, PuttingBackTheStateBindsNoTextureTheAtlasDeleted) {
  scene.image("coin", {540, 960}, {400, 400}).setSprite("coin");
  draw(false);
  glActiveTexture(GL_TEXTURE0);
  GLint left = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &left);
  // Name 0 is never a texture, so the last check would pass without proving anything.
  ASSERT_NE(left, 0);
  Sprites::add("test swatch", {8, 8}, glm::vec4(0), [](Raster& r) {
    r.fill(shapes::circle({0.5f, 0.5f}, 0.5f), {1, 1, 1, 1});
  });
  draw();
  GLint bound = -1;
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_NE(bound, left);
  // This also catches a bind of the old name that was later replaced on the unit, since binding a
  // deleted name makes it a texture again.
  EXPECT_FALSE(glIsTexture(static_cast<GLuint>(left)));
}
