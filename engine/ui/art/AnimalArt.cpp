/*
 * Paints fifteen animal icons from simple shapes and adds them to the sprites by name. Positions
 * are fractions of the picture, with y pointing up and 0.5 in the middle. Painters work back to
 * front: a later fill covers an earlier one, so the order of calls decides what is in front.
 * body() gives a part a dark outline, while a plain fill adds a detail without one.
 * addAnimalSprites only hands the painters over; they run when a raster is passed to them.
 */
#include "engine/ui/art/AnimalArt.h"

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

constexpr int kIconSize = 160;
// Outline width as a fraction of the picture: 0.03 of 160 pixels is 4.8 pixels.
constexpr float kLine = 0.03f;
const vec4 kInk = rgb(0x25201C);
const vec4 kEyeWhite = rgb(0xFFFFFF);

// A dark outline round the silhouette, then the silhouette in its colour.
void body(Raster& r, const Shape& silhouette, vec4 color) {
  // The grown copy must come first: the silhouette then covers its middle and leaves a rim kLine
  // wide. Shapes united into one silhouette share one outline with no line where they join; shapes
  // given to separate calls show a line between them.
  r.fill(grow(silhouette, kLine), kInk);
  r.fill(silhouette, color);
}

void eye(Raster& r, vec2 at, float size) {
  r.fill(circle(at, size), kEyeWhite);
  // The pupil sits a little to the right yet stays in the white: 0.15 + 0.6 = 0.75 of its radius.
  r.fill(circle(at + vec2(size * 0.15f, 0), size * 0.6f), kInk);
  // The glint lies 0.36 of the size from the pupil's centre, and 0.36 + 0.22 = 0.58 keeps it
  // inside the pupil's 0.6.
  r.fill(circle(at + vec2(size * 0.35f, size * 0.3f), size * 0.22f), kEyeWhite);
}

void eyes(Raster& r, float y, float apart, float size) {
  // apart is measured from the middle line, so 0.1 puts the eyes at x = 0.4 and 0.6. Both look to
  // the right, as eye() doesn't mirror.
  eye(r, {0.5f - apart, y}, size);
  eye(r, {0.5f + apart, y}, size);
}

void leopard(Raster& r) {
  const vec4 fur = rgb(0xF2B233);
  const Shape ears = unite({circle({0.24f, 0.76f}, 0.11f), circle({0.76f, 0.76f}, 0.11f)});
  const Shape head = ellipse({0.5f, 0.48f}, {0.36f, 0.33f});
  // United, so the ears grow out of the head without a line between them.
  body(r, unite({ears, head}), fur);
  r.fill(circle({0.24f, 0.76f}, 0.055f), rgb(0xC9781C));
  r.fill(circle({0.76f, 0.76f}, 0.055f), rgb(0xC9781C));
  const vec4 spot = rgb(0x5A3A12);
  // Each spot is a disc with a smaller one cut out slightly off centre, which leaves an uneven
  // ring with the fur showing through.
  for (vec2 p : {vec2(0.36f, 0.7f), vec2(0.5f, 0.74f), vec2(0.64f, 0.7f), vec2(0.22f, 0.5f),
                 vec2(0.78f, 0.5f), vec2(0.27f, 0.36f), vec2(0.73f, 0.36f)})
    r.fill(subtract(circle(p, 0.045f), circle(p + vec2(0.01f, 0.005f), 0.02f)), spot);
  r.fill(ellipse({0.5f, 0.32f}, {0.17f, 0.12f}), rgb(0xFFF1D6));
  r.fill(triangle({0.44f, 0.4f}, {0.56f, 0.4f}, {0.5f, 0.33f}), rgb(0x3A2418));
  // Both halves of the mouth start at (0.5, 0.33), the nose's lowest corner, so they must move
  // with it.
  r.fill(unite({curve({0.5f, 0.33f}, {0.47f, 0.26f}, {0.42f, 0.28f}, 0.008f),
                curve({0.5f, 0.33f}, {0.53f, 0.26f}, {0.58f, 0.28f}, 0.008f)}),
         kInk);
  r.fill(ellipse({0.37f, 0.52f}, {0.06f, 0.045f}), rgb(0x9CCB3A));
  r.fill(ellipse({0.63f, 0.52f}, {0.06f, 0.045f}), rgb(0x9CCB3A));
  // Narrow upright pupils replace the round ones of eye(); at 0.04 high they stay within the 0.045
  // of the iris.
  r.fill(ellipse({0.37f, 0.52f}, {0.018f, 0.04f}), kInk);
  r.fill(ellipse({0.63f, 0.52f}, {0.018f, 0.04f}), kInk);
}

