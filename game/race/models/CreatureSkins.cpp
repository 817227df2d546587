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

enum class Pattern { plain, spots, rosettes, stripes, bands, patches, scales, belly, speckles };

struct Coat {
  Pattern pattern;
  glm::vec4 base;
  glm::vec4 mark;
};

glm::vec4 Rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Natural coat first, then the three collectable ones.
using Coats = std::array<Coat, kSkinCount>;

Coats CoatsOf(Animals animal) {
  using P = Pattern;
  switch (animal) {
    case Animals::Leopard:
      return {{{P::rosettes, Rgb(236, 184, 66), Rgb(70, 45, 20)},
               {P::rosettes, Rgb(232, 232, 226), Rgb(90, 90, 96)},
               {P::rosettes, Rgb(40, 38, 44), Rgb(12, 12, 14)},
               {P::stripes, Rgb(240, 130, 30), Rgb(30, 20, 15)}}};
    case Animals::Elephant:
      return {{{P::speckles, Rgb(140, 140, 146), Rgb(116, 116, 122)},
               {P::speckles, Rgb(214, 200, 180), Rgb(190, 172, 150)},
               {P::patches, Rgb(150, 150, 160), Rgb(236, 120, 170)},
               {P::bands, Rgb(90, 110, 170), Rgb(235, 200, 60)}}};
    case Animals::Shark:
      return {{{P::belly, Rgb(90, 120, 150), Rgb(236, 240, 244)},
               {P::stripes, Rgb(110, 120, 110), Rgb(60, 64, 60)},
               {P::belly, Rgb(60, 70, 84), Rgb(250, 250, 250)},
               {P::spots, Rgb(40, 110, 130), Rgb(230, 240, 120)}}};
    case Animals::Bird:
      return {{{P::belly, Rgb(60, 130, 220), Rgb(230, 240, 250)},
               {P::belly, Rgb(220, 40, 40), Rgb(40, 30, 30)},
               {P::spots, Rgb(40, 170, 70), Rgb(250, 220, 40)},
               {P::bands, Rgb(250, 190, 40), Rgb(240, 90, 30)}}};
    case Animals::Monkey:
      return {{{P::belly, Rgb(130, 84, 44), Rgb(220, 180, 140)},
               {P::belly, Rgb(230, 170, 60), Rgb(250, 230, 180)},
               {P::belly, Rgb(120, 120, 124), Rgb(210, 210, 210)},
               {P::belly, Rgb(240, 240, 236), Rgb(250, 200, 200)}}};
    case Animals::Snake:
      return {{{P::scales, Rgb(60, 160, 60), Rgb(30, 100, 30)},
               {P::bands, Rgb(240, 210, 40), Rgb(30, 30, 30)},
               {P::bands, Rgb(220, 50, 40), Rgb(250, 240, 230)},
               {P::scales, Rgb(130, 60, 180), Rgb(80, 30, 120)}}};
    case Animals::Spider:
      return {{{P::spots, Rgb(36, 32, 40), Rgb(210, 30, 30)},
               {P::speckles, Rgb(110, 70, 40), Rgb(170, 120, 70)},
               {P::stripes, Rgb(30, 30, 30), Rgb(240, 210, 40)},
               {P::spots, Rgb(40, 60, 140), Rgb(120, 220, 250)}}};
    case Animals::Bull:
      return {{{P::speckles, Rgb(110, 60, 30), Rgb(90, 48, 24)},
               {P::speckles, Rgb(34, 30, 30), Rgb(20, 18, 18)},
               {P::patches, Rgb(240, 240, 236), Rgb(30, 28, 28)},
               {P::bands, Rgb(160, 40, 30), Rgb(230, 190, 60)}}};
    case Animals::Penguin:
      return {{{P::plain, Rgb(30, 32, 40), Rgb(30, 32, 40)},
               {P::speckles, Rgb(40, 70, 150), Rgb(30, 50, 110)},
               {P::speckles, Rgb(90, 60, 40), Rgb(70, 46, 30)},
               {P::bands, Rgb(120, 124, 130), Rgb(240, 200, 40)}}};
    case Animals::Gorilla:
      return {{{P::speckles, Rgb(60, 58, 62), Rgb(44, 42, 46)},
               {P::belly, Rgb(70, 68, 72), Rgb(200, 200, 204)},
               {P::speckles, Rgb(24, 22, 26), Rgb(40, 38, 42)},
               {P::speckles, Rgb(120, 70, 40), Rgb(90, 50, 30)}}};
    case Animals::Camel:
      return {{{P::speckles, Rgb(214, 170, 100), Rgb(196, 150, 84)},
               {P::speckles, Rgb(240, 226, 196), Rgb(220, 204, 170)},
               {P::speckles, Rgb(110, 72, 40), Rgb(90, 58, 32)},
               {P::bands, Rgb(214, 170, 100), Rgb(200, 40, 60)}}};
    case Animals::Pig:
      return {{{P::plain, Rgb(244, 160, 170), Rgb(244, 160, 170)},
               {P::patches, Rgb(244, 170, 176), Rgb(40, 36, 36)},
               {P::speckles, Rgb(150, 90, 60), Rgb(120, 70, 44)},
               {P::spots, Rgb(250, 220, 224), Rgb(240, 120, 150)}}};
    case Animals::Squirrel:
      return {{{P::belly, Rgb(200, 90, 30), Rgb(245, 220, 190)},
               {P::belly, Rgb(130, 130, 136), Rgb(236, 236, 236)},
               {P::belly, Rgb(30, 28, 30), Rgb(110, 100, 90)},
               {P::stripes, Rgb(170, 100, 50), Rgb(60, 36, 20)}}};
    case Animals::Turtle:
      return {{{P::scales, Rgb(70, 130, 50), Rgb(130, 100, 40)},
               {P::scales, Rgb(150, 100, 50), Rgb(80, 50, 24)},
               {P::scales, Rgb(230, 190, 40), Rgb(150, 110, 20)},
               {P::scales, Rgb(50, 120, 200), Rgb(20, 60, 120)}}};
    case Animals::Duck:
      return {{{P::plain, Rgb(250, 214, 40), Rgb(250, 214, 40)},
               {P::plain, Rgb(246, 246, 240), Rgb(246, 246, 240)},
               {P::belly, Rgb(120, 90, 60), Rgb(40, 110, 60)},
               {P::speckles, Rgb(250, 150, 40), Rgb(250, 200, 60)}}};
  }
  return {{{P::plain, glm::vec4(1), glm::vec4(1)},
           {P::plain, glm::vec4(1), glm::vec4(1)},
           {P::plain, glm::vec4(1), glm::vec4(1)},
           {P::plain, glm::vec4(1), glm::vec4(1)}}};
}

