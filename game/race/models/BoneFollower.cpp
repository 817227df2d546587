#include "game/race/models/BoneFollower.h"

void BoneFollower::lateUpdate() {
  if (engine::GameObject* b = bone.get()) {
    transform().setPosition(b->transform().position());
    transform().setRotation(b->transform().rotation());
  }
}
