// Draws the UI over the 3D scene: every enabled canvas in sorting order, each element after its
// parent and earlier siblings (so later ones are on top). Images draw their sprites whole,
// nine-sliced or filled (horizontal, vertical, radial); texts draw from distance-field glyphs of
// the UI fonts; a focused input field shows a blinking caret. Controls need nothing of their own:
// their look is their images' colour and tint.
//
// Only assumes a current OpenGL ES 3 context; create, draw and destroy it with that context
// current. draw() changes no GL state that it does not put back; drawLeavingState() is for a
// caller that sets the state again itself.
#pragma once

#include <memory>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "engine/render/gl/GlProgram.h"
#include "engine/ui/draw/GlyphAtlas.h"
#include "engine/ui/draw/SpriteAtlas.h"
#include "engine/ui/draw/UiBatch.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace engine::ui {

class Image;
class InputField;
class Text;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Draws into the current framebuffer of this many pixels; also tells the engine's Screen the
  // size, so pointer hits and layout match what is drawn.
  void draw(Engine& engine, int widthPx, int heightPx);
  // The same, leaving the GL state as the UI pass set it, for a caller that resets it after the
  // pass (the renderer's overlay passes do). Putting the state back means reading it first, and a
  // read waits for the GPU: in a browser's WebGL that costs most of a frame.
  void drawLeavingState(Engine& engine, int widthPx, int heightPx);
  // Triangles drawn by the last draw call.
  size_t lastTriangleCount() const { return batch_.vertices().size() / 3; }

 private:
  struct Frame {
    double realTime;
    float scale;  // pixels per canvas unit
  };

  void collect(Engine& engine);
  void visit(Transform& t, const glm::mat4& toPixels, const Frame& frame);
  void addImage(const Image& image, const glm::mat4& toPixels);
  void addText(const Text& text, const glm::mat4& toPixels);
  void addCaret(const InputField& field, const Frame& frame);
  void submit(int widthPx, int heightPx);

  GlProgram program_;
  GLint screenUniform_ = -1;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  SpriteAtlas sprites_;
  std::unique_ptr<GlyphAtlas> glyphs_;
  UiBatch batch_;
};

}  // namespace engine::ui
