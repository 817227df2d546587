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
  // The bob is only ever seen: the coin's picture rises and falls by kBob in the world while the
  // trigger holds still at the middle of its path, so a coin is picked up where it is on average
  // and the physics never has to follow it. Headless, nothing bobs.
  engine::Transform& t = transform();
  const glm::vec3 up(0, kBob, 0);
  if (auto* trigger = getComponent<engine::Collider>())
    trigger->setCenter(trigger->center() + t.inverseTransformPoint(t.position() + 0.5f * up));
  engine::MeshRenderer* picture = ms.get();
  if (!engine().draws() || !picture || &picture->gameObject() == &gameObject()) return;
  // Tweened in the parent's space: the same straight path, without a round trip through world
  // space every frame.
  engine::Transform& face = picture->transform();
  engine::tween::moveLocal(picture->gameObject(),
                           face.parent()->inverseTransformPoint(face.position() + up), kBobTime)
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
