/*
 * Renders small scenes through the real GL renderer and compares sampled pixels with colours
 * worked out by hand. The fixture supplies the window, engine, camera and helpers: a test adds
 * boxes, lights or effects, calls draw for an image, and samples it at fractions of width and
 * height measured from the top left. Colours are compared with a tolerance. Many tests change the
 * scene and draw again, so they also check that the renderer picks up changes between frames.
 */
#include "engine/render/gl/GlRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/Projector.h"
#include "tests/engine/render/OffscreenScene.h"
#include "tests/support/ReadPng.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using ::testing::Not;

namespace {

// The background in bytes: 0.2, 0.4 and 0.6 times 255. Blending tests below repeat it as floats.
const glm::ivec4 kSky = glm::ivec4(51, 102, 153, 255);

// Where a point of the default camera's view (at the origin, looking along +z, 60 degrees high)
// lands on the 90 x 160 frame, as fractions from the top left.
float screenX(float x, float z) {
  // Divides x by half the view's width at depth z. For x = 1.2 and z = 4.75 that half width is
  // about 1.54, which gives 0.5 + 0.39 = 0.89.
  return 0.5f + 0.5f * x / (z * std::tan(glm::radians(30.0f)) * (90.0f / 160.0f));
}
float screenY(float y, float z) {
  // Subtracts because fractions grow downwards while y grows upwards: y = 2.2 at z = 4.75 lands at
  // about 0.10.
  return 0.5f - 0.5f * y / (z * std::tan(glm::radians(30.0f)));
}

glm::ivec4 bytes(const glm::vec3& c) {
  return glm::ivec4(glm::round(glm::vec4(c, 1) * 255.0f));
}

}  // namespace

TEST_F(OffscreenScene, ClearsToTheCameraBackgroundColour) {
  const Image frame = draw();
  ASSERT_EQ(frame.width, window_->drawableWidth());
  ASSERT_EQ(frame.height, window_->drawableHeight());
  for (auto [x, y] :
       {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 1.0f}, {1.0f, 1.0f}})
    EXPECT_THAT(at(frame, x, y), NearColor(kSky)) << x << ", " << y;

  camera_->setBackgroundColor({1, 0.5f, 0, 1});
  EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(rgb(1, 0.5f, 0)));
}

// The camera looks along +z with +y up: +x must land on the right of the picture and +y at the
// top, or the world would be drawn mirrored.
TEST_F(OffscreenScene, BoxInFrontShowsAtTheCentreUprightAndNotMirrored) {
  box({0, 0, 5}, unlit({1, 0, 0, 1}));
  // A half-size box centred at z = 5 has its near face at 4.75, which is why the samples below
  // project at that depth.
  box({1.2f, 0, 5}, unlit({0, 1, 0, 1}), glm::vec3(0.5f));
  box({0, 2.2f, 5}, unlit({0, 0, 1, 1}), glm::vec3(0.5f));
  const Image frame = draw();
  EXPECT_THAT(at(frame, 0.5f, 0.5f), NearColor(rgb(1, 0, 0)));
  EXPECT_THAT(at(frame, screenX(1.2f, 4.75f), 0.5f), NearColor(rgb(0, 1, 0)));
  // The mirrored position must show plain sky; otherwise a flipped picture could go unnoticed.
  EXPECT_THAT(at(frame, screenX(-1.2f, 4.75f), 0.5f), NearColor(kSky));
  EXPECT_THAT(at(frame, 0.5f, screenY(2.2f, 4.75f)), NearColor(rgb(0, 0, 1)));
  EXPECT_THAT(at(frame, 0.5f, screenY(-2.2f, 4.75f)), NearColor(kSky));
}