void elephant(Raster& r) {
  const vec4 skin = rgb(0x8C8C92);
  const Shape ears = unite(
      {ellipse({0.2f, 0.56f}, {0.18f, 0.24f}, -10), ellipse({0.8f, 0.56f}, {0.18f, 0.24f}, 10)});
  const Shape head = ellipse({0.5f, 0.58f}, {0.24f, 0.25f});
  const Shape trunk = curve({0.5f, 0.46f}, {0.5f, 0.2f}, {0.66f, 0.13f}, 0.07f);
  // The ears and tusks are painted before the head and trunk, which cover the ears' inner edges
  // and the tusks' roots. Painted later, they would lie across the face.
  body(r, ears, skin);
  r.fill(ellipse({0.2f, 0.56f}, {0.12f, 0.17f}, -10), rgb(0xE7A8B5));
  r.fill(ellipse({0.8f, 0.56f}, {0.12f, 0.17f}, 10), rgb(0xE7A8B5));
  const Shape tusks = unite({curve({0.4f, 0.4f}, {0.36f, 0.3f}, {0.3f, 0.31f}, 0.022f),
                             curve({0.6f, 0.4f}, {0.64f, 0.3f}, {0.7f, 0.31f}, 0.022f)});
  body(r, tusks, rgb(0xFFFBEF));
  body(r, unite({head, trunk}), skin);
  for (float y : {0.3f, 0.24f}) r.fill(box({0.53f, y}, {0.05f, 0.006f}, 0.006f, 10), rgb(0x6E6E74));
  eyes(r, 0.62f, 0.1f, 0.045f);
}

void shark(Raster& r) {
  const vec4 skin = rgb(0x4F7FA8);
  const Shape torso = ellipse({0.47f, 0.48f}, {0.36f, 0.16f}, 8);
  const Shape fin = triangle({0.38f, 0.58f}, {0.58f, 0.6f}, {0.43f, 0.86f});
  const Shape tail = unite({triangle({0.12f, 0.44f}, {0.02f, 0.7f}, {0.2f, 0.48f}),
                            triangle({0.12f, 0.44f}, {0.04f, 0.26f}, {0.2f, 0.44f})});
  const Shape side = triangle({0.45f, 0.38f}, {0.58f, 0.38f}, {0.42f, 0.22f});
  const Shape shape = unite({torso, fin, tail, side});
  body(r, shape, skin);
  // Clipped to the torso, so the pale belly can't spill over the outline.
  r.fill(intersect(ellipse({0.5f, 0.42f}, {0.3f, 0.09f}, 8), torso), rgb(0xEAF2F8));
  // The side fin is already part of the silhouette and has its outline; this only recolours it,
  // after the belly that overlaps its top edge.
  r.fill(side, rgb(0x3F6A90));
  // Gill lines, each leaning left by 0.01 towards the top: the first runs from x = 0.62 to 0.61.
  for (float x : {0.62f, 0.66f, 0.7f})
    r.fill(capsule({x, 0.46f}, {x - 0.01f, 0.55f}, 0.007f), rgb(0x2E4E6B));
  eye(r, {0.74f, 0.55f}, 0.035f);
  r.fill(curve({0.7f, 0.43f}, {0.77f, 0.41f}, {0.82f, 0.46f}, 0.01f), kInk);
}

