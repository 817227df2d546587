#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace engine {

std::vector<ParticleSystem*> ParticleSystem::family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject().getComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::play(bool withChildren) {
  for (ParticleSystem* p : family(withChildren)) {
    if (p->playing_ && p->emitting_) continue;
    p->playing_ = true;
    p->emitting_ = true;
    p->time_ = 0;
    p->emissionDebt_ = 0;
    p->nextBurst_ = 0;
    std::sort(p->bursts.begin(), p->bursts.end(),
              [](const Burst& a, const Burst& b) { return a.time < b.time; });
  }
}

void ParticleSystem::stop(bool clear, bool withChildren) {
  for (ParticleSystem* p : family(withChildren)) {
    p->emitting_ = false;
    p->playing_ = false;
    if (clear) p->particles_.clear();
  }
}

void ParticleSystem::clear(bool withChildren) {
  for (ParticleSystem* p : family(withChildren)) p->particles_.clear();
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Random& random = ownRandom_ ? *ownRandom_ : engine().random();
  // A uniform direction: a uniform height on the unit sphere and a uniform angle around it.
  const float z = random.range(-1.0f, 1.0f);
  const float angle = random.range(0.0f, 6.2831853f);
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  const glm::vec3 direction(r * std::cos(angle), r * std::sin(angle), z);
  Particle p;
  p.position = transform().position();
  if (shapeRadius > 0) p.position += direction * (shapeRadius * std::cbrt(random.value()));
  p.velocity = direction * startSpeed;
  p.color = startColor;
  p.size = startSize;
  p.lifetime = std::max(startLifetime, 1e-4f);
  particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  // Most effects sit idle most of the time: nothing out and nothing to emit.
  if (!particles_.empty()) {
    // Where a particle is and how it flies only the renderer reads: with nothing drawn they
    // just age, and come and go on the same frames.
    if (engine().draws()) {
      const glm::vec3 gravity = glm::vec3(0, -9.81f, 0) * gravityModifier;
      for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
      }
    } else {
      for (Particle& p : particles_) p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  }
  if (emitting_) emitOver(dt);
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::emitOver(float dt) {
  const float cycle = std::max(duration, 1e-3f);
  float left = dt;
  // One pass per cycle the frame touches: a looping effect may wrap into its next cycle.
  while (emitting_ && left > 0) {
    const float from = time_;
    const float span = std::min(left, cycle - time_);
    const float to = from + span;
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= to; ++nextBurst_)
      if (bursts[nextBurst_].time >= from) emit(bursts[nextBurst_].count);
    emissionDebt_ += rateOverTime * span;
    const int whole = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(whole);
    emit(whole);
    time_ = to;
    left -= span;
    if (time_ < cycle) break;
    if (!loop) {
      emitting_ = false;
    } else {
      time_ = 0;
      nextBurst_ = 0;
    }
  }
}

void ParticleSystem::onEnable() {
  engine().system<AnimationSystem>().add(*this);
  if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
  // A deactivated effect vanishes, and plays afresh when it comes back.
  stop(true, false);
  engine().system<AnimationSystem>().remove(*this);
}

}  // namespace engine