// A negative scale flips the winding of every triangle; the outside must still be what shows. Lit
// from behind the camera, the near face's outside is bright and the far face's inside is dark.
TEST_F(OffscreenScene, MirroredObjectsStillShowTheirOutside) {
  auto& sun = engine_->createObject("Sun").addComponent<Light>();
  sun.setColor({0.5f, 0.5f, 0.5f, 1});
  sun.setAmbient({0.25f, 0.25f, 0.25f, 1});
  auto lit = std::make_shared<Material>("Lit", Material::Shader::lit, glm::vec4(1));
  // Each scale after the first has an odd number of negative factors, so each of them really does
  // reverse the winding.
  for (const glm::vec3 scale :
       {glm::vec3(1), glm::vec3(-1, 1, 1), glm::vec3(1, -1, 1), glm::vec3(-1, -1, -1)}) {
    MeshRenderer& r = box({0, 0, 5}, lit, scale);
    // Ambient 0.25 plus 0.5 of light falling straight onto the face. Showing the unlit inside of
    // the far face would give 0.25 instead.
    EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(rgb(0.75f, 0.75f, 0.75f)))
        << scale.x << ", " << scale.y << ", " << scale.z;
    // Removed at once, or the next box would be drawn in exactly the same place as this one.
    engine_->destroyImmediate(r.gameObject());
  }
}

TEST_F(OffscreenScene, HiddenObjectsAndDisabledRenderersAreNotDrawn) {
  MeshRenderer& hidden = box({0, 0, 5}, unlit({1, 0, 0, 1}));
  hidden.gameObject().setActive(false);
  // Nearer than the red box, so once enabled it must cover it. The last check therefore tests
  // depth as well as the switch.
  MeshRenderer& disabled = box({0, 0, 4}, unlit({0, 1, 0, 1}));
  disabled.setEnabled(false);
  EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(kSky));

  hidden.gameObject().setActive(true);
  EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(rgb(1, 0, 0)));
  disabled.setEnabled(true);
  EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(rgb(0, 1, 0)));
}

TEST_F(OffscreenScene, SharedMaterialRecoloursEveryUserButAnOwnCopyStaysApart) {
  auto shared = unlit({1, 1, 1, 1});
  MeshRenderer& left = box({-0.8f, 0, 5}, shared);
  box({0.8f, 0, 5}, shared);
  const float l = screenX(-0.8f, 4.5f), r = screenX(0.8f, 4.5f);

  shared->setColor({1, 1, 0, 1});
  Image frame = draw();
  EXPECT_THAT(at(frame, l, 0.5f), NearColor(rgb(1, 1, 0)));
  EXPECT_THAT(at(frame, r, 0.5f), NearColor(rgb(1, 1, 0)));

  // Asking for material, unlike setting a shared one, gives this renderer its own copy. Later
  // changes to the shared material no longer reach it.
  left.material()->setColor({0, 0, 1, 1});
  shared->setColor({0, 1, 1, 1});
  frame = draw();
  EXPECT_THAT(at(frame, l, 0.5f), NearColor(rgb(0, 0, 1)));
  EXPECT_THAT(at(frame, r, 0.5f), NearColor(rgb(0, 1, 1)));
}

