/*
 * Draws the canvases' UI in one draw call. collect() lays out each canvas and walks its transform
 * tree through visit(), which turns images, texts and carets into triangles in window pixels in
 * the shared batch; submit() then uploads the batch and draws it. The batch's order is the paint
 * order, as depth testing is off. The sprite atlas must be up to date before collecting, and a
 * glyph atlas that grows while collecting makes the batch be collected again. draw() wraps all
 * this in a save and restore of the GL state, which drawLeavingState() leaves out.
 */
#include "engine/ui/draw/UiRenderer.h"

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/draw/FillGeometry.h"

namespace engine::ui {
namespace {

// Positions are in pixels from the bottom-left corner: on a screen 800 wide, x = 0 becomes -1, 400
// becomes 0 and 800 becomes 1.
const char* kVertexShader = R"(layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_source;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_source;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_source = a_source;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sprites are premultiplied; glyphs are distance fields with the outline at 0.5.
const char* kFragmentShader = R"(precision mediump float;
uniform sampler2D u_sprites;
uniform sampler2D u_glyphs;
in vec2 v_uv;
in vec4 v_color;
in float v_source;
out vec4 o_color;
void main() {
  if (v_source < 0.5) {
    o_color = texture(u_sprites, v_uv) * v_color;
  } else {
    float d = texture(u_glyphs, v_uv).r;
    float w = max(fwidth(d) * 0.7, 0.001);
    o_color = v_color * smoothstep(0.5 - w, 0.5 + w, d);
  }
}
)";

// The GL state the UI pass changes, taken before and put back after.
struct SavedState {
  GLint program, vao, arrayBuffer, activeTexture, texture0, texture1, sampler0, sampler1;
  GLint viewport[4], unpackAlignment;
  GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha, blendEqRgb, blendEqAlpha;
  GLboolean blend, depthTest, cullFace, scissorTest, stencilTest, depthMask;

  SavedState() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    // Texture and sampler queries answer for the active unit, so the caller's unit is read before
    // it is switched. Unit 1 stays active afterwards, so atlas textures made during draw() are
    // bound on a unit that restore() puts back.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture0);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler0);
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture1);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler1);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha);
    blend = glIsEnabled(GL_BLEND);
    depthTest = glIsEnabled(GL_DEPTH_TEST);
    cullFace = glIsEnabled(GL_CULL_FACE);
    scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    stencilTest = glIsEnabled(GL_STENCIL_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  }

  static void enable(GLenum cap, GLboolean on) {
    if (on) {
      glEnable(cap);
    } else {
      glDisable(cap);
    }
  }

  void restore() const {
    glUseProgram(program);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
    // An atlas made again during the pass deletes its old texture, which may be the one that was
    // bound: binding its name again would make an empty texture of it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glIsTexture(texture1) ? texture1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glIsTexture(texture0) ? texture0 : 0);
    // The caller's unit comes back after both textures are rebound, because glBindTexture acts on
    // the active unit. glBindSampler names its unit and does not depend on this.
    glActiveTexture(activeTexture);
    glBindSampler(0, sampler0);
    glBindSampler(1, sampler1);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glBlendFuncSeparate(blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha);
    glBlendEquationSeparate(blendEqRgb, blendEqAlpha);
    enable(GL_BLEND, blend);
    enable(GL_DEPTH_TEST, depthTest);
    enable(GL_CULL_FACE, cullFace);
    enable(GL_SCISSOR_TEST, scissorTest);
    enable(GL_STENCIL_TEST, stencilTest);
    glDepthMask(depthMask);
  }
};

// Takes a point in the z = 0 plane through m and drops z and w without dividing, which suits
// affine matrices.
glm::vec2 apply(const glm::mat4& m, glm::vec2 p) {
  return glm::vec2(m * glm::vec4(p, 0, 1));
}

struct Quad {
  glm::vec2 lo, hi;      // local corners
  glm::vec2 uvLo, uvHi;  // texture coordinates at lo and hi
};

