// Builds the race screen "MainGameCanvas" (portrait, 1080 x 1920) with every panel of a race and
// wires the HUD, the level flow controller, the sound service and the other screens to them.
#pragma once

#include "engine/core/Engine.h"

class GameManager;
class UIManager;
class AudioManager;

namespace scenes {

engine::GameObject& BuildGameCanvas(engine::Engine& engine, GameManager& game, UIManager& ui,
                                    AudioManager& audio);

}  // namespace scenes