// A picture changed after it was drawn is sent again, every mipmap level with it (seen from afar
// the box samples the small levels), and so is one whose filter changed: a new texture each time,
// since a mipmapped one's storage cannot be made again.
TEST_F(OffscreenScene, RepaintedTextureShowsNearAndFar) {
  auto material = unlit({1, 1, 1, 1});
  auto picture = std::make_shared<Texture>("Picture", 64, 64, glm::vec4(1, 0, 0, 1));
  material->setMainTexture(picture);
  box({-0.8f, 0, 5}, material);
  // The near face is at z = 23, where 4 units cover about 24 pixels of a 90-pixel-wide frame. The
  // 64-texel picture is shrunk there, so smaller mipmap levels are read.
  box({0.8f, 0, 25}, material, glm::vec3(4));
  const float l = screenX(-0.8f, 4.5f);
  Image frame = draw();
  EXPECT_THAT(at(frame, l, 0.5f), NearColor(rgb(1, 0, 0)));
  EXPECT_THAT(at(frame, 0.55f, 0.5f), NearColor(rgb(1, 0, 0)));

  for (int y = 0; y < picture->height(); ++y)
    for (int x = 0; x < picture->width(); ++x) picture->setPixel(x, y, {0, 1, 0, 1});
  frame = draw();
  EXPECT_THAT(at(frame, l, 0.5f), NearColor(rgb(0, 1, 0)));
  EXPECT_THAT(at(frame, 0.55f, 0.5f), NearColor(rgb(0, 1, 0)));

  picture->setPixels(std::vector<uint8_t>(64 * 64 * 4, 255));
  // Pixels and filter change before the same draw, so one frame has to deal with both.
  picture->setFilter(Texture::Filter::point);
  frame = draw();
  EXPECT_THAT(at(frame, l, 0.5f), NearColor(rgb(1, 1, 1)));
  // Defining immutable texture storage a second time raises a GL error, which would be caught here
  // even if the colours looked right.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A colour with alpha below 1 blends over what is behind it, the nearest surface last.
TEST_F(OffscreenScene, TransparentColoursBlendBackToFront) {
  // The nearer box is added first, so drawing in the order of creation would blend the two the
  // wrong way round.
  box({0, 0, 4}, unlit({0, 0, 1, 0.5f}), glm::vec3(0.5f));
  box({0, 0, 6}, unlit({1, 0, 0, 0.5f}), glm::vec3(2));
  const Image frame = draw();
  const glm::vec3 sky(0.2f, 0.4f, 0.6f);
  const glm::vec3 red = glm::mix(sky, glm::vec3(1, 0, 0), 0.5f);
  // Sky and red give (0.6, 0.2, 0.3); blue over that gives (0.3, 0.1, 0.65). This holds only if
  // each box blends once, with its back face culled.
  EXPECT_THAT(at(frame, 0.5f, 0.5f), NearColor(bytes(glm::mix(red, glm::vec3(0, 0, 1), 0.5f))));
  // At this height the ray passes above the small blue box but still meets the larger red one.
  EXPECT_THAT(at(frame, 0.5f, screenY(0.6f, 5)), NearColor(bytes(red)));
}

TEST_F(OffscreenScene, FarSurfacesFadeIntoTheBackground) {
  camera_->setFog(10, 20);
  // The near face is at z = 40: past the first fog's end at 20, so only background remains, and
  // before the second fog's start at 100, so the red is untouched.
  box({0, 0, 50}, unlit({1, 0, 0, 1}), glm::vec3(20));
  EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(kSky));
  camera_->setFog(100, 200);
  EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(rgb(1, 0, 0)));
}

// A camera keeping a subject in sight fades whatever stands in front of it within a fifth of a
// second, leaves the rest solid (and what the subject stands in), and brings it back once the way
// is clear.
TEST_F(OffscreenScene, WhatHidesTheSubjectFadesOutAndBackIn) {
  MeshRenderer& subject = box({0, 0, 12}, unlit({1, 0, 0, 1}));
  MeshRenderer& wall = box({0, 0, 7}, unlit({0, 1, 0, 1}), {2, 3, 0.2f});
  box({1.6f, 0, 7}, unlit({0, 0, 1, 1}), {0.6f, 3, 0.2f});
  camera_->keepInSight(&subject.gameObject());
  const auto frameAfter = [&](int frames) {
    Image frame;
    // Each step advances the engine, which moves the fade on, and then draws. Only the last image
    // is returned, so at least one frame must be asked for.
    for (int i = 0; i < frames; ++i) {
      engine_->runFrame();
      frame = draw();
    }
    return frame;
  };
  const glm::vec3 sky(0.2f, 0.4f, 0.6f);
  // A faded object keeps 0.15 of its opacity, so the subject contributes 0.85 of the colour.
  const glm::vec3 seen = glm::mix(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), 0.15f);

  frameAfter(1);
  EXPECT_GT(wall.fade(), 0.15f) << "a fade, not a cut";
  EXPECT_LT(wall.fade(), 1);
  // Together with the first frame this makes 13, which at 60 frames a second is about 0.22 s, just
  // over the fade time.
  const Image faded = frameAfter(12);
  EXPECT_THAT(at(faded, 0.5f, 0.5f), NearColor(bytes(seen))) << "the subject shows through";
  // Still on the wall, which reaches up to 1.5, but well above the subject, so the wall blends
  // with sky here.
  EXPECT_THAT(at(faded, 0.5f, screenY(1.2f, 7)), NearColor(bytes(glm::mix(sky, {0, 1, 0}, 0.15f))))
      << "the whole of what is in the way fades, not only where the subject is";
  EXPECT_THAT(at(faded, screenX(1.6f, 7), 0.5f), NearColor(rgb(0, 0, 1)))
      << "off the line of sight";
  EXPECT_EQ(subject.fade(), 1) << "the subject itself never fades";
  // Its front at z = 10.5 lies between the camera and the subject's centre, so position alone
  // would make it an obstacle. It is exempt because the subject is inside it.
  MeshRenderer& pool = box({0, -0.3f, 12}, unlit({0, 0, 1, 0.5f}), {3, 1, 3});
  MeshRenderer& close = box({-1.5f, 1.2f, 1.5f}, unlit({1, 1, 0, 1}), glm::vec3(0.4f));
  frameAfter(13);
  EXPECT_LT(close.fade(), 0.5f) << "off the line of sight but right by the camera";
  EXPECT_EQ(pool.fade(), 1) << "the subject stands in it";

  wall.transform().setPosition({0, 6, 7});
  frameAfter(13);
  EXPECT_EQ(wall.fade(), 1) << "solid again once out of the way";
  camera_->keepInSight(nullptr);
  wall.transform().setPosition({0, 0, 7});
  EXPECT_THAT(at(frameAfter(13), 0.5f, 0.5f), NearColor(rgb(0, 1, 0))) << "no subject, no fading";
}