void addQuad(UiBatch& batch, const glm::mat4& m, const Quad& q, const glm::vec4& color,
             UiBatch::Source source) {
  // Degenerate quads end here, so callers may pass them freely: a nine-slice with a zero border,
  // for instance, gives cells without width.
  if (q.hi.x <= q.lo.x || q.hi.y <= q.lo.y) return;
  // All four corners are transformed, in the order UiBatch::quad() expects, so a rotated or skewed
  // rectangle keeps its shape.
  const glm::vec2 corners[4] = {apply(m, q.lo), apply(m, {q.lo.x, q.hi.y}), apply(m, q.hi),
                                apply(m, {q.hi.x, q.lo.y})};
  batch.quad(corners, q.uvLo, q.uvHi, color, source);
}

// Edges of a nine-slice along one axis: the rectangle's positions and the sprite's fractions.
void sliceAxis(float lo, float size, float borderLo, float borderHi, float spriteSize,
               float (&pos)[4], float (&frac)[4]) {
  float scale = 1;
  // Borders too big for the rectangle shrink together instead of crossing: borders 20 and 40 in a
  // size of 30 give scale 0.5, so they take 10 and 20 and the middle has no width. The sprite
  // fractions below stay unscaled, so the whole border is still shown, only smaller.
  if (borderLo + borderHi > size && borderLo + borderHi > 0) scale = size / (borderLo + borderHi);
  pos[0] = lo;
  pos[1] = lo + borderLo * scale;
  pos[2] = lo + size - borderHi * scale;
  pos[3] = lo + size;
  frac[0] = 0;
  frac[1] = borderLo / spriteSize;
  frac[2] = 1 - borderHi / spriteSize;
  frac[3] = 1;
}

}  // namespace

UiRenderer::UiRenderer() {
  if (program_.build("UI", kVertexShader, kFragmentShader)) {
    screenUniform_ = program_.uniform("u_screen");
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    // glUniform1i sets the uniform of the program in use. The sampler values stay with the
    // program, so they are set once here; they must match the texture units submit() binds.
    glUseProgram(program_.id());
    glUniform1i(program_.uniform("u_sprites"), 0);
    glUniform1i(program_.uniform("u_glyphs"), 1);
    glUseProgram(previous);
  }
  GLint previousVao = 0, previousBuffer = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVao);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array remembers the attribute layout and the buffer bound at each
  // glVertexAttribPointer call. submit() can therefore refill vbo_ under the same name without
  // describing the layout again.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(UiBatch::Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiBatch::Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiBatch::Vertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(UiBatch::Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiBatch::Vertex, source)));
  glBindVertexArray(previousVao);
  glBindBuffer(GL_ARRAY_BUFFER, previousBuffer);

  // The atlas's constructor binds its new texture, so the caller's binding is kept around it.
  GLint previousTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
  glyphs_ = std::make_unique<GlyphAtlas>();
  glBindTexture(GL_TEXTURE_2D, previousTexture);
}

// The atlases delete their own textures when the members are destroyed after this body, so the GL
// context must still be current then.
UiRenderer::~UiRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::draw(Engine& engine, int widthPx, int heightPx) {
  if (widthPx <= 0 || heightPx <= 0) return;
  // Taken before the atlases are touched, since updating them changes texture bindings and the
  // unpack alignment too.
  const SavedState saved;
  drawLeavingState(engine, widthPx, heightPx);
  saved.restore();
}

void UiRenderer::drawLeavingState(Engine& engine, int widthPx, int heightPx) {
  if (widthPx <= 0 || heightPx <= 0) return;
  engine.system<Screen>().setSize(widthPx, heightPx);
  // Must come before collect(): a rebuild moves the sprites' regions, and addImage() copies their
  // coordinates into the batch.
  sprites_.update();
  // One repeat is enough. The atlas can grow from 1024 to 2048 and no further, so the second pass
  // meets a texture whose coordinates no longer move.
  const int glyphs = glyphs_->generation();
  collect(engine);
  // A text with new glyphs grew the glyph atlas: the quads made before it point at the old one.
  if (glyphs_->generation() != glyphs) collect(engine);
  if (program_.ready() && !batch_.vertices().empty()) submit(widthPx, heightPx);
}

void UiRenderer::collect(Engine& engine) {
  batch_.clear();
  for (Canvas* canvas : engine.system<UiSystem>().canvases()) {
    canvas->layout();
    const Frame frame{engine.time().unscaledTime, canvas->scaleFactor()};
    Transform& root = canvas->transform();
    // With a scale factor of 2, canvas point (10, 5) lands on pixel (20, 10).
    const glm::mat4 toPixels = glm::scale(glm::mat4(1), glm::vec3(frame.scale));
    // visit() multiplies in the root's own local matrix, so a canvas below another transform needs
    // just its parent's world matrix here.
    const glm::mat4 parent =
        root.parent() ? toPixels * root.parent()->localToWorldMatrix() : toPixels;
    visit(root, parent, frame);
  }
}