// A repeatable hash of a cell, 0..1.
float Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / static_cast<float>(0xffffff);
}

// How much of the mark colour covers pixel (x, y): 0 base, 1 mark.
float Cover(Pattern pattern, int x, int y, int seed) {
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
      const glm::vec2 centre(cx + 0.25f + 0.5f * Hash(cx, cy, seed),
                             cy + 0.25f + 0.5f * Hash(cx, cy, seed + 1));
      const float d = glm::length(glm::vec2(cu, cv) - centre);
      const float radius = 0.22f + 0.12f * Hash(cx, cy, seed + 2);
      if (pattern == Pattern::spots) return d < radius ? 1 : 0;
      return d < radius && d > radius * 0.45f ? 1 : 0;
    }
    case Pattern::stripes:
      return std::fmod(u * 6 + 0.15f * std::sin(v * 12.0f), 1.0f) < 0.3f ? 1 : 0;
    case Pattern::bands:
      return std::fmod(v * 5, 1.0f) < 0.35f ? 1 : 0;
    case Pattern::patches: {
      const int cx = static_cast<int>(u * 3), cy = static_cast<int>(v * 3);
      const float wobble = 0.2f * std::sin(u * 19) * std::cos(v * 17);
      return Hash(cx, cy, seed) + wobble > 0.62f ? 1 : 0;
    }
    case Pattern::scales: {
      const float cu = u * 8, cv = v * 8 + (static_cast<int>(u * 8) % 2) * 0.5f;
      const glm::vec2 f(cu - std::floor(cu) - 0.5f, cv - std::floor(cv) - 0.5f);
      return glm::length(f) > 0.42f ? 1 : 0;
    }
    case Pattern::belly:
      return v < 0.3f ? 1 : 0;
    case Pattern::speckles:
      return Hash(x / 2, y / 2, seed) > 0.8f ? 1 : 0;
  }
  return 0;
}

std::shared_ptr<engine::Texture> Paint(Animals animal, int skin) {
  const Coat coat = CoatsOf(animal)[skin];
  auto texture = std::make_shared<engine::Texture>(
      std::string(AnimalName(animal)) + " skin " + std::to_string(skin), kSize, kSize);
  const int seed = static_cast<int>(animal) * 7 + skin;
  std::vector<uint8_t> pixels(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float shade = 0.94f + 0.06f * Hash(x, y, seed + 9);
      glm::vec4 c = glm::mix(coat.base, coat.mark, Cover(coat.pattern, x, y, seed));
      c = glm::vec4(glm::vec3(c) * shade, 1);
      uint8_t* p = &pixels[(y * kSize + x) * 4];
      for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(std::lround(glm::clamp(c[i], 0.0f, 1.0f) * 255));
    }
  texture->setPixels(std::move(pixels));
  return texture;
}

}  // namespace

std::shared_ptr<const engine::Texture> CreatureSkin(Animals animal, int skin) {
  static std::mutex mutex;
  static std::array<std::array<std::shared_ptr<const engine::Texture>, kSkinCount>, kAnimalCount>
      painted;
  const int a = static_cast<int>(animal);
  if (a < 0 || a >= kAnimalCount) return nullptr;
  if (skin < 0 || skin >= kSkinCount) skin = 0;
  std::lock_guard lock(mutex);
  auto& texture = painted[a][skin];
  if (!texture) texture = Paint(animal, skin);
  return texture;
}

}  // namespace models
