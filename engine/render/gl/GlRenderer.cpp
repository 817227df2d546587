/*
 * Turns cameras, lights and draw lists into GL calls, one render() per frame. The first frame with
 * a camera runs prepare(), whose outcome is remembered either way; drawList_ is then gathered once
 * from the world and rebuilt for each camera in drawCamera(). That uploads the instances, sets the
 * uniforms, and draws opaque meshes before ground marks, blended meshes and particles.
 * setFrameUniforms() also stores fogColor_ and fog_, which the mesh and particle passes read
 * afterwards. Overlay passes and statistics each start from the state resetState() leaves, and a
 * requested screenshot is read back last.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/Shaders.h"

namespace engine {
namespace {

// Both structs are uploaded as raw memory, so padding or an extra member would shift what the
// attribute pointers read.
static_assert(sizeof(DrawList::Instance) == GpuMeshCache::instanceStride);
static_assert(sizeof(DrawList::ParticleVertex) == 9 * sizeof(float));

// Sweeps the upload caches for meshes and textures nobody holds, every so many frames.
constexpr long sweepEvery = 600;

void setBlend(bool additive) {
  if (additive) {
    // Adds the colour scaled by its alpha and leaves the framebuffer's alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    // The colour blends; the framebuffer's alpha stays opaque, so read-backs are opaque too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

template <class T>
void upload(GLuint buffer, const std::vector<T>& data) {
  // Replaces the whole store each time, so the driver can hand out new memory instead of waiting
  // for draws that still read the old contents.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
               GL_STREAM_DRAW);
}

}  // namespace

GlRenderer::GlRenderer(Engine& engine) : engine_(engine) {}

GlRenderer::~GlRenderer() {
  // The buffers are generated after the last step of prepare() that can fail, so without prepared_
  // there is nothing to delete.
  if (!prepared_) return;
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
}

bool GlRenderer::buildMeshProgram(MeshProgram& p, const std::string& defines) {
  if (!p.program.build("mesh", shaders::meshVertex, shaders::meshFragment, defines)) return false;
  // A name the linked variant does not have gives -1, so both variants can share this list.
  const auto u = [&](const char* name) { return p.program.uniform(name); };
  p.viewProj = u("u_viewProj");
  p.mainST = u("u_mainST");
  p.texture = u("u_texture");
  p.color = u("u_color");
  p.lit = u("u_lit");
  p.toLight = u("u_toLight");
  p.lightColor = u("u_lightColor");
  p.ambient = u("u_ambient");
  p.cameraPos = u("u_cameraPos");
  p.fogColor = u("u_fogColor");
  p.fog = u("u_fog");
  return true;
}

bool GlRenderer::prepare() {
  if (prepared_) return true;
  // A failed build is not tried again, which would compile and log the same errors every frame.
  if (failed_) return false;
  if (!buildMeshProgram(plainProgram_, "") ||
      !buildMeshProgram(texturedProgram_, "#define TEXTURED\n") ||
      !particleProgram_.build("particle", shaders::particleVertex, shaders::particleFragment)) {
    Log::error("Renderer: shaders unavailable; frames are cleared only");
    failed_ = true;
    return false;
  }
  const auto p = [&](const char* name) { return particleProgram_.uniform(name); };
  particle_ = {p("u_viewProj"),  p("u_texture"),  p("u_color"),
               p("u_cameraPos"), p("u_fogColor"), p("u_fog")};

  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &particleBuffer_);
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  // Each attribute pointer records the buffer bound when it is set, so drawParticles() can refill
  // particleBuffer_ later without describing the layout again. Groups of 3, 2 and 4 floats start
  // at bytes 0, 12 and 20 of a 36-byte vertex.
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  const GLsizei stride = sizeof(DrawList::ParticleVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  prepared_ = true;
  return true;
}

void GlRenderer::recordFrameTime() {
  const auto now = std::chrono::steady_clock::now();
  // The first frame has no predecessor to measure from, so it adds no sample.
  if (lastFrame_)
    frameStats_.add(std::chrono::duration<double, std::milli>(now - *lastFrame_).count());
  lastFrame_ = now;
}

void GlRenderer::render(int width, int height) {
  recordFrameTime();
  // An empty framebuffer counts as one pixel a side, so the sizes stay positive from the first
  // frame on.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  counters_ = {};

  glViewport(0, 0, width_, height_);
  // Scissor and write masks also limit glClear, so whatever ran since the last frame must not
  // leave them restricted.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const RenderWorld* world = engine_.findSystem<RenderWorld>();
  std::vector<Camera*> cameras;
  if (world) cameras = world->cameras();
  // Stable, so cameras of equal depth keep the order the world lists them in.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  // The shaders are not built until a camera exists. Overlay passes still run on the black frame.
  if (cameras.empty() || !prepare()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    drawList_.gather(*world);
    for (Camera* camera : cameras) drawCamera(*camera, *world, width_, height_);
  }

  // Iterates over a copy because a pass may add or remove passes while it runs; such changes take
  // effect in the next frame.
  const auto passes = overlayPasses_;
  for (const auto& entry : passes) {
    resetState(width_, height_);
    engine_.guarded("overlay pass", [&] { entry.second(width_, height_); });
  }
  resetState(width_, height_);
  if (statsVisible_) {
    const double median = frameStats_.median();
    char text[160];
    // The rate comes from the median, so one slow frame hardly moves it: 20 ms shows as 50 FPS. A
    // median of 0 shows 0 instead of dividing by it.
    std::snprintf(text, sizeof(text), "FPS %.0f\nmedian %.1f ms\np99 %.1f ms\ndraws %d",
                  median > 0 ? 1000.0 / median : 0.0, median, frameStats_.p99(),
                  counters_.drawCalls);
    statsOverlay_.draw(text, width_, height_);
    resetState(width_, height_);
  }

  // Runs after the overlays, so they are in the picture. Path and callback are cleared before the
  // callback runs, which lets it request another screenshot for the next frame.
  if (screenshotPath_) {
    const bool ok = writePng(*screenshotPath_, captureFrame());
    if (ok) Log::info("Screenshot written to " + screenshotPath_->string());
    screenshotPath_.reset();
    if (auto done = std::exchange(screenshotDone_, {})) done(ok);
  }
  if (++frames_ % sweepEvery == 0) {
    meshes_.sweep();
    textures_.sweep();
  }
}

void GlRenderer::drawCamera(Camera& camera, const RenderWorld& world, int width, int height) {
  const glm::vec4 r = camera.rect();
  // The rectangle is in fractions of the framebuffer: (0.5, 0, 0.5, 1) in 1280 x 720 pixels gives
  // x 640, y 0, w 640, h 720.
  const int x = static_cast<int>(std::lround(r.x * width));
  const int y = static_cast<int>(std::lround(r.y * height));
  const int w = static_cast<int>(std::lround(r.z * width));
  const int h = static_cast<int>(std::lround(r.w * height));
  if (w <= 0 || h <= 0) return;
  camera.setPixelSize(w, h);
  glViewport(x, y, w, h);
  const bool partial = x != 0 || y != 0 || w != width || h != height;
  // The viewport does not clip glClear, so without the scissor a partial camera would wipe the
  // picture outside its rectangle.
  if (partial) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
  }
  glDepthMask(GL_TRUE);
  const glm::vec4 bg = camera.backgroundColor();
  switch (camera.clearFlags()) {
    case Camera::ClearFlags::solidColor:
      glClearColor(bg.r, bg.g, bg.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::depthOnly:
      // Keeps the colours of earlier cameras but forgets their depth, so this camera draws over
      // them however near their surfaces were.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::nothing:
      break;
  }

  static const std::vector<ParticleSystem*> noParticles;
  const AnimationSystem* animation = engine_.findSystem<AnimationSystem>();
  drawList_.seeThrough(camera, engine_.time().unscaledDeltaTime);
  drawList_.build(camera, animation ? animation->particleSystems() : noParticles);
  counters_.culled += drawList_.culled();
  counters_.visible += drawList_.visible();
  // One upload serves the opaque, ground-mark and blended lists; each draw finds its part through
  // firstInstance.
  upload(instanceBuffer_, drawList_.instances());

  setFrameUniforms(camera, world);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, 0);  // an overlay's sampler object would override the textures' own filtering
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  drawMeshes(drawList_.opaque(), false);

  // Blended surfaces are still tested against opaque depth but do not write their own, so one does
  // not hide another drawn after it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The negative offset pulls the marks slightly towards the viewer, so they win the depth test
  // against the surface they lie on instead of flickering.
  glPolygonOffset(-1, -4);
  drawMeshes(drawList_.groundMarks(), true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  drawMeshes(drawList_.blended(), true);
  drawParticles(camera);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // A full-size camera does not touch the scissor, so leaving it on would clip the next camera to
  // this rectangle.
  if (partial) glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::setFrameUniforms(const Camera& camera, const RenderWorld& world) {
  // The defaults stand in when the world has no light. Directions are negated to point from the
  // surface to the light.
  glm::vec3 toLight = -Light::defaultDirection();
  glm::vec3 lightColor = glm::vec3(Light::defaultColor);
  glm::vec3 ambient = glm::vec3(Light::defaultAmbient);
  if (!world.lights().empty()) {
    const Light& light = *world.lights().front();
    toLight = -glm::normalize(light.direction());
    lightColor = glm::vec3(light.color()) * light.intensity();
    ambient = glm::vec3(light.ambient());
  }
  const glm::vec3 eye = camera.transform().position();
  const glm::mat4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
  fogColor_ = glm::vec3(camera.backgroundColor());
  const float span = camera.fogEnd() - camera.fogStart();
  // Holds the start and the inverse length of the fog range: 20 to 70 gives (20, 0.02). An empty
  // or reversed range gives zeros instead of dividing by zero or a negative length.
  fog_ = span > 0 ? glm::vec2(camera.fogStart(), 1 / span) : glm::vec2(0);

  // Uniform values belong to a program object and are set on the one in use, so both variants need
  // the full set for each camera.
  for (MeshProgram* p : {&plainProgram_, &texturedProgram_}) {
    glUseProgram(p->program.id());
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(p->toLight, 1, &toLight[0]);
    glUniform3fv(p->lightColor, 1, &lightColor[0]);
    glUniform3fv(p->ambient, 1, &ambient[0]);
    glUniform3fv(p->cameraPos, 1, &eye[0]);
    glUniform2fv(p->fog, 1, &fog_[0]);
    glUniform1i(p->texture, 0);
  }
}

// Remembers the last program and material and sets uniforms only when one changes, so neighbouring
// draws that share them cost less. The caller sets depth, culling and whether blending is on;
// `blended` only lets each material choose its blend function.
void GlRenderer::drawMeshes(const std::vector<DrawList::Draw>& draws, bool blended) {
  const MeshProgram* program = nullptr;
  const Material* material = nullptr;
  for (const DrawList::Draw& d : draws) {
    const Mesh::SubMesh& sub = d.mesh->subMeshes()[d.subMesh];
    if (sub.count == 0) continue;
    const MeshProgram* wanted = d.texture ? &texturedProgram_ : &plainProgram_;
    if (wanted != program) {
      program = wanted;
      // The material's uniforms were set on the other program, so they must be sent again even if
      // the material stays the same.
      material = nullptr;
      glUseProgram(program->program.id());
    }
    if (d.material != material) {
      material = d.material;
      const glm::vec4 color = material->color();
      const glm::vec4 st = material->hasVector("_MainTex_ST") ? material->getVector("_MainTex_ST")
                                                              : glm::vec4(1, 1, 0, 0);
      const bool additive = material->shader() == Material::Shader::additive;
      // Additive surfaces fade to black, which adds nothing. Fading to the background colour would
      // add it a second time and brighten distant surfaces.
      const glm::vec3 fogColor = additive ? glm::vec3(0) : fogColor_;
      glUniform4fv(program->color, 1, &color[0]);
      glUniform4fv(program->mainST, 1, &st[0]);
      glUniform1i(program->lit, material->lit() ? 1 : 0);
      glUniform3fv(program->fogColor, 1, &fogColor[0]);
      if (blended) setBlend(additive);
    }
    if (d.texture) glBindTexture(GL_TEXTURE_2D, textures_.get(d.texture));
    meshes_.bind(d.mesh);
    // ES 3.0 has no draw call with a first instance, so the attributes are aimed at the batch's
    // start instead. The pointers are stored in the bound vertex array, so this must follow
    // bind().
    GpuMeshCache::pointInstances(instanceBuffer_, d.firstInstance);
    // Meshes wind clockwise; a mirroring transform reverses that, and without the switch culling
    // would remove the wrong side.
    glFrontFace(d.mirrored ? GL_CCW : GL_CW);
    // The offset is in bytes, so a submesh starting at index 36 reads from byte 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(sub.start * sizeof(uint32_t)),
                            static_cast<GLsizei>(d.instanceCount));
    ++counters_.drawCalls;
    counters_.instances += static_cast<int>(d.instanceCount);
  }
  glFrontFace(GL_CCW);
}

// Draws all of the camera's particles in one call with one texture. It relies on
// setFrameUniforms() having stored the fog and on drawCamera() having enabled blending and stopped
// depth writes.
void GlRenderer::drawParticles(const Camera& camera) {
  const auto& vertices = drawList_.particleVertices();
  if (vertices.empty()) return;
  upload(particleBuffer_, vertices);
  glUseProgram(particleProgram_.id());
  const glm::mat4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
  const glm::vec3 eye = camera.transform().position();
  const glm::vec4 white(1);
  glUniformMatrix4fv(particle_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniform3fv(particle_.cameraPos, 1, &eye[0]);
  glUniform2fv(particle_.fog, 1, &fog_[0]);
  glUniform3fv(particle_.fogColor, 1, &fogColor_[0]);
  glUniform4fv(particle_.color, 1, &white[0]);
  glUniform1i(particle_.texture, 0);
  glDisable(GL_CULL_FACE);
  // The last blended material may have left additive blending on.
  setBlend(false);
  glBindTexture(GL_TEXTURE_2D, textures_.get(drawList_.particleTexture()));
  glBindVertexArray(particleVao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++counters_.drawCalls;
  glEnable(GL_CULL_FACE);
}

void GlRenderer::resetState(int width, int height) {
  // The vertex array goes first because it owns the index buffer binding; unbinding that buffer
  // while a mesh's array was bound would strip the mesh of its indices.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindSampler(0, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_BLEND);
  setBlend(false);
}

int GlRenderer::addOverlayPass(OverlayPass pass) {
  // Ids count up from 1 and are not reused after a removal, so an old id matches no newer pass.
  const int id = nextOverlayId_++;
  overlayPasses_.emplace_back(id, std::move(pass));
  return id;
}

void GlRenderer::removeOverlayPass(int id) {
  std::erase_if(overlayPasses_, [id](const auto& p) { return p.first == id; });
}

Image GlRenderer::captureFrame() const {
  Image image;
  // Both sizes are 0 until the first render(), which gives the empty image.
  if (width_ <= 0 || height_ <= 0) return image;
  image.width = width_;
  image.height = height_;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * height_ * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(width_) * 4;
  // GL returns the bottom row first and the image wants the top one, so with a height of 3, row 0
  // is copied from row 2.
  for (int y = 0; y < height_; ++y)
    std::copy_n(&bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row, &image.rgba[y * row]);
  // Overlay passes can leave other alpha values behind, so the image is made opaque here.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

void GlRenderer::requestScreenshot(std::filesystem::path path, std::function<void(bool)> done) {
  // One request is held at a time; another before the next frame replaces both path and callback.
  screenshotPath_ = std::move(path);
  screenshotDone_ = std::move(done);
}

}  // namespace engine