void bird(Raster& r) {
  const vec4 feathers = rgb(0x3C82DC);
  const Shape torso = circle({0.48f, 0.46f}, 0.28f);
  const Shape tail = polygon({{0.22f, 0.38f}, {0.04f, 0.3f}, {0.08f, 0.2f}, {0.26f, 0.28f}});
  const Shape beak = triangle({0.72f, 0.56f}, {0.72f, 0.44f}, {0.92f, 0.5f});
  const Shape feet = unite({capsule({0.42f, 0.18f}, {0.42f, 0.1f}, 0.02f),
                            capsule({0.54f, 0.18f}, {0.54f, 0.1f}, 0.02f)});
  // The feet go first so that the torso and its outline close over their tops.
  body(r, feet, rgb(0xFA9A1A));
  body(r, unite({torso, tail}), feathers);
  r.fill(ellipse({0.5f, 0.34f}, {0.17f, 0.12f}), rgb(0xE6F0FA));
  // Going through body() gives the wing its own outline, which sets it off from the torso behind
  // it.
  body(r, ellipse({0.36f, 0.46f}, {0.16f, 0.1f}, -25), rgb(0x2A63B0));
  // The beak's base at x = 0.72 lies inside the torso, so painting it afterwards shows its whole
  // outline in front.
  body(r, beak, rgb(0xFA9A1A));
  eye(r, {0.6f, 0.58f}, 0.05f);
}

void monkey(Raster& r) {
  const vec4 fur = rgb(0x8B5A2B);
  const vec4 face = rgb(0xF0C89A);
  const Shape ears = unite({circle({0.16f, 0.54f}, 0.12f), circle({0.84f, 0.54f}, 0.12f)});
  const Shape head = circle({0.5f, 0.52f}, 0.34f);
  body(r, unite({ears, head}), fur);
  r.fill(circle({0.16f, 0.54f}, 0.07f), face);
  r.fill(circle({0.84f, 0.54f}, 0.07f), face);
  // Two discs round the eyes and an ellipse for the muzzle merge into one face patch.
  r.fill(unite({circle({0.39f, 0.56f}, 0.13f), circle({0.61f, 0.56f}, 0.13f),
                ellipse({0.5f, 0.36f}, {0.23f, 0.16f})}),
         face);
  eyes(r, 0.57f, 0.1f, 0.05f);
  r.fill(circle({0.46f, 0.42f}, 0.015f), kInk);
  r.fill(circle({0.54f, 0.42f}, 0.015f), kInk);
  // The smile is the bottom of a ring: the box spans y = 0.17..0.33 and cuts away the rest,
  // leaving the arc that dips to about 0.28.
  r.fill(intersect(ring({0.5f, 0.38f}, 0.1f, 0.02f), box({0.5f, 0.25f}, {0.2f, 0.08f})), kInk);
}

void snake(Raster& r) {
  const vec4 scales = rgb(0x3CA03C);
  // Each curve begins where the one before ended, at (0.72, 0.35) and (0.35, 0.5), with the same
  // thickness. Move a joint in both curves or the body breaks.
  const Shape coil = unite({curve({0.2f, 0.2f}, {0.75f, 0.05f}, {0.72f, 0.35f}, 0.07f),
                            curve({0.72f, 0.35f}, {0.68f, 0.55f}, {0.35f, 0.5f}, 0.07f),
                            curve({0.35f, 0.5f}, {0.12f, 0.5f}, {0.35f, 0.72f}, 0.07f)});
  const Shape head = ellipse({0.5f, 0.76f}, {0.16f, 0.1f}, 10);
  const Shape tongue = unite({capsule({0.64f, 0.76f}, {0.76f, 0.78f}, 0.012f),
                              capsule({0.76f, 0.78f}, {0.82f, 0.82f}, 0.01f),
                              capsule({0.76f, 0.78f}, {0.83f, 0.75f}, 0.01f)});
  // Painted before the head, which hides the tongue's root; the fork is two capsules from its tip.
  r.fill(tongue, rgb(0xE0303A));
  body(r, unite({coil, head}), scales);
  for (vec2 p : {vec2(0.35f, 0.17f), vec2(0.55f, 0.17f), vec2(0.7f, 0.3f), vec2(0.6f, 0.49f),
                 vec2(0.4f, 0.5f), vec2(0.25f, 0.56f)})
    r.fill(circle(p, 0.025f), rgb(0x1E641E));
  eye(r, {0.5f, 0.8f}, 0.035f);
  eye(r, {0.6f, 0.8f}, 0.035f);
}

