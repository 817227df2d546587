// The camera-shake service: one-off shakes, sustained shakes that last until they are faded out
// or removed, and the list of running shakes. After the late-update hooks it adds up the running
// shakes and moves every CameraShaker's camera by the sum, over the camera's own pose; the pose
// is given back at the end of the frame. Shakes run in game time and are reproducible: their
// noise comes from the order they were started in.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/services/CameraShakeInstance.h"

namespace engine {

class CameraShaker;
class Engine;

class CameraShake : public EngineSystem {
 public:
  using Shake = std::shared_ptr<CameraShakeInstance>;

  explicit CameraShake(Engine& engine) : engine_(engine) {}

  Shake shakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut);
  Shake startShake(float magnitude, float roughness, float fadeIn);
  const std::vector<Shake>& shakeInstances() const { return shakes_; }
  void remove(const Shake& shake);
  void removeAll() { shakes_.clear(); }

  // Given to shakes as they start.
  glm::vec3 defaultPositionInfluence{0.15f};
  glm::vec3 defaultRotationInfluence{1};

  // The sum of the running shakes this frame: a move in the camera's parent space and a turn in
  // Euler degrees.
  const glm::vec3& positionOffset() const { return positionOffset_; }
  const glm::vec3& rotationOffset() const { return rotationOffset_; }

  void addShaker(CameraShaker& shaker);
  void removeShaker(CameraShaker& shaker);

  void lateFrame() override;
  void sceneUnloaded() override { removeAll(); }

 private:
  Shake add(CameraShakeInstance shake);

  Engine& engine_;
  std::vector<Shake> shakes_;
  std::vector<Ref<CameraShaker>> shakers_;
  std::vector<Ref<CameraShaker>> applying_;  // lateFrame's copy of shakers_, capacity kept
  std::uint32_t started_ = 0;
  glm::vec3 positionOffset_{0};
  glm::vec3 rotationOffset_{0};
};

}  // namespace engine
