#include "engine/ui/draw/SpriteAtlas.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gl/MipmapUpload.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/art/Raster.h"
#include "engine/ui/draw/ShelfPacker.h"

namespace engine::ui {
namespace {

// Room round each sprite for filtering and the first mipmap levels.
constexpr int kGap = 4;
constexpr int kMaxSize = 4096;

struct Placed {
  const Sprite* sprite;
  glm::ivec2 at;
};

std::vector<Placed> pack(const std::vector<const Sprite*>& sprites, glm::ivec2 size) {
  std::vector<const Sprite*> order = sprites;
  std::stable_sort(order.begin(), order.end(),
                   [](const Sprite* a, const Sprite* b) { return a->size.y > b->size.y; });
  ShelfPacker packer(size.x, size.y, kGap);
  std::vector<Placed> placed;
  for (const Sprite* s : order) {
    const auto at = packer.place(s->size.x, s->size.y);
    if (!at) return {};
    placed.push_back({s, *at});
  }
  return placed;
}

// Copies a sprite's pixels into the atlas and repeats its edge pixels into the gap round it.
void blit(std::vector<std::uint8_t>& atlas, glm::ivec2 size, const Placed& p,
          const std::vector<std::uint8_t>& pixels) {
  const glm::ivec2 s = p.sprite->size;
  for (int y = -kGap; y < s.y + kGap; ++y) {
    for (int x = -kGap; x < s.x + kGap; ++x) {
      const int sx = std::clamp(x, 0, s.x - 1), sy = std::clamp(y, 0, s.y - 1);
      const int ax = p.at.x + x, ay = p.at.y + y;
      if (ax < 0 || ay < 0 || ax >= size.x || ay >= size.y) continue;
      for (int k = 0; k < 4; ++k)
        atlas[(static_cast<size_t>(ay) * size.x + ax) * 4 + k] = pixels[(sy * s.x + sx) * 4 + k];
    }
  }
}

// Paints every sprite straight into its place in the atlas, side by side on a few threads:
// painting is most of the first frame's work, each sprite paints on its own raster from its own
// recipe, and the places (gaps included) never overlap. Only the rasters being painted are held
// besides the atlas.
void paintAll(const std::vector<Placed>& placed, std::vector<std::uint8_t>& atlas,
              glm::ivec2 size) {
  std::atomic<size_t> next = 0;
  auto work = [&] {
    for (size_t i = next++; i < placed.size(); i = next++) {
      const Sprite& sprite = *placed[i].sprite;
      Raster raster(sprite.size.x, sprite.size.y);
      if (sprite.paint) sprite.paint(raster);
      blit(atlas, size, placed[i], raster.rgba8());
    }
  };
#ifdef __EMSCRIPTEN__
  const unsigned helpers = 1;  // a page has no threads to start
#else
  const unsigned helpers = std::min(std::thread::hardware_concurrency(), 8u);
#endif
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
}

}  // namespace

SpriteAtlas::~SpriteAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

void SpriteAtlas::update() {
  if (revision_ == Sprites::revision() && texture_) return;
  build();
}

void SpriteAtlas::build() {
  revision_ = Sprites::revision();
  // The old texture goes before the new one is painted, so the two are never held together.
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = 0;
  const std::vector<const Sprite*> sprites = Sprites::all();
  // The smallest texture they fit in, each step doubling the area: twice as wide as high, then
  // square. The whole texture is kept (with its mipmaps, twice: ours while it is made, and the
  // driver's), so a half-empty one is memory for nothing.
  glm::ivec2 size(512, 512);
  std::vector<Placed> placed;
  while (size.x <= kMaxSize && (placed = pack(sprites, size)).empty() && !sprites.empty())
    size = size.x > size.y ? glm::ivec2(size.x, size.x) : glm::ivec2(size.x * 2, size.y);
  if (placed.empty() && !sprites.empty()) {
    Log::error("UI: the sprites do not fit in a " + std::to_string(kMaxSize) + " texture");
    size = glm::ivec2(512, 512);
  }

  std::vector<std::uint8_t> pixels(static_cast<size_t>(size.x) * size.y * 4, 0);
  paintAll(placed, pixels, size);
  regions_.clear();
  for (const Placed& p : placed) {
    const glm::vec2 lo = glm::vec2(p.at) / glm::vec2(size);
    const glm::vec2 hi = glm::vec2(p.at + p.sprite->size) / glm::vec2(size);
    regions_[p.sprite] = {{lo.x, lo.y, hi.x, hi.y}};
  }
  if (const Region* w = find(Sprites::get("white"))) {
    const glm::vec2 mid((w->uv.x + w->uv.z) * 0.5f, (w->uv.y + w->uv.w) * 0.5f);
    white_ = {{mid.x, mid.y, mid.x, mid.y}};
  }

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  uploadMipmapped(size.x, size.y, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

const SpriteAtlas::Region* SpriteAtlas::find(const Sprite* sprite) const {
  auto it = regions_.find(sprite);
  return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace engine::ui