void spider(Raster& r) {
  const vec4 shell = rgb(0x2C2632);
  std::vector<Shape> legs;
  // side is -1 and then 1, mirroring the legs about x = 0.5. For side 1, the first leg goes from
  // (0.58, 0.56) over a knee at (0.8, 0.74) to a foot at (0.94, 0.6).
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 4; ++i) {
      const vec2 root(0.5f + side * 0.08f, 0.56f - i * 0.05f);
      const vec2 knee(0.5f + side * 0.3f, 0.74f - i * 0.12f);
      const vec2 foot(0.5f + side * 0.44f, 0.6f - i * 0.16f);
      // The lower part thins from 0.022 at the knee to 0.012 at the foot.
      legs.push_back(unite({capsule(root, knee, 0.022f), capsule(knee, foot, 0.022f, 0.012f)}));
    }
  }
  // Legs first, because their roots lie under the abdomen and head.
  body(r, unite(legs), rgb(0x1E1A24));
  const Shape abdomen = ellipse({0.5f, 0.38f}, {0.2f, 0.22f});
  const Shape head = circle({0.5f, 0.66f}, 0.14f);
  body(r, unite({abdomen, head}), shell);
  for (vec2 p : {vec2(0.42f, 0.42f), vec2(0.58f, 0.44f), vec2(0.5f, 0.3f), vec2(0.5f, 0.5f)})
    r.fill(circle(p, 0.035f), rgb(0xD21E1E));
  for (float x : {0.41f, 0.47f, 0.53f, 0.59f}) r.fill(circle({x, 0.7f}, 0.026f), rgb(0xE61A1A));
}

void bull(Raster& r) {
  const vec4 hide = rgb(0x6E3C1E);
  const Shape horns = unite({curve({0.36f, 0.7f}, {0.1f, 0.7f}, {0.14f, 0.92f}, 0.045f),
                             curve({0.64f, 0.7f}, {0.9f, 0.7f}, {0.86f, 0.92f}, 0.045f)});
  // The horns' roots at y = 0.7 fall inside the head, which is painted over them.
  body(r, horns, rgb(0xF3E3C0));
  const Shape ears = unite(
      {ellipse({0.17f, 0.56f}, {0.13f, 0.06f}, 20), ellipse({0.83f, 0.56f}, {0.13f, 0.06f}, -20)});
  const Shape head = box({0.5f, 0.5f}, {0.24f, 0.26f}, 0.16f);
  body(r, unite({ears, head}), hide);
  r.fill(ellipse({0.5f, 0.68f}, {0.08f, 0.05f}), rgb(0xFFFFFF));
  body(r, ellipse({0.5f, 0.3f}, {0.21f, 0.13f}), rgb(0xE8A08C));
  r.fill(ellipse({0.43f, 0.3f}, {0.03f, 0.045f}), rgb(0x5A2216));
  r.fill(ellipse({0.57f, 0.3f}, {0.03f, 0.045f}), rgb(0x5A2216));
  // The box cuts a gap in the top of the nose ring between x = 0.46 and 0.54, so the ring looks
  // threaded through the muzzle instead of laid on it.
  r.fill(subtract(ring({0.5f, 0.2f}, 0.06f, 0.022f), box({0.5f, 0.3f}, {0.04f, 0.05f})),
         rgb(0xD8C060));
  eyes(r, 0.54f, 0.12f, 0.045f);
}