// Lit surfaces take the light on the side it reaches and only the ambient on the far side.
TEST_F(OffscreenScene, DirectionalLightAndAmbient) {
  auto& sun = engine_->createObject("Sun").addComponent<Light>();
  sun.setColor({0.5f, 0.5f, 0.5f, 1});
  sun.setAmbient({0.25f, 0.25f, 0.25f, 1});
  box({0, 0, 5}, std::make_shared<Material>("Lit", Material::Shader::lit, glm::vec4(1)));
  // Shining the way the camera looks: onto the face the camera sees.
  EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(rgb(0.75f, 0.75f, 0.75f)));
  // Half a turn about y makes the light shine back towards the camera, leaving the visible face
  // with ambient only.
  sun.transform().setEulerAngles({0, 180, 0});
  EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(rgb(0.25f, 0.25f, 0.25f)));
}

TEST_F(OffscreenScene, ShadowBlobDarkensTheGroundUnderAFlaggedRenderer) {
  camera_->transform().setPosition({0, 3, 0});
  camera_->transform().lookAt({0, 0, 5});
  // The slab's top is at y = 0. The racer's underside is at 1, which leaves a gap through which
  // the ground below can be seen.
  box({0, -0.5f, 10}, unlit({1, 1, 1, 1}), {20, 1, 40});
  MeshRenderer& racer = box({0, 1.5f, 5}, unlit({1, 0, 0, 1}));
  draw();
  const glm::vec3 under = camera_->worldToViewportPoint({0, 0, 5});
  const glm::vec3 beside = camera_->worldToViewportPoint({1.2f, 0, 5});
  // Viewport y counts from the bottom and image fractions from the top, hence 1 - v.y.
  const auto ground = [&](const Image& f, const glm::vec3& v) { return at(f, v.x, 1 - v.y); };

  Image frame = draw();
  // Also proves that the racer does not cover the sampled point, so a darker value later can only
  // come from the blob.
  EXPECT_THAT(ground(frame, under), NearColor(rgb(1, 1, 1)));

  racer.setCastShadow(true);
  frame = draw();
  EXPECT_LT(ground(frame, under).r, 200);
  EXPECT_THAT(ground(frame, beside), NearColor(rgb(1, 1, 1)));
}

TEST_F(OffscreenScene, ProjectorCastsItsPictureOnTheGroundBelow) {
  camera_->transform().setPosition({0, 10, 5});
  // A pitch of 90 degrees turns the forward direction from +z to straight down.
  camera_->transform().setEulerAngles({90, 0, 0});
  box({0, -0.5f, 5}, unlit({1, 1, 1, 1}), {20, 1, 20});
  auto& projector = engine_->createObject("Splash").addComponent<Projector>();
  projector.transform().setPosition({0, 3, 5});
  projector.transform().setEulerAngles({90, 0, 0});
  auto splash = unlit({1, 1, 1, 1});
  splash->setTexture("_ShadowTex", Texture::solid("Red", {1, 0, 0, 1}));
  projector.setMaterial(splash);
  projector.setOrthographicSize(1);

  const Image frame = draw();
  EXPECT_THAT(at(frame, 0.5f, 0.5f), NearColor(rgb(1, 0, 0)));
  // About 2.9 units to the side at ground level: outside the projected picture but still on the
  // white slab.
  EXPECT_THAT(at(frame, 0.05f, 0.5f), NearColor(rgb(1, 1, 1)));

  projector.transform().setPosition({0, 30, 5});  // the ground is beyond its reach
  EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(rgb(1, 1, 1)));
}

