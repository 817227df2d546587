#include "game/race/Player.h"

#include "game/core/LazyInstance.h"

engine::Ref<Player> Player::Instance() {
  return LazyInstance(instance);
}

void Player::Move() {}

void Player::OnShakeCamera(bool stopShake, bool invokeShake) {
  if (stopShake) ++shakeRequests.stops;
  if (invokeShake) {
    ++shakeRequests.sustained;
  } else {
    ++shakeRequests.oneOff;
  }
}