// Walks depth first, a graphic before its children, so children paint over their parent. An
// inactive object hides its whole subtree, while a disabled graphic hides just itself.
void UiRenderer::visit(Transform& t, const glm::mat4& parentToPixels, const Frame& frame) {
  GameObject& object = t.gameObject();
  if (!object.activeInHierarchy()) return;
  const glm::mat4 toPixels = parentToPixels * t.localMatrix();
  if (const Graphic* g = object.getComponent<Graphic>(); g && g->enabled()) {
    if (const auto* image = dynamic_cast<const Image*>(g)) {
      addImage(*image, toPixels);
    } else if (const auto* text = dynamic_cast<const Text*>(g)) {
      addText(*text, toPixels);
    }
  }
  for (Transform* child : t.children()) visit(*child, toPixels, frame);
  // Comes after the children so that the caret paints over the field's background and any text
  // below it.
  if (const InputField* field = object.getComponent<InputField>()) addCaret(*field, frame);
}

void UiRenderer::addImage(const Image& image, const glm::mat4& m) {
  const glm::vec4 color = image.drawColor();
  if (color.a <= 0 || !image.rectTransform()) return;
  const Sprite* sprite = image.sprite();
  const SpriteAtlas::Region* region = sprite ? sprites_.find(sprite) : nullptr;
  // Without a usable sprite the image becomes a plain block of its colour. The white region is a
  // single point, so whatever fraction is asked of it gives the same coordinates.
  if (!region) region = &sprites_.white();
  const glm::vec4 uv = region->uv;
  // Fractions run upwards from the bottom-left, but v grows downwards, so y is mixed from uv.w to
  // uv.y: with top 0.25 and bottom 0.5, f.y = 0 gives 0.5 and f.y = 1 gives 0.25.
  auto uvAt = [&](glm::vec2 f) {
    return glm::vec2(glm::mix(uv.x, uv.z, f.x), glm::mix(uv.w, uv.y, f.y));
  };
  const Rect r = image.drawRect();
  if (r.size.x <= 0 || r.size.y <= 0) return;
  auto at = [&](glm::vec2 f) { return r.min + r.size * f; };
  constexpr auto sprites = UiBatch::Source::sprites;

  switch (image.type()) {
    case Image::Type::sliced:
      // A sprite without borders, or one the atlas lacks, falls through to the single stretched
      // quad at the end.
      if (sprite && region != &sprites_.white() && sprite->border != glm::vec4(0)) {
        float xs[4], us[4], ys[4], vs[4];
        const glm::vec4 b = sprite->border;
        // The border is read as left, bottom, right, top: x and z cut the horizontal axis, y and w
        // the vertical one from the bottom up.
        sliceAxis(r.min.x, r.size.x, b.x, b.z, float(sprite->size.x), xs, us);
        sliceAxis(r.min.y, r.size.y, b.y, b.w, float(sprite->size.y), ys, vs);
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j)
            addQuad(batch_, m,
                    {{xs[i], ys[j]},
                     {xs[i + 1], ys[j + 1]},
                     uvAt({us[i], vs[j]}),
                     uvAt({us[i + 1], vs[j + 1]})},
                    color, sprites);
        return;
      }
      break;
    case Image::Type::filled: {
      if (image.fillMethod() == Image::FillMethod::radial360) {
        const std::vector<glm::vec2> fan =
            fill::radial360(image.fillAmount(), image.fillOrigin(), image.fillClockwise());
        // Each triangle joins the first point to two neighbouring ones, so five points make three
        // triangles and fewer than three draw nothing.
        for (size_t i = 2; i < fan.size(); ++i) {
          const glm::vec2 p[3] = {apply(m, at(fan[0])), apply(m, at(fan[i - 1])),
                                  apply(m, at(fan[i]))};
          const glm::vec2 t[3] = {uvAt(fan[0]), uvAt(fan[i - 1]), uvAt(fan[i])};
          batch_.triangle(p, t, color, sprites);
        }
        return;
      }
      // The same fractions pick the place and the texture coordinates, so the sprite is cropped,
      // not squeezed: (0, 0) to (0.25, 1) shows its left quarter on the left quarter of the
      // rectangle.
      const Rect f = fill::linear(image.fillMethod(), image.fillAmount(), image.fillOrigin());
      addQuad(batch_, m, {at(f.min), at(f.max()), uvAt(f.min), uvAt(f.max())}, color, sprites);
      return;
    }
    case Image::Type::simple:
      break;
  }
  addQuad(batch_, m, {r.min, r.max(), uvAt({0, 0}), uvAt({1, 1})}, color, sprites);
}

