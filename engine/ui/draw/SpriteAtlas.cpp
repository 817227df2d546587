#include "engine/ui/draw/SpriteAtlas.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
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
// The texture is uploaded a shelf at a time, each shelf's first mipmap levels made from its own
// rows (BandedMipmapUpload): a shelf must start and end on a multiple of 4 rows, so every sprite
// is packed as if its height with the gaps were rounded up to that.
constexpr int kShelfRows = 4;
constexpr int kMaxSize = 4096;

struct Placed {
  const Sprite* sprite;
  glm::ivec2 at;
};

// One shelf's sprites and the atlas rows it takes, gaps included: top to bottom - 1.
struct Shelf {
  int top;
  int bottom;
  std::vector<Placed> sprites;
};

// A sprite's place height in the packer: with its gaps, the next multiple of kShelfRows.
int packedHeight(int height) {
  const int withGaps = height + 2 * kGap;
  return (withGaps + kShelfRows - 1) / kShelfRows * kShelfRows - 2 * kGap;
}

std::vector<Shelf> pack(const std::vector<const Sprite*>& sprites, glm::ivec2 size) {
  std::vector<const Sprite*> order = sprites;
  std::stable_sort(order.begin(), order.end(),
                   [](const Sprite* a, const Sprite* b) { return a->size.y > b->size.y; });
  ShelfPacker packer(size.x, size.y, kGap);
  std::vector<Shelf> shelves;
  for (const Sprite* s : order) {
    const int height = packedHeight(s->size.y);
    const auto at = packer.place(s->size.x, height);
    if (!at) return {};
    // The packer starts a new shelf below the last one, where its tallest place ends.
    const int top = at->y - kGap;
    if (shelves.empty() || shelves.back().top != top) shelves.push_back({top, top, {}});
    shelves.back().bottom = std::max(shelves.back().bottom, top + height + 2 * kGap);
    shelves.back().sprites.push_back({s, *at});
  }
  return shelves;
}

// Copies a sprite's pixels into its shelf's rows (the atlas's width, from the shelf's top) and
// repeats its edge pixels into the gap round it.
void blit(std::uint8_t* band, glm::ivec2 size, const Shelf& shelf, const Placed& p,
          const std::vector<std::uint8_t>& pixels) {
  const glm::ivec2 s = p.sprite->size;
  for (int y = -kGap; y < s.y + kGap; ++y) {
    for (int x = -kGap; x < s.x + kGap; ++x) {
      const int sx = std::clamp(x, 0, s.x - 1), sy = std::clamp(y, 0, s.y - 1);
      const int ax = p.at.x + x, ay = p.at.y + y;
      if (ax < 0 || ay < shelf.top || ax >= size.x || ay >= shelf.bottom) continue;
      for (int k = 0; k < 4; ++k)
        band[(static_cast<size_t>(ay - shelf.top) * size.x + ax) * 4 + k] =
            pixels[(sy * s.x + sx) * 4 + k];
    }
  }
}

// Paints the shelves' sprites straight into the shelves' rows on a few threads and uploads each
// shelf, top to bottom, once all its sprites are in. Painting is most of the first frame's work:
// each sprite paints on its own raster from its own recipe, and the places (gaps included) never
// overlap, so the threads need a lock only to take a sprite and to count it done. They paint a few
// shelves ahead of the upload, into buffers made once for the whole atlas and used again, and go
// on painting the next shelves while the calling thread uploads one.
class ShelfPainter {
 public:
  ShelfPainter(const std::vector<Shelf>& shelves, glm::ivec2 size)
      : shelves_(shelves), size_(size) {
    int rows = 0;
    for (size_t k = 0; k < shelves.size(); ++k) {
      left_.push_back(shelves[k].sprites.size());
      for (const Placed& p : shelves[k].sprites) jobs_.push_back({k, &p});
      rows = std::max(rows, shelves[k].bottom - shelves[k].top);
    }
    bandBytes_ = static_cast<size_t>(size.x) * rows * 4;
    ahead_ = std::max<size_t>(2, kHeldBytes / std::max<size_t>(bandBytes_, 1));
    // Never more buffers than shelves: a small atlas holds no more than itself.
    ahead_ = std::max<size_t>(1, std::min(ahead_, shelves.size()));
    bands_.assign(bandBytes_ * ahead_, 0);
  }

