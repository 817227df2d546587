/*
 * Turns an RGBA picture into a PNG file in two stages, encoding into a string and then writing
 * that string out, with each failure logged and returned as false.
 */
#include "engine/render/Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

bool writePng(const std::filesystem::path& path, const Image& image) {
  // The encoder reads width * height * 4 bytes without knowing the buffer's length, so a 2 x 2
  // picture must hold exactly 16.
  if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Log::error("Screenshot " + path.string() + " not written: no picture");
    return false;
  }
  // Encoded in memory first: stb's own file writer does not check its writes, so a full disk would
  // pass for success.
  std::string png;
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4)) {
    Log::error("Screenshot " + path.string() + " could not be encoded");
    return false;
  }
  const auto fail = [&path](int error) {
    Log::error("Screenshot " + path.string() + " could not be written: " + std::strerror(error));
    return false;
  };
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return fail(errno);
  // fwrite may only fill the stream's buffer; the flush hands the bytes to the system, so a write
  // error shows up here.
  const bool sent =
      std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
  // Saved before fclose, which can change errno. The file is closed even after a failed write.
  const int sendError = errno;
  if (std::fclose(file) != 0) return fail(errno);
  return sent ? true : fail(sendError);
}

}  // namespace engine
