// Frame times of the renderer on a race-sized scene under Mesa's software renderer, offscreen at
// 540 x 960: 15 track segments, 3 racers of about ten parts, a few hundred props, water and a
// trunk bridge to blend, dust particles and splash decals, with the camera following the race for
// 600 frames. Reports the median and 99th-percentile frame times and the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/RenderScene.h"

using namespace engine;

namespace {

constexpr int kSegments = 15;
constexpr float kSegmentLength = 40;
constexpr int kFrames = 600;

// Builds the whole race scene in its constructor and moves it one step per follow() call. It keeps
// references and raw pointers to things that live in the engine, so the engine has to outlive it.
class Scene {
 public:
  explicit Scene(Engine& engine) : engine_(engine), library_(engine.system<MaterialLibrary>()) {
    // Materials are registered before any object is built, because shape() looks them up by name.
    material("Track", {0.62f, 0.6f, 0.55f, 1});
    material("SideTrack", {0.45f, 0.7f, 0.3f, 1});
    material("Water", {0.15f, 0.55f, 0.85f, 0.7f});
    material("Trunk", {0.58f, 0.32f, 0, 0.3f});
    material("Bark", {0.42f, 0.28f, 0.16f, 1});
    material("Leaves", {0.26f, 0.6f, 0.24f, 1});
    material("Rock", {0.5f, 0.5f, 0.52f, 1});
    material("Ground", {0.42f, 0.66f, 0.3f, 1});
    library_.get("Track")->setMainTexture(
        Texture::noise("TrackNoise", 64, 8, glm::vec4(0.85f), glm::vec4(1), 7));
    library_.get("Track")->setVector("_MainTex_ST", {4, 16, 0, 0});

    auto& sun = engine.createObject("Sun").addComponent<Light>();
    sun.transform().setEulerAngles({50, -30, 0});

    auto& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    camera_ = &cameraObject.addComponent<Camera>();
    camera_->setBackgroundColor({0.53f, 0.78f, 0.95f, 1});
    camera_->setFog(60, 200);

    shape(PrimitiveType::box, "Ground", {0, -0.45f, 300}, {160, 0.5f, 700});
    for (int s = 0; s < kSegments; ++s) segment(s);
    // The racers start at x = -4, 0 and 4, the centres of the three lanes that segment() lays.
    for (int r = 0; r < 3; ++r) racers_.push_back(racer(static_cast<float>(r - 1) * 4));
  }

  void follow(int frame) {
    // Spreads the run evenly over the track whatever kFrames is: (600 - 40) / 600 moves about 0.93
    // a frame, from z = 5 at frame 0 to about 564 at frame 599, short of the track's end at 600.
    const float z = 5 + static_cast<float>(frame) * (kSegments * kSegmentLength - 40) / kFrames;
    for (size_t r = 0; r < racers_.size(); ++r) {
      Transform& t = racers_[r]->transform();
      // Each racer keeps its lane's x and hops between y = 0.6 and 0.9. Adding r shifts the phase
      // of the hop and places the racers one unit apart along z, so they don't move in step.
      t.setPosition({t.position().x, 0.6f + 0.3f * std::abs(std::sin(frame * 0.3f + r)),
                     z + static_cast<float>(r)});
    }
    // The camera stays 10 behind the leading z and sways by up to 3 either way, so the view
    // changes every frame.
    camera_->transform().setPosition({0, 6, z - 10});
    camera_->transform().setEulerAngles({20, 3 * std::sin(frame * 0.02f), 0});
  }

 private:
  void material(const char* name, const glm::vec4& color) {
    library_.add(std::make_shared<Material>(name, Material::Shader::lit, color));
  }

