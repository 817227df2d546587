// Uploads RGBA8 pixels to the bound 2D texture with every mipmap level, each a 2x2 box average
// of the one above, made on the CPU. The driver's own mipmap generation costs a software renderer
// a shader compile on first use, a sizeable part of the first frame. The texture's storage is
// fixed once made: bind a new texture object for every upload.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

void uploadMipmapped(int width, int height, const std::uint8_t* rgba);

// The next mipmap level: half the size (at least 1), each pixel the rounded average of a 2x2
// block. The last row or column of an odd size is left out; a side one pixel long counts twice.
std::vector<std::uint8_t> halveRgba(int width, int height, const std::uint8_t* rgba);

}  // namespace engine
