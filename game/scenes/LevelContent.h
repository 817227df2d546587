// The race's world in the game scene: the track root, the bonus courses, the finish line and the
// three racers, wired to the level flow controller and the HUD.
#pragma once

#include "engine/core/Engine.h"

class GameManager;
class UIManager;

namespace scenes {

void BuildLevelContent(engine::Engine& engine, GameManager& game, UIManager& ui);

}  // namespace scenes
