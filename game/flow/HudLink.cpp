#include "game/flow/HudLink.h"

#include <string>

#include "engine/core/Log.h"

namespace hud {
namespace {

void Unwired(const std::string& what) {
  engine::Log::info("No HUD in the scene to " + what);
}

}  // namespace

void ActivateAnimalButton(Animals animal) {
  Unwired("show the " + std::string(AnimalName(animal)) + " button");
}

void HideTapToPlay() {
  Unwired("hide the tap-to-play control");
}

void AnimateBonusLevelTitle() {
  Unwired("show the bonus title");
}

void ShowGold(int gold) {
  Unwired("show a balance of " + std::to_string(gold) + " coins");
}

void FrameChaseCamera(const glm::vec3&, const glm::vec3&) {
  Unwired("frame the chase camera");
}

}  // namespace hud
