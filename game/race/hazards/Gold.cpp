#include "game/race/hazards/Gold.h"

#include "engine/tween/Tweens.h"
#include "game/core/Wallet.h"
#include "game/flow/HudLink.h"
#include "game/settings/AudioManager.h"

namespace {

constexpr float kBob = 0.5f;
constexpr float kBobTime = 2;
constexpr float kCoinLifetime = 4;
constexpr int kCoinValue = 25;

}  // namespace

void Gold::start() {
  totalGoldCollected = 0;
  // Up by kBob in the world, tweened in the parent's space: the same straight path, without a
  // round trip through world space every frame.
  const engine::Transform& t = transform();
  const glm::vec3 top = t.position() + glm::vec3(0, kBob, 0);
  engine::tween::moveLocal(gameObject(), t.parent() ? t.parent()->inverseTransformPoint(top) : top,
                           kBobTime)
      .setLoopPingPong();
}

void Gold::onTriggerEnter(engine::Collider& other) {
  if (isCollected || !other.compareTag("Player")) return;
  isCollected = true;
  hud::FlyCoinToCounter(goldTemplate, pos, uiGold.get());

  if (const engine::Ref<AudioManager> audio = AudioManager::Instance()) {
    audio->OnVibrate(engine::HapticPreset::selection);
    if (!audioName.empty())
      audio->Play(audioName[engine().random().range(0, static_cast<int>(audioName.size()))]);
  }

  if (ms) ms->setEnabled(false);
  if (transform().childCount() > 0) transform().child(0).gameObject().setActive(false);
  engine().destroy(gameObject(), kCoinLifetime);

  if (const engine::Ref<Wallet> wallet = Wallet::Instance()) wallet->Add(kCoinValue);
}
