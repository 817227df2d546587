// The calls level set-up makes into the HUD and the chase camera: the animal button of each
// segment's creature, the tap-to-play control and the bonus title, the coin balance, and the
// camera's framing of a bonus course. Until the HUD and the chase camera are part of the scene
// each call only notes in the log that it had nowhere to go.
#pragma once

#include <glm/vec3.hpp>

#include "game/race/Animals.h"

namespace hud {

// Shows the HUD button of this creature (the level offers it).
void ActivateAnimalButton(Animals animal);
// Hides the tap-to-play control; the level flow shows it again after a delay.
void HideTapToPlay();
// Shows the bonus course's title.
void AnimateBonusLevelTitle();
// Sets the HUD's coin balance and shows it.
void ShowGold(int gold);
// Sets the chase camera's offset from the player and the rig's local rotation (Euler degrees).
void FrameChaseCamera(const glm::vec3& offset, const glm::vec3& localEuler);

}  // namespace hud
