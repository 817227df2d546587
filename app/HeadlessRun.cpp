#include <iostream>

#include "app/Runs.h"
#include "app/Session.h"
#include "engine/core/Engine.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr long kDefaultFrames = 600;

}  // namespace

int runHeadless(const Options& options, const std::filesystem::path& data, uint64_t seed) {
  engine::Log::info("Headless run, seed " + std::to_string(seed) + ", data " + data.string());
  Session session(data);
  engine::Engine engine(std::make_unique<engine::ManualClock>(), seed);
  session.attach(engine);
  engine.loadSceneNow(scenes::kBootScene);

  const long frames = options.frames.value_or(kDefaultFrames);
  for (long i = 0; i < frames && !engine.quitRequested(); ++i) engine.runFrame();
  engine.quit();
  std::cout << "frames " << engine.time().frameCount << ", game seconds " << engine.time().time
            << ", seed " << seed << '\n';
  return 0;
}