void penguin(Raster& r) {
  const Shape feet =
      unite({ellipse({0.4f, 0.1f}, {0.09f, 0.04f}), ellipse({0.6f, 0.1f}, {0.09f, 0.04f})});
  // The torso painted next covers the tops of the feet.
  body(r, feet, rgb(0xF29A1C));
  const Shape torso = ellipse({0.5f, 0.45f}, {0.27f, 0.36f});
  const Shape wings = unite(
      {ellipse({0.24f, 0.42f}, {0.07f, 0.2f}, -15), ellipse({0.76f, 0.42f}, {0.07f, 0.2f}, 15)});
  body(r, unite({torso, wings}), rgb(0x22262E));
  // The belly and two face discs form a single pale patch; the eyes and the outlined beak must
  // follow it to stay visible.
  r.fill(unite({ellipse({0.5f, 0.38f}, {0.19f, 0.26f}), circle({0.42f, 0.64f}, 0.1f),
                circle({0.58f, 0.64f}, 0.1f)}),
         rgb(0xF7F7F2));
  eyes(r, 0.65f, 0.08f, 0.04f);
  body(r, triangle({0.44f, 0.57f}, {0.56f, 0.57f}, {0.5f, 0.48f}), rgb(0xF29A1C));
}

void gorilla(Raster& r) {
  const vec4 fur = rgb(0x3E3E46);
  const vec4 face = rgb(0x8A8A98);
  // The smaller ellipse lifts the crown from y = 0.82 to 0.92, giving the head its peak.
  const Shape head =
      unite({ellipse({0.5f, 0.48f}, {0.36f, 0.34f}), ellipse({0.5f, 0.78f}, {0.2f, 0.14f})});
  const Shape ears = unite({circle({0.14f, 0.54f}, 0.07f), circle({0.86f, 0.54f}, 0.07f)});
  body(r, unite({head, ears}), fur);
  r.fill(unite({ellipse({0.5f, 0.34f}, {0.24f, 0.17f}), ellipse({0.38f, 0.53f}, {0.12f, 0.1f}),
                ellipse({0.62f, 0.53f}, {0.12f, 0.1f})}),
         face);
  r.fill(box({0.5f, 0.63f}, {0.24f, 0.035f}, 0.035f), rgb(0x2A2A30));
  eyes(r, 0.54f, 0.11f, 0.04f);
  r.fill(ellipse({0.45f, 0.39f}, {0.035f, 0.025f}), rgb(0x2A2A30));
  r.fill(ellipse({0.55f, 0.39f}, {0.035f, 0.025f}), rgb(0x2A2A30));
  // A corner radius equal to the half-height rounds the ends of the bar fully.
  r.fill(box({0.5f, 0.26f}, {0.1f, 0.012f}, 0.012f), rgb(0x2A2A30));
}

void camel(Raster& r) {
  const vec4 hair = rgb(0xD9A866);
  const Shape legs = unite({capsule({0.28f, 0.38f}, {0.26f, 0.08f}, 0.035f),
                            capsule({0.38f, 0.38f}, {0.4f, 0.08f}, 0.035f),
                            capsule({0.58f, 0.38f}, {0.56f, 0.08f}, 0.035f),
                            capsule({0.66f, 0.38f}, {0.7f, 0.08f}, 0.035f)});
  const Shape torso = ellipse({0.46f, 0.44f}, {0.26f, 0.12f});
  const Shape humps =
      unite({ellipse({0.36f, 0.56f}, {0.1f, 0.11f}), ellipse({0.56f, 0.56f}, {0.1f, 0.11f})});
  const Shape neck = capsule({0.68f, 0.44f}, {0.8f, 0.68f}, 0.055f);
  const Shape head = ellipse({0.85f, 0.72f}, {0.1f, 0.055f}, -10);
  const Shape tail = capsule({0.2f, 0.46f}, {0.14f, 0.32f}, 0.015f);
  // One union for the whole animal, so the outline runs round it once and no lines cross where
  // legs, humps and neck meet the torso.
  body(r, unite({legs, torso, humps, neck, head, tail}), hair);
  r.fill(ellipse({0.46f, 0.4f}, {0.2f, 0.05f}), rgb(0xC28F4E));
  eye(r, {0.84f, 0.75f}, 0.025f);
  r.fill(ellipse({0.8f, 0.79f}, {0.025f, 0.04f}, 20), rgb(0xB07E40));
}

