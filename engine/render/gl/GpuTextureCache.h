// Textures uploaded once (with mipmaps unless point-filtered), refreshed when the texture changes
// and freed after its last owner lets it go. Absent textures draw as plain white.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "engine/render/Texture.h"

namespace engine {

class GpuTextureCache {
 public:
  GpuTextureCache() = default;
  ~GpuTextureCache();
  GpuTextureCache(const GpuTextureCache&) = delete;
  GpuTextureCache& operator=(const GpuTextureCache&) = delete;

  // The GL texture for it, or the white one for nullptr.
  GLuint get(const std::shared_ptr<const Texture>& texture);
  void sweep();
  void clear();

 private:
  struct Entry {
    GLuint id = 0;
    uint64_t version = 0;
    std::weak_ptr<const Texture> texture;
  };
  static void upload(Entry& entry, const Texture& texture);

  std::unordered_map<uint64_t, Entry> entries_;
  std::shared_ptr<const Texture> white_ = Texture::solid("White", glm::vec4(1));
};

}  // namespace engine
