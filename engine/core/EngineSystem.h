// A per-engine service with a share of the frame: physics, animation, particles, audio, input.
// Systems are created on first use through Engine::system<T>() and live as long as the engine.
// The engine tells from T (and its bases), when it makes the system, which of the three frame
// steps below it overrides, and calls only those: an override must be public, or the engine does
// not compile.
#pragma once

namespace engine {

struct Time;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Once per fixed step, after the fixed-update hooks (physics steps and delivers contacts here).
  virtual void fixedStep(float /*dt*/) {}
  // Once per frame, right after the tweens advance.
  virtual void animate(const Time& /*time*/) {}
  // Once per frame, after the late-update hooks and before objects destroyed this frame go.
  virtual void lateFrame() {}
  // The scene's objects have been destroyed and the next scene is about to be built.
  virtual void sceneUnloaded() {}
};

}  // namespace engine