  // Creates one object per shape, named after its material. Position and scale are local, so with
  // a parent they are relative to it; without one they place the shape in the world.
  MeshRenderer& shape(PrimitiveType type, const char* materialName, const glm::vec3& position,
                      const glm::vec3& scale, Transform* parent = nullptr) {
    auto& object = engine_.createObject(materialName, parent);
    object.transform().setLocalPosition(position);
    object.transform().setLocalScale(scale);
    auto& r = object.addComponent<MeshRenderer>();
    r.setMesh(Mesh::primitive(type));
    r.setSharedMaterial(library_.get(materialName));
    return r;
  }

  // Lays one stretch of track, centred on z: segment 2 covers 80 to 120 around z = 100. The kind
  // follows from s % 5, so segments 2, 7 and 12 are water and 4, 9 and 14 carry trunks.
  void segment(int s) {
    const float z = s * kSegmentLength + kSegmentLength / 2;
    const bool water = s % 5 == 2, trunk = s % 5 == 4;
    for (int lane = -1; lane <= 1; ++lane) {
      shape(PrimitiveType::box, water ? "Water" : "Track", {lane * 4.0f, -0.25f, z},
            {3.6f, 0.5f, kSegmentLength});
      // An opaque bed below the water gives the translucent surface something to blend over.
      if (water) shape(PrimitiveType::box, "Rock", {lane * 4.0f, -1.5f, z}, {3.6f, 0.5f, 40});
      if (trunk)
        shape(PrimitiveType::cylinder, "Trunk", {lane * 4.0f, 0.3f, z}, {0.8f, 8, 0.8f})
            .transform()
            .setLocalEulerAngles({90, 0, 0});
    }
    for (float side : {-7.5f, 7.5f})
      shape(PrimitiveType::box, "SideTrack", {side, -0.2f, z}, {3, 0.5f, kSegmentLength});
    // Props: trees and rocks along both sides.
    for (int i = 0; i < 8; ++i) {
      // Eight steps of 5 fill the segment's 40, starting at its near edge. Each step adds two
      // trees and one rock, so a segment gets 40 prop shapes.
      const float pz = z - kSegmentLength / 2 + 5 * i;
      for (float side : {-11.0f, 11.0f}) {
        // Moves the trees outward in a repeating pattern, to x = 11, 13 and 15 on the right and
        // the mirror image on the left, so they don't stand in one line.
        const float x = side + (i % 3) * (side > 0 ? 2.0f : -2.0f);
        shape(PrimitiveType::cylinder, "Bark", {x, 1.2f, pz}, {0.5f, 1.2f, 0.5f});
        shape(PrimitiveType::sphere, "Leaves", {x, 3, pz}, glm::vec3(2.4f));
      }
      shape(PrimitiveType::sphere, "Rock", {(i % 2 ? -9.0f : 9.0f), 0.2f, pz + 2}, glm::vec3(0.8f));
    }
    // Segments 0, 3, 6, 9 and 12 get a splash, each with a material of its own.
    if (s % 3 == 0) {
      auto& splash = engine_.createObject("Splash").addComponent<Projector>();
      splash.transform().setPosition({4, 3, z});
      splash.transform().setEulerAngles({90, 0, 0});
      auto m = std::make_shared<Material>("Splash", Material::Shader::unlit);
      m->setTexture("_ShadowTex",
                    Texture::radial("Splash", 64, {0.3f, 0.2f, 0.1f, 0.8f}, {0, 0, 0, 0}));
      splash.setMaterial(m);
    }
  }

