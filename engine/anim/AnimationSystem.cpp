/*
 * Keeps two lists of registered components and steps them once a frame, animators before particle
 * systems. Stepping runs callbacks that can call add or remove on the very lists being walked.
 * While walking_ is set, removal therefore blanks a slot instead of shifting the ones after it,
 * and animate erases the blanks at the end.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"

namespace engine {

template <class T>
void AnimationSystem::removeFrom(std::vector<T*>& list, T& item, bool walking) {
  auto it = std::find(list.begin(), list.end(), &item);
  if (it == list.end()) return;
  // While walking the list a slot is only emptied; the walk compacts it afterwards.
  if (walking) {
    *it = nullptr;
  } else {
    list.erase(it);
  }
}

void AnimationSystem::add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
    animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
  removeFrom(animators_, animator, walking_);
}

void AnimationSystem::add(ParticleSystem& particles) {
  if (std::find(particles_.begin(), particles_.end(), &particles) == particles_.end())
    particles_.push_back(&particles);
}

void AnimationSystem::remove(ParticleSystem& particles) {
  removeFrom(particles_, particles, walking_);
}

void AnimationSystem::animate(const Time& time) {
  walking_ = true;
  // Callbacks may append, so the count is fixed here. An animator removed and added again mid-walk
  // gets a slot past it and is not stepped twice.
  const size_t animators = animators_.size();
  for (size_t i = 0; i < animators; ++i) {
    Animator* a = animators_[i];
    if (!a) continue;
    const bool real = a->updateMode() == Animator::UpdateMode::UnscaledTime;
    engine_.guarded("animator",
                    [&] { a->advance(real ? time.unscaledDeltaTime : time.deltaTime); });
  }
  // Counted only after the animators have run, so a particle system enabled by one of them still
  // moves this frame.
  const size_t systems = particles_.size();
  for (size_t i = 0; i < systems; ++i) {
    ParticleSystem* p = particles_[i];
    if (!p || p->idle()) continue;
    engine_.guarded("particles", [&] {
      p->simulate(p->useUnscaledTime() ? time.unscaledDeltaTime : time.deltaTime);
    });
  }
  walking_ = false;
  std::erase(animators_, nullptr);
  std::erase(particles_, nullptr);
}

}  // namespace engine
