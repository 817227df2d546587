// Reads back every mipmap level of a 2D RGBA8 texture through a framebuffer, top row first, from
// level 0 down to 1 x 1, and says where two pictures differ. Needs a current OpenGL ES 3 context
// (see OffscreenWindow.h).
//
//   const auto levels = ReadTextureLevels(texture, width, height);
//   EXPECT_EQ(FirstDifference(levels[0], expected, width), "same");
#pragma once

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::vector<std::uint8_t>> ReadTextureLevels(GLuint texture, int width,
                                                                int height) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::vector<std::uint8_t>> levels;
  for (int level = 0;; ++level) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum{GL_FRAMEBUFFER_COMPLETE});
    levels.emplace_back(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    if (width == 1 && height == 1) break;
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
  return levels;
}

// "same", or the first pixel (x, y) where two RGBA8 pictures of this width differ: a message much
// shorter than the pictures.
inline std::string FirstDifference(const std::vector<std::uint8_t>& a,
                                   const std::vector<std::uint8_t>& b, int width) {
  const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (at.first == a.end() && at.second == b.end()) return "same";
  const auto i = static_cast<int>(at.first - a.begin()) / 4;
  return "pixel (" + std::to_string(i % width) + ", " + std::to_string(i / width) + ")";
}
