/*
 * Initializes design events, then product events; DesignEventsLaunch makes the first of these
 * calls too.
 */
#include "game/analytics/KaldorAnalytics.h"

#include "engine/services/DesignEvents.h"
#include "engine/services/ProductEvents.h"

namespace KALDOR {

void KaldorAnalytics::OnAwake() {
  engine().system<engine::DesignEvents>().initialize();
  engine().system<engine::ProductEvents>().initialize();
}

}  // namespace KALDOR
