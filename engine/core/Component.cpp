/*
 * Forwards a component's requests to its engine, with the component as owner, so that routines and
 * invokes can be ended together. Changing the enabled flag rechecks liveness at once: onEnable or
 * onDisable may run before setEnabled returns.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  engine().refreshLive(*this);
}

RoutineId Component::startRoutine(Routine routine) {
  return engine().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
  engine().routines().stop(id);
}

void Component::stopAllRoutines() {
  engine().routines().stopAll(this);
}

InvokeId Component::invoke(float delay, std::function<void()> fn) {
  return engine().routines().invoke(this, delay, std::move(fn));
}

void Component::cancelInvoke(InvokeId id) {
  engine().routines().cancelInvoke(id);
}

void Component::cancelAllInvokes() {
  engine().routines().cancelAllInvokes(this);
}

}  // namespace engine
