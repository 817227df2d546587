#include "game/scenes/GameScenes.h"

#include "engine/audio/AudioSystem.h"
#include "game/core/SingletonScriptable.h"
#include "game/settings/sound/SoundBank.h"

namespace scenes {
namespace {

// Moves on to the game scene once the boot scene's objects have all been created.
class BootLoader : public engine::Component {
 public:
  void start() override { engine().loadScene(kGameScene); }
};

void buildBootScene(engine::Engine& engine) {
  engine.createObject("Boot").addComponent<BootLoader>();
}

void buildGameScene(engine::Engine& engine) {
  engine.createObject("Main Camera").setTag("MainCamera");
}

}  // namespace

void registerGameScenes(engine::Engine& engine) {
  KALDOR::SingletonScriptable<>::Attach(engine);
  sound::SoundBank::addTo(engine.system<engine::AudioSystem>().clips());
  engine.registerScene(kBootScene, buildBootScene);
  engine.registerScene(kGameScene, buildGameScene);
}

}  // namespace scenes
