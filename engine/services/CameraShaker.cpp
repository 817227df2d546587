/*
 * Moves the camera by an offset over its local pose and undoes it from a saved copy; shaken_ tells
 * whether that copy is in use. Enabling registers with the shake service and starts the
 * end-of-frame undo, and disabling reverses both.
 */
#include "engine/services/CameraShaker.h"

#include "engine/core/Engine.h"
#include "engine/services/CameraShake.h"

namespace engine {

void CameraShaker::apply(const glm::vec3& positionOffset, const glm::vec3& rotationDegrees) {
  // Undoing the last offset first keeps calls from stacking and from saving a shaken pose as the
  // rest pose.
  restore();
  if (positionOffset == glm::vec3(0) && rotationDegrees == glm::vec3(0)) return;
  Transform& t = transform();
  restPosition_ = t.localPosition();
  restRotation_ = t.localRotation();
  t.setLocalPosition(restPosition_ + positionOffset);
  t.setLocalRotation(restRotation_ * eulerToQuat(rotationDegrees));
  shaken_ = true;
}

void CameraShaker::restore() {
  if (!shaken_) return;
  shaken_ = false;
  transform().setLocalPosition(restPosition_);
  transform().setLocalRotation(restRotation_);
}

Routine CameraShaker::restoreEveryFrame() {
  while (true) {
    co_await EndOfFrame{};
    restore();
  }
}

void CameraShaker::onEnable() {
  engine().system<CameraShake>().addShaker(*this);
  routine_ = startRoutine(restoreEveryFrame());
}

void CameraShaker::onDisable() {
  stopRoutine(routine_);
  engine().system<CameraShake>().removeShaker(*this);
  // The routine that would have undone the offset is stopped by now.
  restore();
}

}  // namespace engine
