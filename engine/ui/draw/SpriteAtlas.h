// Every registered sprite painted into one texture, rebuilt when sprites are added. Needs a
// current OpenGL ES 3 context. The texture is painted and uploaded a shelf of sprites at a time:
// it is never held whole on the CPU.
#pragma once

#include <unordered_map>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

namespace engine::ui {

struct Sprite;

class SpriteAtlas {
 public:
  // Texture coordinates of a sprite: left, top, right, bottom (v grows downwards).
  struct Region {
    glm::vec4 uv;
  };

  SpriteAtlas() = default;
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // Paints and uploads the sprites if any were added since the last build.
  void update();
  GLuint texture() const { return texture_; }
  // The texture's size in pixels.
  glm::ivec2 size() const { return size_; }
  // nullptr for a sprite the atlas does not hold.
  const Region* find(const Sprite* sprite) const;
  // A region of plain white, for images without a sprite.
  const Region& white() const { return white_; }

 private:
  void build();

  GLuint texture_ = 0;
  glm::ivec2 size_{0};
  int revision_ = -1;
  std::unordered_map<const Sprite*, Region> regions_;
  Region white_{};
};

}  // namespace engine::ui