TEST_F(OffscreenScene, ParticlesDrawAsSoftSpotsFacingTheCamera) {
  auto& sparks = engine_->createObject("Sparks").addComponent<ParticleSystem>();
  sparks.transform().setPosition({0, 0, 5});
  sparks.rateOverTime = 0;
  sparks.startSpeed = 0;
  sparks.startSize = 2;
  sparks.startColor = {0, 1, 0, 1};
  sparks.emit(1);
  const Image frame = draw();
  EXPECT_THAT(at(frame, 0.5f, 0.5f), NearColor(rgb(0, 1, 0)));
  // 2.887 is half the view's height at z = 5, so this samples 0.95 units above the centre of a
  // spot with radius 1, where it has almost faded out.
  EXPECT_THAT(at(frame, 0.5f, 0.5f - 0.95f / 2.887f * 0.5f), NearColor(kSky));  // the soft rim
  sparks.gameObject().setActive(false);
  EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(kSky));
}

TEST_F(OffscreenScene, OverlayPassesDrawAfterTheSceneWithDepthTestOff) {
  box({0, 0, 5}, unlit({1, 0, 0, 1}));
  std::vector<std::pair<int, int>> sizes;
  // Starts as true so that a pass that never ran would fail the check.
  bool depthTest = true;
  const int id = renderer().addOverlayPass([&](int w, int h) {
    sizes.emplace_back(w, h);
    depthTest = glIsEnabled(GL_DEPTH_TEST);
    // glClear honours the scissor box, so only a 4 x 4 patch in the middle turns green. The test
    // is switched off again afterwards because GL state outlives the pass.
    glEnable(GL_SCISSOR_TEST);
    glScissor(w / 2 - 2, h / 2 - 2, 4, 4);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  });
  EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(rgb(0, 1, 0)));
  EXPECT_FALSE(depthTest);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0], std::pair(window_->drawableWidth(), window_->drawableHeight()));

  renderer().removeOverlayPass(id);
  EXPECT_THAT(at(draw(), 0.5f, 0.5f), NearColor(rgb(1, 0, 0)));
}

TEST_F(OffscreenScene, FrameRateOverlayShowsInTheTopLeftCorner) {
  EXPECT_THAT(at(draw(), 0.01f, 0.01f), NearColor(kSky));
  renderer().setStatsVisible(true);
  EXPECT_THAT(at(draw(), 0.01f, 0.01f), Not(NearColor(kSky)));
  // Two frames have been drawn by now, but just one sample is expected.
  EXPECT_EQ(renderer().frameStats().count(), 1u);
}

TEST_F(OffscreenScene, ScreenshotIsWrittenAsAnUprightPng) {
  box({0, 2.2f, 5}, unlit({0, 0, 1, 1}), glm::vec3(0.5f));
  TempFolder folder;
  const auto path = folder.path() / "shot.png";
  bool reported = false;
  renderer().requestScreenshot(path, [&](bool ok) { reported = ok; });
  // The request only queues the work. The file must be written and the callback called before this
  // draw returns.
  draw();
  ASSERT_TRUE(reported);
  const Image read = ReadPng(path);
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read.width, window_->drawableWidth());
  EXPECT_EQ(read.height, window_->drawableHeight());
  // GL reads rows from the bottom up, so a missing flip would put the blue box in the lower half.
  EXPECT_THAT(at(read, 0.5f, screenY(2.2f, 4.75f)), NearColor(rgb(0, 0, 1)));
  EXPECT_THAT(at(read, 0.5f, screenY(-2.2f, 4.75f)), NearColor(kSky));
  EXPECT_EQ(read.pixel(0, 0).a, 255);
}

TEST(Png, NothingToWriteIsAnErrorNotACrash) {
  LogCapture log;
  EXPECT_FALSE(writePng("/nonexistent-folder/x.png", Image{}));
  // This image is valid, one pixel of four bytes, so here the failure comes from the path alone.
  // Both calls must log an error.
  EXPECT_FALSE(writePng("/nonexistent-folder/x.png", Image{1, 1, {0, 0, 0, 255}}));
  EXPECT_EQ(log.count(LogLevel::error, "Screenshot"), 2);
}
