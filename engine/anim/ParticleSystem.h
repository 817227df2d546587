// A particle effect: while playing it emits particles at a rate over its duration (again and
// again when looping), plus bursts at set times, each flying off from the object's position in a
// random direction at the start speed until its lifetime is up. Stopping ends the emission; the
// particles already out live on unless cleared; deactivating the effect clears them. Playing and
// stopping include child effects. The
// simulation runs on the CPU after the tweens each frame and draws from the engine's random
// source (or its own, see useOwnRandom), so a run replays exactly from its seed; the renderer only
// draws particles(). Particles fly only while the engine draws (Engine::draws): otherwise they age
// and die on the same frames but stay where they were emitted, as nobody sees them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Particle.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  struct Burst {
    float time = 0;  // seconds into each cycle
    int count = 1;
  };

  // Main settings; change them before playing.
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  glm::vec4 startColor{1};
  float gravityModifier = 0;
  int maxParticles = 1000;
  float rateOverTime = 10;  // particles per second
  std::vector<Burst> bursts;
  float shapeRadius = 0;  // particles start anywhere within this distance of the object

  void play(bool withChildren = true);
  void stop(bool clear = false, bool withChildren = true);
  void clear(bool withChildren = true);
  // Playing until stopped, or for a one-shot effect until its duration is over and its last
  // particle gone.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Not playing and nothing out: a frame would change nothing, so the animation system skips it.
  bool idle() const { return !playing_ && !emitting_ && particles_.empty(); }
  float time() const { return time_; }
  void emit(int count);

  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // A purely cosmetic effect may draw from a random source of its own: showing it then never
  // shifts the engine's draws, so a run replays the same with or without it.
  void useOwnRandom(uint64_t seed) { ownRandom_.emplace(seed); }

  bool useUnscaledTime() const { return useUnscaledTime_; }
  void setUseUnscaledTime(bool unscaled) { useUnscaledTime_ = unscaled; }

  // One frame of simulation; called by the animation system.
  void simulate(float dt);

  void onEnable() override;
  void onDisable() override;

 private:
  std::vector<ParticleSystem*> family(bool withChildren);
  void spawn();
  void emitOver(float dt);

  std::vector<Particle> particles_;
  std::optional<Random> ownRandom_;
  bool playing_ = false;
  bool emitting_ = false;
  bool useUnscaledTime_ = false;
  float time_ = 0;
  float emissionDebt_ = 0;
  size_t nextBurst_ = 0;
};

}  // namespace engine
