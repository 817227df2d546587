/*
 * Decodes a picture with stb_image, compiled here with internal linkage, into an engine image.
 */
#include "tests/support/ReadPng.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

engine::Image ReadPng(const std::filesystem::path& path) {
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels gives w * h * 4 bytes whatever the file stores.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) return {};
  engine::Image image{w, h, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(w) * h * 4)};
  stbi_image_free(pixels);
  return image;
}
