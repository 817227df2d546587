/*
 * Copies a bone's world position and rotation to its own object, and skips the write while the
 * bone and both stamps are unchanged.
 */
#include "game/race/models/BoneFollower.h"

void BoneFollower::lateUpdate() {
  engine::GameObject* b = bone.get();
  if (!b) return;
  const engine::Transform& target = b->transform();
  engine::Transform& own = transform();
  if (placedOn_.get() == b && target.worldStamp() == boneStamp_ && own.worldStamp() == ownStamp_)
    return;
  own.setPosition(target.position());
  own.setRotation(target.rotation());
  placedOn_ = *b;
  // Read after the writes, so that this placement does not count as a move next frame.
  boneStamp_ = target.worldStamp();
  ownStamp_ = own.worldStamp();
}
