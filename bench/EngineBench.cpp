// Frame cost of the engine core and the cost of building and destroying templates.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class Spin : public Component {
 public:
  void update() override { transform().rotate({0, engine().time().deltaTime * 30, 0}); }
};

class Counter : public Component {
 public:
  long ticks = 0;
  void fixedUpdate() override { ++ticks; }
  void lateUpdate() override { ++ticks; }
};

// Holds a routine that waits 1,000 seconds at a time, so a frame pays for keeping it suspended
// rather than for resuming it.
class Sleeper : public Component {
 public:
  Routine doze() {
    for (;;) co_await WaitForSeconds{1000};
  }
};

}  // namespace

// One frame over 2,000 objects with 3 components each, 500 running tweens, 500 waiting routines.
static void BM_FrameOfABusyScene(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 2000; ++i) {
    auto& o = engine.createObject("object " + std::to_string(i));
    o.addComponent<Spin>();
    o.addComponent<Counter>();
    auto& s = o.addComponent<Sleeper>();
    // Only the first 500 objects get a tween and a routine; the other 1,500 carry an idle Sleeper.
    if (i < 500) {
      tween::moveLocalY(o, 1, 0.75f).setLoopPingPong();
      s.startRoutine(s.doze());
    }
  }
  // Run untimed, so first-frame work stays out of the measurement.
  engine.runFrames(2);
  for (auto _ : state) engine.runFrame();
  state.counters["objects"] = static_cast<double>(engine.objectCount());
}
BENCHMARK(BM_FrameOfABusyScene)->Unit(benchmark::kMillisecond);

// Building and destroying a 200-object template (a segment-sized hierarchy).
static void BM_Template200(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 2000; ++i) engine.createObject("scenery").addComponent<Counter>();
  const Template segment("Segment", [](Engine& e) -> GameObject& {
    auto& root = e.createObject("Segment");
    Transform* parent = &root.transform();
    // Pieces 1 to 9 hang from the root; each tenth piece also hangs from the root and becomes the
    // parent of the next nine, so piece 10 holds 11 to 19. With the root that makes 200 objects,
    // at most three levels deep.
    for (int i = 1; i < 200; ++i) {
      auto& piece = e.createObject("piece", i % 10 == 0 ? &root.transform() : parent);
      piece.addComponent<Counter>();
      if (i % 10 == 0) parent = &piece.transform();
    }
    return root;
  });
  for (auto _ : state) {
    GameObject& copy = segment.instantiate(engine, {0, 0, 50}, glm::quat(1, 0, 0, 0));
    engine.destroyImmediate(copy);
    // Inside the timed loop, so the result also includes a frame over the 2,000 scenery objects.
    engine.runFrame();
  }
}
BENCHMARK(BM_Template200)->Unit(benchmark::kMillisecond);
