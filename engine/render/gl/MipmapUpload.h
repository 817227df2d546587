// Uploads RGBA8 pixels to the bound 2D texture with every mipmap level, each a 2x2 box average
// of the one above, made on the CPU. The driver's own mipmap generation costs a software renderer
// a shader compile on first use, a sizeable part of the first frame. The texture's storage is
// fixed once made: bind a new texture object for every upload.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

void uploadMipmapped(int width, int height, const std::uint8_t* rgba);

// The same levels, byte for byte, for a picture too big to hold whole on the CPU: it comes in
// bands of whole rows, top to bottom, and only a band with its own levels 1 and 2 and the whole of
// level 2 (a sixteenth of the picture) are held at a time.
//
//   BandedMipmapUpload upload(width, height);  // makes the bound texture's storage
//   for (const Band& b : bands)                // top to bottom, width x b.rows RGBA8 each
//     upload.band(b.top, b.rows, b.pixels);
//   upload.finish();                           // once, with the same texture still bound
//
// Trap: a band's levels 1 and 2 are made from its own rows, which match the whole picture's only
// when no 2x2 block of level 0 or of level 1 reaches into the next band: a band's top and its
// height must both be multiples of 4. Cut the picture on a 4-row grid; a band off it is refused
// (an error logged, false returned) and its rows stay blank. Rows no band gives are blank too, so
// the last rows of a picture whose height is not a multiple of 4 always are: no band may reach
// past the bottom.
class BandedMipmapUpload {
 public:
  BandedMipmapUpload(int width, int height);
  BandedMipmapUpload(const BandedMipmapUpload&) = delete;
  BandedMipmapUpload& operator=(const BandedMipmapUpload&) = delete;

  // Rows top .. top + rows - 1 of level 0, with their rows of levels 1 and 2. False (nothing
  // uploaded) for a band off the 4-row grid, above the end of the last one or past the bottom.
  bool band(int top, int rows, const std::uint8_t* rgba);
  // Blanks the rows below the last band and uploads levels 3 and on, made from level 2.
  void finish();

 private:
  // Blanks levels 0 to 2 from the end of the last band down to level-0 row `top`.
  void blankTo(int top);

  int width_;
  int height_;
  int levels_;
  int end_ = 0;  // the level-0 row below the last band
  std::vector<std::uint8_t> level2_;
  std::vector<std::uint8_t> zeros_;  // a few blank level-0 rows, uploaded again and again
};

// The next mipmap level: half the size (at least 1), each pixel the rounded average of a 2x2
// block. The last row or column of an odd size is left out; a side one pixel long counts twice.
std::vector<std::uint8_t> halveRgba(int width, int height, const std::uint8_t* rgba);

}  // namespace engine
