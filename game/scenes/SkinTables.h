// What dresses the racers' animals: the skin manager's table of the player's models with their four
// skins, each opponent's table of its models by upgrade level, the skin previews of the upgrade
// buttons and the buttons' presses.
#pragma once

#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/progression/SkinManager.h"
#include "game/scenes/RacerFactory.h"

namespace scenes {

void FillSkinTables(SkinManager& skins, const Racers& racers);
// How the skin manager dresses one of the player's creature models: its body mesh, its four skins
// and its gear.
PlayerSkinManager PlayerDressing(Animals animal, engine::GameObject* model);
// The previews of skins 1 to 3 on every upgrade button, and each button's press.
void WireUpgradeButtons(UIManager& ui, GameManager& game);

}  // namespace scenes