  GameObject* racer(float x) {
    auto& root = engine_.createObject("Racer");
    root.transform().setPosition({x, 0.6f, 5});
    // One material is shared by all parts of a racer but not between racers. Its green follows the
    // lane: 0.2, 0.6 and 1.0 for x = -4, 0 and 4.
    auto skin = std::make_shared<Material>("Skin", Material::Shader::lit,
                                           glm::vec4(0.9f, 0.6f + 0.1f * x, 0.2f, 1));
    const auto part = [&](PrimitiveType type, const glm::vec3& p, const glm::vec3& s) {
      // shape() needs a library material, so "Rock" is only a placeholder here and is replaced at
      // once by the racer's skin.
      auto& r = shape(type, "Rock", p, s, &root.transform());
      r.setSharedMaterial(skin);
      return &r;
    };
    part(PrimitiveType::capsule, {0, 0.3f, 0}, {0.6f, 0.5f, 0.6f})
        ->transform()
        .setLocalEulerAngles({90, 0, 0});
    part(PrimitiveType::sphere, {0, 0.6f, 0.7f}, glm::vec3(0.5f));
    for (float lx : {-0.2f, 0.2f})
      for (float lz : {-0.35f, 0.35f})
        part(PrimitiveType::cylinder, {lx, -0.1f, lz}, {0.15f, 0.3f, 0.15f});
    part(PrimitiveType::cone, {0, 0.3f, -0.7f}, {0.15f, 0.6f, 0.15f});
    part(PrimitiveType::sphere, {-0.15f, 0.85f, 0.75f}, glm::vec3(0.15f));
    part(PrimitiveType::sphere, {0.15f, 0.85f, 0.75f}, glm::vec3(0.15f));
    part(PrimitiveType::box, {0, 0.55f, 0.95f}, {0.2f, 0.15f, 0.1f});
    // This has to come after the parts are made, as front() needs at least one renderer. Only that
    // one is switched on here, not all ten.
    root.getComponentsInChildren<MeshRenderer>().front()->setCastShadow(true);
    auto& dust = engine_.createObject("Dust", &root.transform()).addComponent<ParticleSystem>();
    dust.startSpeed = 1;
    dust.startSize = 0.3f;
    dust.startLifetime = 1;
    // At 40 a second and a lifetime of 1, about 40 particles per racer are alive once the emitter
    // has settled.
    dust.rateOverTime = 40;
    dust.startColor = {0.8f, 0.7f, 0.5f, 0.6f};
    return &root;
  }

  Engine& engine_;
  MaterialLibrary& library_;
  Camera* camera_ = nullptr;
  std::vector<GameObject*> racers_;
};

}  // namespace

static void BM_RenderRace(benchmark::State& state) {
  // The last argument 0 keeps a driver already set in the environment. It must be set before the
  // window opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Window::Options options;
  options.vsync = false;
  auto window = Window::open(options);
  if (!window) {
    state.SkipWithError("no OpenGL ES 3.0 window");
    return;
  }
  for (auto _ : state) {
    // Engine and scene are built afresh inside the iteration, so the benchmark's own time includes
    // set-up; the per-frame figures are in the counters.
    Engine engine;
    Scene scene(engine);
    GlRenderer& renderer = engine.system<GlRenderer>();
    FrameStats frames(kFrames);
    int frame = 0;
    double drawCalls = 0, instances = 0;
    engine.setDrawHook([&] {
      // The scene is moved before the clock starts, so only drawing is timed.
      scene.follow(frame++);
      const auto start = std::chrono::steady_clock::now();
      renderScene(engine, *window);
      // GL calls may return before the work is done; glFinish waits for it, so the time covers the
      // actual rendering.
      glFinish();
      frames.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
      drawCalls += renderer.counters().drawCalls;
      instances += renderer.counters().instances;
    });
    engine.runFrames(kFrames);
    state.counters["median_ms"] = frames.median();
    state.counters["p99_ms"] = frames.p99();
    // Dividing by kFrames gives a per-frame mean, which relies on the hook running once per frame.
    state.counters["draw_calls"] = drawCalls / kFrames;
    state.counters["instances"] = instances / kFrames;
    // The scene builds 724 of these: 694 for ground, track and props and 30 for the racers.
    // Comparing this with the instances shows how many are drawn in a typical frame.
    state.counters["renderers"] =
        static_cast<double>(engine.findObjectsOfType<MeshRenderer>().size());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB. It is the peak of the whole process so far, so benchmarks run
  // earlier in the same process count too.
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_RenderRace)->Iterations(1)->Unit(benchmark::kMillisecond);
