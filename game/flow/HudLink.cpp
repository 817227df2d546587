#include "game/flow/HudLink.h"

#include <string>

#include "engine/core/Log.h"
#include "game/flow/UIManager.h"

namespace hud {

void ActivateAnimalButton(Animals animal) {
  const auto index = static_cast<size_t>(animal);
  if (const auto ui = UIManager::Instance(); ui && index < ui->animalButtons.size())
    if (auto* button = ui->animalButtons[index].get()) button->gameObject().setActive(true);
}

void HideTapToPlay() {
  if (const auto ui = UIManager::Instance(); ui && ui->tapToPlayButton)
    ui->tapToPlayButton->setActive(false);
}

void AnimateBonusLevelTitle() {
  if (const auto ui = UIManager::Instance()) ui->OnAnimateBonusLevelTitle();
}

void ShowGold(int gold) {
  const auto ui = UIManager::Instance();
  if (!ui) return;
  ui->gold = gold;
  if (ui->goldText) ui->goldText->setText(std::to_string(gold));
}

void FrameChaseCamera(const glm::vec3&, const glm::vec3&) {
  engine::Log::info("No chase camera in the scene to frame");
}

}  // namespace hud