void UiRenderer::addText(const Text& text, const glm::mat4& m) {
  const glm::vec4 base = text.drawColor();
  if (base.a <= 0 || !text.rectTransform() || text.text().empty()) return;
  const TextLayout& layout = text.layout();
  // Scales the atlas's fixed field size to the text's: at font size 24 k is 0.5, and a field 40
  // pixels wide covers 20 units.
  const float k = layout.fontSize() / GlyphAtlas::emPixels;
  for (const TextLayout::Glyph& g : layout.glyphs()) {
    if (g.codepoint == U' ' || g.codepoint == U'\n' || g.codepoint == U'\t') continue;
    const GlyphAtlas::Glyph* field = glyphs_->get(g.codepoint, g.bold);
    // A character that finds no room in the full atlas is left out; the rest keep their places, as
    // the pens come from the layout.
    if (!field || field->empty) continue;
    // The offset counts downwards and the layout upwards, hence the minus. With the pen at y =
    // 100, an offset of -30 and k = 0.5, the top is at 115; a field 40 high then ends at 95.
    const glm::vec2 topLeft = g.pen + glm::vec2(field->offset.x, -field->offset.y) * k;
    const glm::vec2 lo(topLeft.x, topLeft.y - field->size.y * k);
    const glm::vec2 hi(topLeft.x + field->size.x * k, topLeft.y);
    // A glyph's own colour replaces the text's but still takes its tint, and the alphas multiply,
    // so fading the text fades coloured glyphs too.
    const glm::vec4 color =
        g.hasColor ? glm::vec4(glm::vec3(g.color) * glm::vec3(text.tint()), g.color.a * base.a)
                   : base;
    addQuad(batch_, m, {lo, hi, {field->uv.x, field->uv.w}, {field->uv.z, field->uv.y}}, color,
            UiBatch::Source::glyphs);
  }
}

void UiRenderer::addCaret(const InputField& field, const Frame& frame) {
  const Text* text = field.textComponent();
  if (!text || !text->isActiveAndEnabled() || !field.caretVisible(frame.realTime)) return;
  const TextLayout& layout = text->layout();
  const glm::vec2 pen = layout.caretPosition(field.caretPosition());
  const float half = field.caretWidth() * 0.5f;
  // The text may sit on another object than the field, so its matrix is built afresh from its
  // world matrix and the canvas scale instead of taken from visit().
  const glm::mat4 m =
      glm::scale(glm::mat4(1), glm::vec3(frame.scale)) * text->transform().localToWorldMatrix();
  addQuad(batch_, m,
          {{pen.x - half, pen.y + layout.descent()},
           {pen.x + half, pen.y + layout.ascent()},
           glm::vec2(sprites_.white().uv),
           glm::vec2(sprites_.white().uv)},
          text->drawColor(), UiBatch::Source::sprites);
}

void UiRenderer::submit(int widthPx, int heightPx) {
  glViewport(0, 0, widthPx, heightPx);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
  // Colours already carry their alpha, so the source factor is one: half-transparent white adds
  // 0.5 to half of what lies below. Multiplying by alpha again would darken soft edges.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  glUseProgram(program_.id());
  glUniform2f(screenUniform_, float(widthPx), float(heightPx));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sprites_.texture());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glyphs_->texture());
  // A sampler object left on a unit would override the atlases' own filter and wrap settings.
  glBindSampler(0, 0);
  glBindSampler(1, 0);

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto& v = batch_.vertices();
  // Replaces the buffer's whole storage each time, so the batch may have any size from frame to
  // frame.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiBatch::Vertex)),
               v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
}

}  // namespace engine::ui
