/*
 * Keeps the running shakes and, once a frame, advances them, sums their offsets and hands the sums
 * to the registered shakers. Callers share ownership of a shake through the returned pointer, so
 * they can fade it out later, and it outlives its removal from the list.
 */
#include "engine/services/CameraShake.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/services/CameraShaker.h"

namespace engine {

CameraShake::Shake CameraShake::add(CameraShakeInstance shake) {
  // Copied at the start, so changing the defaults later leaves running shakes as they are.
  shake.positionInfluence = defaultPositionInfluence;
  shake.rotationInfluence = defaultRotationInfluence;
  shakes_.push_back(std::make_shared<CameraShakeInstance>(shake));
  return shakes_.back();
}

CameraShake::Shake CameraShake::shakeOnce(float magnitude, float roughness, float fadeIn,
                                          float fadeOut) {
  // The counter is the noise seed, 1 for the first shake; removeAll() does not reset it.
  return add(CameraShakeInstance(magnitude, roughness, fadeIn, fadeOut, ++started_));
}

CameraShake::Shake CameraShake::startShake(float magnitude, float roughness, float fadeIn) {
  return add(CameraShakeInstance::sustained(magnitude, roughness, fadeIn, ++started_));
}

void CameraShake::remove(const Shake& shake) {
  std::erase(shakes_, shake);
}

void CameraShake::addShaker(CameraShaker& shaker) {
  // Keeps a shaker added twice from being applied twice, and clears out dead references on the
  // way.
  removeShaker(shaker);
  shakers_.emplace_back(shaker);
}

void CameraShake::removeShaker(CameraShaker& shaker) {
  std::erase_if(shakers_, [&](const Ref<CameraShaker>& s) { return !s || s.get() == &shaker; });
}

void CameraShake::lateFrame() {
  const float dt = engine_.time().deltaTime;
  positionOffset_ = rotationOffset_ = glm::vec3(0);
  for (const Shake& s : shakes_) {
    // A finished shake kept on purpose is still advanced, adds zero, and can be faded in again.
    if (s->state() == CameraShakeInstance::State::inactive && s->deleteOnInactive) continue;
    const glm::vec3 noise = s->advance(dt);
    positionOffset_ += noise * s->positionInfluence;
    rotationOffset_ += noise * s->rotationInfluence;
  }
  // Runs after the advance, so a shake that ends this frame also leaves the list this frame.
  std::erase_if(shakes_, [](const Shake& s) {
    return s->deleteOnInactive && s->state() == CameraShakeInstance::State::inactive;
  });
  // A copy, as a shaker may come or go while applying; kept to save an allocation a frame.
  applying_ = shakers_;
  for (const Ref<CameraShaker>& s : applying_)
    if (CameraShaker* shaker = s.get()) shaker->apply(positionOffset_, rotationOffset_);
  applying_.clear();
}

}  // namespace engine
