// Draws an engine's scene with OpenGL ES 3.0 into the current framebuffer: every live camera in
// depth order (clear, opaque batches, shadow blobs and decals, blended surfaces back to front,
// particles), then the overlay passes (the UI canvas) and, when shown, the frame-rate overlay.
// Lit surfaces take the first live light; everything fades into the camera's background colour
// with distance. It needs the GL context current whenever it renders or goes away, so the window
// must outlive the engine.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/core/EngineSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Image.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GpuMeshCache.h"
#include "engine/render/gl/GpuTextureCache.h"
#include "engine/render/gl/StatsOverlay.h"

namespace engine {

class Engine;
class Camera;
class RenderWorld;

class GlRenderer : public EngineSystem {
 public:
  using OverlayPass = std::function<void(int width, int height)>;

  struct Counters {
    int drawCalls = 0;
    int instances = 0;
    int culled = 0;
    int visible = 0;
  };

  explicit GlRenderer(Engine& engine);
  ~GlRenderer() override;

  // One frame into a framebuffer of width x height pixels (the window's drawable size).
  void render(int width, int height);

  // Overlay passes run after the 3D scene, in the order added, with GL reset to: the full
  // viewport, no depth test, no culling, no scissor, alpha blending (source alpha, one minus
  // source alpha), no program, vertex array, texture or sampler bound, texture unit 0 active.
  int addOverlayPass(OverlayPass pass);
  void removeOverlayPass(int id);

  // The frame-rate overlay (median and 99th-percentile frame times) in the top left corner.
  void setStatsVisible(bool visible) { statsVisible_ = visible; }
  bool statsVisible() const { return statsVisible_; }
  void toggleStats() { statsVisible_ = !statsVisible_; }
  // Time between successive frames, in milliseconds.
  const FrameStats& frameStats() const { return frameStats_; }
  const Counters& counters() const { return counters_; }

  // The last rendered frame, read back before the buffers are swapped; empty before any.
  Image captureFrame() const;
  // Writes the next frame to a PNG file once it is drawn; done(ok) follows the write.
  void requestScreenshot(std::filesystem::path path, std::function<void(bool)> done = {});

 private:
  bool prepare();
  void drawCamera(Camera& camera, const RenderWorld& world, int width, int height);
  void setFrameUniforms(const Camera& camera, const RenderWorld& world);
  struct MeshProgram {
    GlProgram program;
    GLint viewProj, mainST, texture, color, lit, toLight, lightColor, ambient, cameraPos, fogColor,
        fog;
  };
  bool buildMeshProgram(MeshProgram& p, const std::string& defines);
  void drawMeshes(const std::vector<DrawList::Draw>& draws, bool blended);
  void drawParticles(const Camera& camera);
  void resetState(int width, int height);
  void recordFrameTime();

  Engine& engine_;
  bool prepared_ = false;
  bool failed_ = false;
  // Untextured surfaces skip sampling altogether, and texture switches are kept few: the
  // software rasterizer stalls on each one.
  MeshProgram plainProgram_;
  MeshProgram texturedProgram_;
  GlProgram particleProgram_;
  GLuint instanceBuffer_ = 0;
  GLuint particleVao_ = 0;
  GLuint particleBuffer_ = 0;
  GpuMeshCache meshes_;
  GpuTextureCache textures_;
  StatsOverlay statsOverlay_;
  DrawList drawList_;

  struct ParticleUniforms {
    GLint viewProj, texture, color, cameraPos, fogColor, fog;
  } particle_{};
  glm::vec3 fogColor_{0};
  glm::vec2 fog_{0};

  std::vector<std::pair<int, OverlayPass>> overlayPasses_;
  int nextOverlayId_ = 1;
  bool statsVisible_ = false;
  FrameStats frameStats_;
  std::optional<std::chrono::steady_clock::time_point> lastFrame_;
  Counters counters_;
  int width_ = 0;
  int height_ = 0;
  long frames_ = 0;
  std::optional<std::filesystem::path> screenshotPath_;
  std::function<void(bool)> screenshotDone_;
};

}  // namespace engine
