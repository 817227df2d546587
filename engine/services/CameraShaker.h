// Put on the camera object to let the camera-shake service move it. The shake is an offset over
// the camera's own pose, applied after the late-update hooks (so a camera that follows its target
// there is shaken where it ends up) and taken off again at the end of the frame, so game code
// never sees or builds on it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class CameraShaker : public Component {
 public:
  // Called by the camera-shake service.
  void apply(const glm::vec3& positionOffset, const glm::vec3& rotationDegrees);
  // Puts the camera back where it was before the shake, if it is shaken.
  void restore();
  bool shaken() const { return shaken_; }

  void onEnable() override;
  void onDisable() override;

 private:
  Routine restoreEveryFrame();

  bool shaken_ = false;
  glm::vec3 restPosition_{0};
  glm::quat restRotation_{1, 0, 0, 0};
  RoutineId routine_ = 0;
};

}  // namespace engine
