#include "game/race/hazards/Gold.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/UIManager.h"
#include "game/settings/AudioManager.h"

namespace {

constexpr float kBob = 0.5f;
constexpr float kBobTime = 2;
constexpr float kFlightTime = 2;
constexpr glm::vec3 kArrivalPunch{1.35f};
constexpr float kPunchTime = 0.5f;
constexpr float kPunchDelay = 1.75f;
constexpr float kCoinLifetime = 4;
constexpr float kFlightLifetime = 2.25f;
constexpr int kCoinValue = 25;

}  // namespace

void Gold::start() {
  totalGoldCollected = 0;
  engine::tween::moveY(gameObject(), transform().position().y + kBob, kBobTime).setLoopPingPong();
}

void Gold::onTriggerEnter(engine::Collider& other) {
  if (isCollected || !other.compareTag("Player")) return;
  isCollected = true;
  const engine::Ref<UIManager> ui = UIManager::Instance();

  if (ui && ui->inGame && goldTemplate) {
    engine::GameObject& flying =
        goldTemplate.instantiate(engine(), ui->inGame->transform().parent());
    if (auto* rect = flying.getComponent<engine::ui::RectTransform>())
      rect->setAnchoredPosition(pos);
    if (uiGold) {
      engine::tween::move(flying, uiGold->transform().position(), kFlightTime);
      engine::tween::punchScale(*uiGold, kArrivalPunch, kPunchTime).setDelay(kPunchDelay);
    }
    engine().destroy(flying, kFlightLifetime);
  }

  if (const engine::Ref<AudioManager> audio = AudioManager::Instance()) {
    audio->OnVibrate(engine::HapticPreset::selection);
    if (!audioName.empty())
      audio->Play(audioName[engine().random().range(0, static_cast<int>(audioName.size()))]);
  }

  if (ms) ms->setEnabled(false);
  if (transform().childCount() > 0) transform().child(0).gameObject().setActive(false);
  engine().destroy(gameObject(), kCoinLifetime);

  if (ui) {
    ui->gold += kCoinValue;
    if (ui->goldText) ui->goldText->setText(std::to_string(ui->gold));
  }
}
