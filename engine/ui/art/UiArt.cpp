/*
 * Registers a named painter with a size for each UI picture. A painter works from back to front:
 * shadow or outline first, then the body, then highlights, because each fill covers what came
 * before. Outlines are mostly the same shape grown a little and painted underneath. Most painters
 * centre their picture at x 0.5, which is the middle only while the registered sizes stay square.
 */
#include "engine/ui/art/UiArt.h"

#include <cmath>

#include "engine/ui/Sprites.h"
#include "engine/ui/art/Palette.h"
#include "engine/ui/art/Raster.h"
#include "engine/ui/art/Shapes.h"

namespace engine::ui {
namespace {

using namespace shapes;
using glm::vec2;
using glm::vec4;

const vec4 kWhite = rgb(0xFFFFFF);
const vec4 kOutline = rgb(0x3A2A1A);

void paintCoin(Raster& r) {
  const vec2 c(0.5f, 0.5f);
  // The shadow is lowered by 0.02, so only its bottom rim shows once the coin covers it.
  r.fill(circle(c + vec2(0, -0.02f), 0.46f), rgb(0x000000, 0.25f), 0.02f);
  r.fill(circle(c, 0.46f), rgb(0xB8730A));
  // The radius is 0.04 less than the disc below, which leaves a dark rim of that width.
  r.fillGradient(circle(c, 0.42f), rgb(0xFFE066), rgb(0xF2A516), 0.1f, 0.9f);
  r.stroke(circle(c, 0.33f), 0.025f, rgb(0xC98410));
  // A darker, larger star set slightly lower leaves an edge under the light one, so the star looks
  // raised.
  r.fill(star(c + vec2(0, -0.01f), 0.22f, 0.1f), rgb(0xD18A0E));
  r.fill(star(c + vec2(0, 0.005f), 0.2f, 0.09f), rgb(0xFFF2B0));
  r.fill(ellipse(vec2(0.36f, 0.7f), vec2(0.09f, 0.04f), 35), rgb(0xFFFFFF, 0.55f));
}

void paintStar(Raster& r, bool filled) {
  // A star reaches 0.44 above its centre but only about 0.36 below it, so the centre sits under
  // the middle to balance the picture.
  const vec2 c(0.5f, 0.47f);
  // Growing the star also rounds its tips. Both variants use this outline, so they match in size
  // and position.
  const Shape outer = grow(star(c, 0.44f, 0.2f), 0.02f);
  r.fill(moved(outer, {0, -0.025f}), rgb(0x000000, 0.25f), 0.02f);
  if (filled) {
    r.fill(outer, rgb(0xC06A00));
    r.fillGradient(star(c, 0.38f, 0.17f), rgb(0xFFE45C), rgb(0xFFA31A), 0.1f, 0.85f);
    r.fill(ellipse(vec2(0.42f, 0.62f), vec2(0.07f, 0.035f), 30), rgb(0xFFFFFF, 0.6f));
  } else {
    r.fill(outer, rgb(0x2E3440));
    r.fill(star(c, 0.36f, 0.16f), rgb(0x5A6272));
  }
}

void paintHand(Raster& r) {
  // A gloved hand pointing up: index finger raised over a closed fist.
  const Shape finger = capsule({0.46f, 0.5f}, {0.46f, 0.86f}, 0.085f);
  const Shape fist = box({0.52f, 0.34f}, {0.2f, 0.17f}, 0.1f);
  const Shape knuckles = unite({capsule({0.57f, 0.42f}, {0.57f, 0.52f}, 0.07f),
                                capsule({0.69f, 0.38f}, {0.69f, 0.47f}, 0.065f)});
  const Shape thumb = capsule({0.3f, 0.3f}, {0.28f, 0.46f}, 0.075f);
  const Shape cuff = box({0.52f, 0.12f}, {0.17f, 0.07f}, 0.03f);
  const Shape hand = unite({finger, fist, knuckles, thumb});
  // Growing the union, not each part, gives one outline round the whole glove with no dark lines
  // where the parts overlap.
  r.fill(grow(unite({hand, cuff}), 0.035f), kOutline);
  r.fill(cuff, rgb(0x4C7BD9));
  r.fill(hand, rgb(0xFFFFFF));
  // A capsule of radius 0 is a bare line, so the stroke becomes a crease 0.015 wide with round
  // ends.
  r.stroke(capsule({0.57f, 0.42f}, {0.57f, 0.46f}, 0.0f), 0.015f, rgb(0xB8C4D6));
  r.stroke(capsule({0.69f, 0.38f}, {0.69f, 0.42f}, 0.0f), 0.015f, rgb(0xB8C4D6));
  r.fill(ellipse({0.43f, 0.78f}, {0.025f, 0.05f}), rgb(0xE2E8F0));
}

void paintBadge(Raster& r) {
  const vec2 c(0.5f, 0.5f);
  std::vector<Shape> bumps{circle(c, 0.38f)};
  // Twelve bumps 30 degrees apart have centres about 0.197 from each other, just under their
  // diameter of 0.2, so they meet without gaps. They reach 0.48 from the centre, inside the
  // picture's edge.
  for (int i = 0; i < 12; ++i) {
    const float a = glm::radians(30.0f * i);
    bumps.push_back(circle(c + 0.38f * vec2(std::cos(a), std::sin(a)), 0.1f));
  }
  r.fill(unite(bumps), kWhite);
  r.stroke(circle(c, 0.32f), 0.03f, rgb(0xFFFFFF, 0.55f));
}

void paintRoundedBox(Raster& r, float radius) {
  // The inset of one pixel leaves the outermost pixels clear, so the anti-aliased edge is not cut
  // off. Using the aspect keeps the box fitted to a picture that is not square.
  r.fill(box({r.aspect() * 0.5f, 0.5f}, {r.aspect() * 0.5f - r.pixel(), 0.5f - r.pixel()}, radius),
         kWhite);
}

void paintButton(Raster& r) {
  const vec2 c(0.5f, 0.5f);
  // The grey base starts at y 0.02 and the face above it at 0.08, so a lip of 0.06 shows along the
  // bottom.
  r.fill(box(c + vec2(0, -0.03f), {0.48f, 0.45f}, 0.3f), rgb(0x9A9A9A));
  r.fillGradient(box(c + vec2(0, 0.02f), {0.48f, 0.44f}, 0.3f), kWhite, rgb(0xE4E4E4), 0.1f, 0.9f);
  r.fill(box(c + vec2(0, 0.3f), {0.36f, 0.07f}, 0.07f), rgb(0xFFFFFF, 0.5f));
}

void paintProgressFill(Raster& r) {
  const vec2 c(0.5f, 0.5f);
  // A corner radius equal to the half extents makes this box a full circle.
  r.fillGradient(box(c, {0.49f, 0.49f}, 0.49f), kWhite, rgb(0xD8D8D8), 0, 1);
  r.fill(box(c + vec2(0, 0.2f), {0.3f, 0.08f}, 0.08f), rgb(0xFFFFFF, 0.6f));
}

void paintLock(Raster& r) {
  // The box removes the ring below y 0.6, which leaves an arch.
  const Shape shackle =
      subtract(ring({0.5f, 0.6f}, 0.19f, 0.08f), box({0.5f, 0.42f}, {0.3f, 0.18f}));
  r.fill(grow(shackle, 0.03f), kOutline);
  r.fill(shackle, rgb(0xB8BEC8));
  const Shape body = box({0.5f, 0.33f}, {0.3f, 0.23f}, 0.07f);
  // Painted after the shackle, so the body's outline covers the ends of the arch and joins the
  // two.
  r.fill(grow(body, 0.03f), kOutline);
  r.fillGradient(body, rgb(0xFFD54A), rgb(0xE59A12), 0.1f, 0.56f);
  r.fill(unite({circle({0.5f, 0.37f}, 0.06f), box({0.5f, 0.27f}, {0.025f, 0.07f})}), rgb(0x6B4A12));
}

void paintPlay(Raster& r) {
  // Growing the triangle by 0.05 rounds its corners.
  r.fill(grow(triangle({0.3f, 0.2f}, {0.3f, 0.8f}, {0.8f, 0.5f}), 0.05f), kWhite);
}

void paintGear(Raster& r) {
  const vec2 c(0.5f, 0.5f);
  std::vector<Shape> teeth{circle(c, 0.32f)};
  // Each tooth is turned by its own angle to point outwards. It spans 0.26 to 0.42 from the
  // centre, so its root is buried in the disc of radius 0.32.
  for (int i = 0; i < 8; ++i)
    teeth.push_back(
        box(c + 0.34f * vec2(std::cos(glm::radians(45.0f * i)), std::sin(glm::radians(45.0f * i))),
            {0.08f, 0.075f}, 0.02f, 45.0f * i));
  // The hole has to be cut from the shape, since painting only adds over existing pixels and
  // cannot clear them.
  r.fill(subtract(unite(teeth), circle(c, 0.13f)), kWhite);
}

// Shared by both sound icons, so the speaker stays in place when one replaces the other.
Shape speaker() {
  return unite({box({0.26f, 0.5f}, {0.08f, 0.1f}, 0.02f),
                polygon({{0.24f, 0.4f}, {0.46f, 0.2f}, {0.46f, 0.8f}, {0.24f, 0.6f}})});
}

void paintSoundOn(Raster& r) {
  r.fill(grow(speaker(), 0.02f), kWhite);
  // Keeps only the parts of the rings right of x 0.5. The grown speaker ends at 0.48, so a small
  // gap separates it from the waves.
  const Shape right = box({0.85f, 0.5f}, {0.35f, 0.5f});
  r.fill(intersect(ring({0.46f, 0.5f}, 0.17f, 0.06f), right), kWhite);
  r.fill(intersect(ring({0.46f, 0.5f}, 0.31f, 0.06f), right), kWhite);
}

void paintSoundOff(Raster& r) {
  r.fill(grow(speaker(), 0.02f), kWhite);
  r.fill(unite({capsule({0.6f, 0.36f}, {0.84f, 0.64f}, 0.04f),
                capsule({0.6f, 0.64f}, {0.84f, 0.36f}, 0.04f)}),
         kWhite);
}

void paintVibrate(Raster& r) {
  r.fill(subtract(box({0.5f, 0.5f}, {0.17f, 0.3f}, 0.05f), box({0.5f, 0.52f}, {0.12f, 0.22f})),
         kWhite);
  r.fill(circle({0.5f, 0.245f}, 0.025f), kWhite);
  // The side mirrors both curves about x 0.5. A curve goes only halfway towards its control point,
  // so the inner one bulges to 0.275 from the middle, not 0.3.
  for (float side : {-1.0f, 1.0f}) {
    r.fill(curve({0.5f + side * 0.25f, 0.38f}, {0.5f + side * 0.3f, 0.5f},
                 {0.5f + side * 0.25f, 0.62f}, 0.025f),
           kWhite);
    r.fill(curve({0.5f + side * 0.35f, 0.32f}, {0.5f + side * 0.42f, 0.5f},
                 {0.5f + side * 0.35f, 0.68f}, 0.025f),
           kWhite);
  }
}

void paintGlow(Raster& r) {
  const vec2 c(0.5f, 0.5f);
  // The discs stack, so alpha builds up towards the middle: 0.12 near the rim and 1 - 0.88^8,
  // about 0.64, at the centre. The softness blurs the steps between them.
  for (int i = 0; i < 8; ++i) r.fill(circle(c, 0.06f * (i + 1)), rgb(0xFFFFFF, 0.12f), 0.05f);
}

}  // namespace

void addUiSprites() {
  Sprites::add("white", {4, 4}, glm::vec4(0), [](Raster& r) {
    // The box is twice the picture's size, so every pixel is fully covered, right up to the edges.
    r.fill(box({0.5f, 0.5f}, {1, 1}), kWhite);
  });
  Sprites::add("circle", {128, 128}, glm::vec4(0), [](Raster& r) {
    r.fill(circle({0.5f, 0.5f}, 0.49f), kWhite);
  });
  Sprites::add("ring", {128, 128}, glm::vec4(0), [](Raster& r) {
    r.fill(ring({0.5f, 0.5f}, 0.42f, 0.12f), kWhite);
  });
  Sprites::add("glow", {128, 128}, glm::vec4(0), paintGlow);
  Sprites::add("coin", {128, 128}, glm::vec4(0), paintCoin);
  // The lambda fixes the extra argument, as a painter is called with the raster alone.
  Sprites::add("star", {128, 128}, glm::vec4(0), [](Raster& r) { paintStar(r, true); });
  Sprites::add("star_empty", {128, 128}, glm::vec4(0), [](Raster& r) { paintStar(r, false); });
  Sprites::add("hand", {128, 128}, glm::vec4(0), paintHand);
  Sprites::add("badge", {128, 128}, glm::vec4(0), paintBadge);
  Sprites::add("panel", {96, 96}, glm::vec4(40), [](Raster& r) { paintRoundedBox(r, 0.33f); });
  Sprites::add("button", {128, 128}, glm::vec4(52), paintButton);
  Sprites::add("progress_bg", {64, 64}, glm::vec4(31),
               [](Raster& r) { paintRoundedBox(r, 0.49f); });
  Sprites::add("progress_fill", {64, 64}, glm::vec4(31), paintProgressFill);
  Sprites::add("lock", {128, 128}, glm::vec4(0), paintLock);
  Sprites::add("play", {128, 128}, glm::vec4(0), paintPlay);
  Sprites::add("settings", {128, 128}, glm::vec4(0), paintGear);
  Sprites::add("sound_on", {128, 128}, glm::vec4(0), paintSoundOn);
  Sprites::add("sound_off", {128, 128}, glm::vec4(0), paintSoundOff);
  Sprites::add("vibrate", {128, 128}, glm::vec4(0), paintVibrate);
}

}  // namespace engine::ui
