/*
 * Maps texture ids to GL textures, uploading on the first get() and again when the version
 * differs. Entries hold their texture weakly, so sweep() can free those whose owners are gone. An
 * upload leaves its texture bound to the active unit, so callers bind the returned id themselves.
 */
#include "engine/render/gl/GpuTextureCache.h"

#include "engine/render/gl/MipmapUpload.h"

namespace engine {

GpuTextureCache::~GpuTextureCache() {
  clear();
}

GLuint GpuTextureCache::get(const std::shared_ptr<const Texture>& texture) {
  // The cache owns white_, so its entry never expires in a sweep.
  const std::shared_ptr<const Texture>& t = texture ? texture : white_;
  Entry& entry = entries_[t->id()];
  if (!entry.id || entry.version != t->version()) {
    entry.texture = t;
    upload(entry, *t);
  }
  return entry.id;
}

void GpuTextureCache::upload(Entry& entry, const Texture& texture) {
  // A fresh object each time: a mipmapped texture's storage cannot be made again.
  if (entry.id) glDeleteTextures(1, &entry.id);
  glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  const bool point = texture.filter() == Texture::Filter::point;
  if (point) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
  } else {
    uploadMipmapped(texture.width(), texture.height(), texture.pixels().data());
  }
  // A point-filtered texture has level 0 alone; a mipmap filter would make it incomplete, and it
  // would sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = texture.wrap() == Texture::Wrap::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  entry.version = texture.version();
}

void GpuTextureCache::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.id);
      // erase() returns the next entry, so the loop advances itself only when it keeps one.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuTextureCache::clear() {
  for (auto& [id, entry] : entries_)
    if (entry.id) glDeleteTextures(1, &entry.id);
  entries_.clear();
}

}  // namespace engine