void pig(Raster& r) {
  const vec4 skin = rgb(0xF5A3B5);
  const Shape ears = unite({triangle({0.2f, 0.62f}, {0.36f, 0.78f}, {0.16f, 0.9f}),
                            triangle({0.8f, 0.62f}, {0.64f, 0.78f}, {0.84f, 0.9f})});
  const Shape head = ellipse({0.5f, 0.48f}, {0.36f, 0.32f});
  // The ears are grown by 0.02 before the outline is added, which leaves a wider margin of skin
  // round the inner triangles painted next.
  body(r, unite({grow(ears, 0.02f), head}), skin);
  r.fill(triangle({0.22f, 0.68f}, {0.32f, 0.77f}, {0.2f, 0.84f}), rgb(0xE27D95));
  r.fill(triangle({0.78f, 0.68f}, {0.68f, 0.77f}, {0.8f, 0.84f}), rgb(0xE27D95));
  body(r, ellipse({0.5f, 0.38f}, {0.15f, 0.1f}), rgb(0xF27F9A));
  r.fill(ellipse({0.45f, 0.38f}, {0.03f, 0.045f}), rgb(0x8E3048));
  r.fill(ellipse({0.55f, 0.38f}, {0.03f, 0.045f}), rgb(0x8E3048));
  eyes(r, 0.56f, 0.14f, 0.04f);
  // At 0.6 opacity the skin shows through the cheeks, so they need the head painted beneath them.
  r.fill(circle({0.26f, 0.42f}, 0.05f), rgb(0xF27F9A, 0.6f));
  r.fill(circle({0.74f, 0.42f}, 0.05f), rgb(0xF27F9A, 0.6f));
}

void squirrel(Raster& r) {
  const vec4 fur = rgb(0xC8642A);
  const Shape tail =
      unite({ellipse({0.3f, 0.55f}, {0.16f, 0.32f}, -15), circle({0.38f, 0.84f}, 0.12f)});
  // The tail goes behind the rest, so it comes first, with its lighter streak before the torso can
  // cover it.
  body(r, tail, rgb(0xB5531F));
  r.fill(ellipse({0.3f, 0.56f}, {0.09f, 0.24f}, -15), rgb(0xE08548));
  const Shape torso = ellipse({0.56f, 0.32f}, {0.17f, 0.2f});
  const Shape head = circle({0.64f, 0.6f}, 0.14f);
  const Shape ear = triangle({0.6f, 0.7f}, {0.7f, 0.72f}, {0.64f, 0.84f});
  body(r, unite({torso, head, ear}), fur);
  r.fill(ellipse({0.6f, 0.3f}, {0.09f, 0.14f}), rgb(0xF6D2A8));
  r.fill(ellipse({0.72f, 0.55f}, {0.07f, 0.05f}), rgb(0xF6D2A8));
  eye(r, {0.67f, 0.63f}, 0.035f);
  r.fill(circle({0.78f, 0.57f}, 0.018f), kInk);
  // The nut and its cap come last so that they sit in front of the belly.
  body(
      r,
      unite({ellipse({0.72f, 0.36f}, {0.07f, 0.08f}), box({0.72f, 0.43f}, {0.07f, 0.025f}, 0.02f)}),
      rgb(0x8A5A2E));
}

