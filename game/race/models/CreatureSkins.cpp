/*
 * Turns a creature and a skin number into a small square texture whose pixels are computed, not
 * loaded. CreatureSkin checks the numbers, looks in a table shared by the whole process and, for
 * an empty slot, has Paint make a texture around a callback. That callback holds the coat from
 * SkinCoat, asks Cover at each pixel whether ground or mark shows, and adds a faint grain. Chance
 * comes from Hash alone, so the same creature and skin give the same picture in every run. The
 * table is guarded by a mutex; the other functions keep no state.
 */
#include "game/race/models/CreatureSkins.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>

#include <glm/glm.hpp>

namespace models {
namespace {

constexpr int kSize = 64;

// Takes 0..255 channels to 0..1, opaque; the float divisor avoids integer division, which would
// turn all but 255 into 0.
glm::vec4 Rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Natural coat first, then the three collectable ones. Each of a creature's four coats has a
// pattern of its own and a ground colour of its own, so a skin is told apart at a glance even
// where the light is poor.
using Coats = std::array<Coat, kSkinCount>;

// The row order is the skin number, so moving a row changes which look a player's skin number
// shows. Plain coats repeat the ground colour as the mark, which Cover never uses for them.
Coats CoatsOf(Animals animal) {
  using P = Pattern;
  switch (animal) {
    case Animals::Leopard:
      return {{{P::rosettes, Rgb(236, 184, 66), Rgb(70, 45, 20)},
               {P::spots, Rgb(232, 232, 226), Rgb(80, 90, 110)},
               {P::stripes, Rgb(240, 130, 30), Rgb(30, 20, 15)},
               {P::zigzag, Rgb(60, 180, 200), Rgb(20, 40, 90)}}};
    case Animals::Elephant:
      return {{{P::speckles, Rgb(140, 140, 146), Rgb(110, 110, 116)},
               {P::patches, Rgb(214, 200, 180), Rgb(236, 110, 160)},
               {P::bands, Rgb(90, 110, 170), Rgb(235, 200, 60)},
               {P::checks, Rgb(236, 236, 230), Rgb(200, 50, 50)}}};
    case Animals::Shark:
      return {{{P::belly, Rgb(90, 120, 150), Rgb(236, 240, 244)},
               {P::stripes, Rgb(150, 150, 90), Rgb(60, 60, 40)},
               {P::spots, Rgb(30, 130, 90), Rgb(230, 240, 120)},
               {P::zigzag, Rgb(240, 120, 40), Rgb(250, 240, 230)}}};
    case Animals::Bird:
      return {{{P::belly, Rgb(60, 130, 220), Rgb(230, 240, 250)},
               {P::bands, Rgb(220, 40, 40), Rgb(40, 30, 30)},
               {P::spots, Rgb(40, 170, 70), Rgb(250, 220, 40)},
               {P::zigzag, Rgb(250, 190, 40), Rgb(150, 40, 160)}}};
    case Animals::Monkey:
      return {{{P::belly, Rgb(130, 84, 44), Rgb(220, 180, 140)},
               {P::stripes, Rgb(230, 170, 60), Rgb(140, 80, 30)},
               {P::spots, Rgb(120, 120, 124), Rgb(230, 230, 230)},
               {P::checks, Rgb(240, 240, 236), Rgb(240, 120, 150)}}};
    case Animals::Snake:
      return {{{P::scales, Rgb(60, 160, 60), Rgb(30, 100, 30)},
               {P::bands, Rgb(240, 210, 40), Rgb(30, 30, 30)},
               {P::zigzag, Rgb(220, 50, 40), Rgb(250, 240, 230)},
               {P::spots, Rgb(130, 60, 180), Rgb(240, 200, 250)}}};
    case Animals::Spider:
      return {{{P::spots, Rgb(36, 32, 40), Rgb(210, 30, 30)},
               {P::speckles, Rgb(120, 76, 40), Rgb(200, 150, 90)},
               {P::stripes, Rgb(240, 210, 40), Rgb(30, 30, 30)},
               {P::checks, Rgb(40, 60, 140), Rgb(120, 220, 250)}}};
    case Animals::Bull:
      return {{{P::speckles, Rgb(110, 60, 30), Rgb(90, 48, 24)},
               {P::patches, Rgb(240, 240, 236), Rgb(30, 28, 28)},
               {P::bands, Rgb(200, 40, 40), Rgb(230, 190, 60)},
               {P::zigzag, Rgb(40, 36, 40), Rgb(200, 200, 214)}}};
    case Animals::Penguin:
      return {{{P::plain, Rgb(30, 32, 40), Rgb(30, 32, 40)},
               {P::speckles, Rgb(40, 70, 150), Rgb(150, 190, 240)},
               {P::bands, Rgb(120, 124, 130), Rgb(240, 200, 40)},
               {P::checks, Rgb(150, 90, 50), Rgb(240, 210, 170)}}};
    case Animals::Gorilla:
      return {{{P::speckles, Rgb(60, 58, 62), Rgb(44, 42, 46)},
               {P::belly, Rgb(150, 150, 156), Rgb(235, 235, 240)},
               {P::stripes, Rgb(90, 30, 140), Rgb(220, 180, 250)},
               {P::patches, Rgb(130, 76, 40), Rgb(240, 150, 40)}}};
    case Animals::Camel:
      return {{{P::speckles, Rgb(214, 170, 100), Rgb(196, 150, 84)},
               {P::patches, Rgb(110, 72, 40), Rgb(240, 226, 196)},
               {P::bands, Rgb(140, 150, 170), Rgb(240, 140, 40)},
               {P::zigzag, Rgb(245, 245, 240), Rgb(200, 40, 60)}}};
    case Animals::Pig:
      return {{{P::plain, Rgb(244, 160, 170), Rgb(244, 160, 170)},
               {P::patches, Rgb(240, 232, 224), Rgb(40, 36, 36)},
               {P::stripes, Rgb(150, 90, 60), Rgb(80, 46, 28)},
               {P::spots, Rgb(160, 210, 245), Rgb(240, 100, 140)}}};
    case Animals::Squirrel:
      return {{{P::belly, Rgb(200, 90, 30), Rgb(245, 220, 190)},
               {P::spots, Rgb(130, 130, 136), Rgb(240, 240, 240)},
               {P::stripes, Rgb(230, 200, 150), Rgb(70, 42, 24)},
               {P::checks, Rgb(34, 30, 34), Rgb(210, 60, 60)}}};
    case Animals::Turtle:
      return {{{P::scales, Rgb(70, 130, 50), Rgb(130, 100, 40)},
               {P::spots, Rgb(150, 100, 50), Rgb(240, 200, 90)},
               {P::bands, Rgb(230, 190, 40), Rgb(150, 90, 20)},
               {P::checks, Rgb(50, 120, 200), Rgb(200, 230, 250)}}};
    case Animals::Duck:
      return {{{P::plain, Rgb(250, 214, 40), Rgb(250, 214, 40)},
               {P::belly, Rgb(246, 246, 240), Rgb(250, 150, 40)},
               {P::bands, Rgb(120, 90, 60), Rgb(40, 120, 70)},
               {P::zigzag, Rgb(60, 150, 230), Rgb(250, 250, 250)}}};
  }
  // An animal without a case above gets four white coats rather than an undefined return.
  return {{{P::plain, glm::vec4(1), glm::vec4(1)},
           {P::plain, glm::vec4(1), glm::vec4(1)},
           {P::plain, glm::vec4(1), glm::vec4(1)},
           {P::plain, glm::vec4(1), glm::vec4(1)}}};
}

// A repeatable hash of a cell, 0..1.
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps on overflow by definition; the same products in int would be
  // undefined.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the result covers 0 to 1 with both ends possible.
  return (h & 0xffffff) / static_cast<float>(0xffffff);
}

// How much of the mark colour covers pixel (x, y): 0 base, 1 mark.
float Cover(Pattern pattern, int x, int y, int seed) {
  // Sampling at the pixel's centre keeps u and v between 0.0078 and 0.9922, so a cell number such
  // as u * 5 cut to int stays within 0..4.
  const float u = (x + 0.5f) / kSize;
  const float v = (y + 0.5f) / kSize;
  switch (pattern) {
    case Pattern::plain:
      return 0;
    case Pattern::spots:
    case Pattern::rosettes: {
      const int cells = pattern == Pattern::spots ? 5 : 7;
      const float cu = u * cells, cv = v * cells;
      const int cx = static_cast<int>(cu), cy = static_cast<int>(cv);
      // The centre lies 0.25 to 0.75 into its cell and the radius is 0.22 to 0.34 of a cell. A
      // pixel tests only its own cell's spot, so a spot ends at the cell border. The three seeds
      // make x, y and radius vary independently.
      const glm::vec2 centre(cx + 0.25f + 0.5f * Hash(cx, cy, seed),
                             cy + 0.25f + 0.5f * Hash(cx, cy, seed + 1));
      const float d = glm::length(glm::vec2(cu, cv) - centre);
      const float radius = 0.22f + 0.12f * Hash(cx, cy, seed + 2);
      if (pattern == Pattern::spots) return d < radius ? 1 : 0;
      // A rosette is a ring: with radius 0.3 the mark runs from 0.135 to 0.3 and the middle keeps
      // the ground colour.
      return d < radius && d > radius * 0.45f ? 1 : 0;
    }
    case Pattern::stripes:
      // Six stripes across u, each marked for 0.3 of its period; the sine shifts them by up to
      // 0.15 of a period along v, so they waver.
      return std::fmod(u * 6 + 0.15f * std::sin(v * 12.0f), 1.0f) < 0.3f ? 1 : 0;
    case Pattern::bands:
      return std::fmod(v * 5, 1.0f) < 0.35f ? 1 : 0;
    case Pattern::patches: {
      const int cx = static_cast<int>(u * 3), cy = static_cast<int>(v * 3);
      // The wobble is at most 0.2 either way: a cell hashing above 0.82 is marked throughout, one
      // below 0.42 not at all, and those between get uneven edges.
      const float wobble = 0.2f * std::sin(u * 19) * std::cos(v * 17);
      return Hash(cx, cy, seed) + wobble > 0.62f ? 1 : 0;
    }
    case Pattern::scales: {
      // Odd columns shift by half a cell, like roof tiles. The mark is what lies more than 0.42
      // from a cell's centre, so it draws the outlines between round scales.
      const float cu = u * 8, cv = v * 8 + (static_cast<int>(u * 8) % 2) * 0.5f;
      const glm::vec2 f(cu - std::floor(cu) - 0.5f, cv - std::floor(cv) - 0.5f);
      return glm::length(f) > 0.42f ? 1 : 0;
    }
    case Pattern::belly:
      return v < 0.3f ? 1 : 0;
    case Pattern::speckles:
      // Halving x and y makes specks of 2 by 2 pixels, about one block in five being marked.
      return Hash(x / 2, y / 2, seed) > 0.8f ? 1 : 0;
    case Pattern::checks:
      return (static_cast<int>(u * 6) + static_cast<int>(v * 6)) % 2 == 0 ? 1 : 0;
    case Pattern::zigzag: {
      // The triangle wave falls from 1 to 0 and back over each quarter of u. Scaled by 0.12 and
      // then by 4, it shifts the four bands by up to 0.48 of a period.
      const float wave = std::abs(std::fmod(u * 8, 2.0f) - 1) * 0.12f;
      return std::fmod(v * 4 + wave * 4, 1.0f) < 0.35f ? 1 : 0;
    }
  }
  return 0;
}

// Painted when first drawn or read: a headless race never looks at a coat.
std::shared_ptr<engine::Texture> Paint(Animals animal, int skin) {
  const Coat coat = SkinCoat(animal, skin);
  // Skins run 0..3, less than the factor 7, so no two pairs of creature and skin share a seed.
  const int seed = static_cast<int>(animal) * 7 + skin;
  // The callback captures coat and seed by value because it can run after this function has
  // returned.
  return std::make_shared<engine::Texture>(
      std::string(AnimalName(animal)) + " skin " + std::to_string(skin), kSize, kSize,
      [coat, seed](std::vector<uint8_t>& pixels) {
        for (int y = 0; y < kSize; ++y)
          for (int x = 0; x < kSize; ++x) {
            const float shade = 0.94f + 0.06f * Hash(x, y, seed + 9);
            glm::vec4 c = glm::mix(coat.base, coat.mark, Cover(coat.pattern, x, y, seed));
            // Shading also scales alpha unless only the colour is taken, so alpha is put back to
            // 1.
            c = glm::vec4(glm::vec3(c) * shade, 1);
            // Rows follow one another at four bytes a pixel; the buffer must already hold 64 * 64
            // * 4 = 16384 bytes.
            uint8_t* p = &pixels[(y * kSize + x) * 4];
            for (int i = 0; i < 4; ++i)
              p[i] = static_cast<uint8_t>(std::lround(glm::clamp(c[i], 0.0f, 1.0f) * 255));
          }
      });
}

}  // namespace

// Both ends are checked before indexing, since the array does not check them itself.
Coat SkinCoat(Animals animal, int skin) {
  return CoatsOf(animal)[skin >= 0 && skin < kSkinCount ? skin : 0];
}

std::shared_ptr<const engine::Texture> CreatureSkin(Animals animal, int skin) {
  static std::mutex mutex;
  static std::array<std::array<std::shared_ptr<const engine::Texture>, kSkinCount>, kAnimalCount>
      painted;
  const int a = static_cast<int>(animal);
  // The cast animal indexes the table below, so a value outside it gives nullptr and callers must
  // expect that.
  if (a < 0 || a >= kAnimalCount) return nullptr;
  // Folding comes before the lookup, so skin 7 shares the slot and texture of skin 0.
  if (skin < 0 || skin >= kSkinCount) skin = 0;
  // Held across both the test and the fill, so two threads asking for the same coat get one
  // texture.
  std::lock_guard lock(mutex);
  // A reference to the slot, so the assignment below fills the table, which then keeps the texture
  // alive for the rest of the process.
  auto& texture = painted[a][skin];
  if (!texture) texture = Paint(animal, skin);
  return texture;
}

}  // namespace models