  void paintAndUpload(BandedMipmapUpload& upload) {
#ifdef __EMSCRIPTEN__
    const unsigned threads = 1;  // a page has no threads to start
#else
    const unsigned threads = std::min(std::thread::hardware_concurrency(), 8u);
#endif
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i)
      helpers.emplace_back([this] {
        std::unique_lock lock(mutex_);
        while (next_ < jobs_.size())
          if (!paintNext(lock)) changed_.wait(lock);
      });
    for (size_t k = 0; k < shelves_.size(); ++k) {
      std::unique_lock lock(mutex_);
      while (left_[k] > 0)
        if (!paintNext(lock)) changed_.wait(lock);
      lock.unlock();
      // No thread paints into this buffer again until it is blank and the count below moves on.
      std::uint8_t* pixels = band(k);
      const int height = shelves_[k].bottom - shelves_[k].top;
      upload.band(shelves_[k].top, height, pixels);
      std::fill_n(pixels, static_cast<size_t>(size_.x) * height * 4, 0);
      lock.lock();
      ++uploaded_;
      changed_.notify_all();
    }
    for (std::thread& t : helpers) t.join();
  }

 private:
  // The shelves' rows held at once, at least two shelves' worth: enough sprites to keep eight
  // threads busy past a shelf's end (a 1024-pixel-wide shelf holds six of the tallest, a 2048-wide
  // one twelve), and under a third of what the whole atlas and its first levels took on the CPU.
  static constexpr size_t kHeldBytes = size_t{3} << 20;

  struct Job {
    size_t shelf;
    const Placed* placed;
  };

  // Paints the next sprite, the lock let go meanwhile; false when there is none to paint now
  // (none left, or its shelf too far ahead of the upload).
  bool paintNext(std::unique_lock<std::mutex>& lock) {
    if (next_ == jobs_.size() || jobs_[next_].shelf >= uploaded_ + ahead_) return false;
    const Job job = jobs_[next_++];
    const Shelf& shelf = shelves_[job.shelf];
    lock.unlock();
    const Sprite& sprite = *job.placed->sprite;
    Raster raster(sprite.size.x, sprite.size.y);
    if (sprite.paint) sprite.paint(raster);
    blit(band(job.shelf), size_, shelf, *job.placed, raster.rgba8());
    lock.lock();
    if (--left_[job.shelf] == 0) changed_.notify_all();
    return true;
  }

  // Shelf k's rows: buffer k % ahead_ of the block.
  std::uint8_t* band(size_t shelf) {
    return bands_.data() + shelf % ahead_ * bandBytes_;
  }

  const std::vector<Shelf>& shelves_;
  const glm::ivec2 size_;
  std::vector<Job> jobs_;  // every sprite, shelf by shelf
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t bandBytes_;
  size_t ahead_;  // the shelves painted or being painted beyond those uploaded
  // One block for the buffers, each as tall as the tallest shelf and blank from the top.
  std::vector<std::uint8_t> bands_;
  // Under the mutex: the next job, each shelf's sprites not yet painted, the shelves uploaded.
  size_t next_ = 0;
  std::vector<size_t> left_;
  size_t uploaded_ = 0;
};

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
  // square. The driver keeps the whole texture with its mipmaps, so a half-empty one is memory for
  // nothing.
  glm::ivec2 size(512, 512);
  std::vector<Shelf> shelves;
  while (size.x <= kMaxSize && (shelves = pack(sprites, size)).empty() && !sprites.empty())
    size = size.x > size.y ? glm::ivec2(size.x, size.x) : glm::ivec2(size.x * 2, size.y);
  if (shelves.empty() && !sprites.empty()) {
    Log::error("UI: the sprites do not fit in a " + std::to_string(kMaxSize) + " texture");
    size = glm::ivec2(512, 512);
  }
  size_ = size;

  regions_.clear();
  for (const Shelf& shelf : shelves)
    for (const Placed& p : shelf.sprites) {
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
  BandedMipmapUpload upload(size.x, size.y);
  ShelfPainter(shelves, size).paintAndUpload(upload);
  upload.finish();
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
