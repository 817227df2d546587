/*
 * Lets layout data attach the level flow's tutorial component to an object by its name; the
 * creature is copied from the entry's JSON only when that key is present, otherwise the
 * component's default stays.
 */
#include "game/scenes/FlowComponents.h"

#include "game/content/LevelDataJson.h"
#include "game/flow/TutorialManager.h"
#include "game/scenes/ComponentRegistry.h"

namespace scenes {

void RegisterFlowComponents() {
  ComponentRegistry::add("TutorialManager", [](engine::GameObject& object, const Json& data) {
    auto& tutorial = object.addComponent<TutorialManager>();
    if (const auto it = data.find("_AnimalTutorial"); it != data.end())
      tutorial._AnimalTutorial = it->get<Animals>();
  });
}

}  // namespace scenes
