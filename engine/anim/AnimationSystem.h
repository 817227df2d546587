// Advances the enabled animators and particle systems once a frame, after the tweens: each in
// game time, or in real time when it asks to. Callbacks they run may enable, disable or destroy
// others; a component taken out mid-frame is skipped, one added mid-frame waits for the next.
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;
class Animator;
class ParticleSystem;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}

  void add(Animator& animator);
  void remove(Animator& animator);
  void add(ParticleSystem& particles);
  void remove(ParticleSystem& particles);
  // The live particle systems, for the renderer (a slot is empty only while a frame walks them).
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

  void animate(const Time& time) override;

 private:
  template <class T>
  static void removeFrom(std::vector<T*>& list, T& item, bool walking);

  Engine& engine_;
  std::vector<Animator*> animators_;
  std::vector<ParticleSystem*> particles_;
  bool walking_ = false;
};

}  // namespace engine