void turtle(Raster& r) {
  const vec4 skin = rgb(0x73B359);
  const Shape limbs =
      unite({ellipse({0.26f, 0.24f}, {0.07f, 0.05f}), ellipse({0.7f, 0.24f}, {0.07f, 0.05f}),
             circle({0.84f, 0.4f}, 0.09f), capsule({0.14f, 0.32f}, {0.06f, 0.3f}, 0.02f)});
  body(r, limbs, skin);
  // The box starts at y = 0.28 and cuts off the ellipse below it, leaving a dome from 0.28 to
  // 0.62.
  const Shape shell =
      intersect(ellipse({0.48f, 0.34f}, {0.34f, 0.28f}), box({0.48f, 0.5f}, {0.4f, 0.22f}));
  body(r, unite({shell, box({0.48f, 0.29f}, {0.36f, 0.03f}, 0.03f)}), rgb(0x826428));
  for (vec2 p : {vec2(0.48f, 0.46f), vec2(0.32f, 0.38f), vec2(0.64f, 0.38f)}) {
    std::vector<vec2> hex;
    // Corners every 60 degrees at a distance of 0.085 from p; the first lies straight to the
    // right, at (0.565, 0.46) for the top plate.
    for (int i = 0; i < 6; ++i) {
      const float a = glm::radians(60.0f * i);
      hex.push_back(p + 0.085f * vec2(std::cos(a), std::sin(a)));
    }
    r.fill(polygon(hex), rgb(0x468232));
  }
  // Painted after the plates to cover the lower edges of the two side ones. It is 0.005 slimmer on
  // each side than the rim in the silhouette, so a thin brown edge remains.
  r.fill(box({0.48f, 0.29f}, {0.36f, 0.025f}, 0.025f), rgb(0xDBC780));
  eye(r, {0.86f, 0.43f}, 0.028f);
}

void duck(Raster& r) {
  const vec4 feathers = rgb(0xFFD43B);
  const Shape torso = ellipse({0.45f, 0.34f}, {0.3f, 0.2f});
  const Shape tail = triangle({0.12f, 0.36f}, {0.06f, 0.54f}, {0.24f, 0.44f});
  const Shape head = circle({0.62f, 0.64f}, 0.16f);
  const Shape bill = ellipse({0.84f, 0.6f}, {0.12f, 0.05f});
  // The bill goes first and the head covers its base, so it seems to come from behind the cheek.
  body(r, bill, rgb(0xF2801C));
  body(r, unite({torso, tail, head}), feathers);
  body(r, ellipse({0.4f, 0.36f}, {0.15f, 0.09f}, 10), rgb(0xF5B921));
  eye(r, {0.66f, 0.68f}, 0.04f);
  r.fill(ellipse({0.5f, 0.2f}, {0.2f, 0.04f}), rgb(0xFFE98A, 0.8f));
}

}  // namespace

// Adding an existing name replaces its picture, so a second call would leave the same fifteen
// sprites but raise the revision.
void addAnimalSprites() {
  struct Entry {
    const char* name;
    // A plain function pointer is enough because the painters keep no state between runs.
    void (*paint)(Raster&);
  };
  static const Entry kAnimals[] = {
      {"Leopard", leopard},   {"Elephant", elephant}, {"Shark", shark},   {"Bird", bird},
      {"Monkey", monkey},     {"Snake", snake},       {"Spider", spider}, {"Bull", bull},
      {"Penguin", penguin},   {"Gorilla", gorilla},   {"Camel", camel},   {"Pig", pig},
      {"Squirrel", squirrel}, {"Turtle", turtle},     {"Duck", duck},
  };
  // The table's order is the order in which Sprites::all() lists them. The zero border leaves no
  // unstretched edge, as these are whole pictures and not panels.
  for (const Entry& e : kAnimals)
    Sprites::add(e.name, {kIconSize, kIconSize}, glm::vec4(0), e.paint);
}

}  // namespace engine::ui
