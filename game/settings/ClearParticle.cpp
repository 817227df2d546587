/*
 * Schedules the whole object for destruction, not just this component.
 */
#include "game/settings/ClearParticle.h"

#include "engine/core/Engine.h"

void ClearParticle::start() {
  engine().destroy(gameObject(), kLifetime);
}
