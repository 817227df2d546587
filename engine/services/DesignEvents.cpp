/*
 * Checks design events and writes the accepted ones to the analytics log. Initialization is tested
 * before the id, so an event that fails both gets just the first warning.
 */
#include "engine/services/DesignEvents.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsLog.h"

namespace engine {

// Measures each part up to the next colon or the end. "race:win" passes with two parts;
// "race::win" and "race:" fail on an empty part, as does an empty id.
bool DesignEvents::isEventId(std::string_view eventId) {
  int parts = 0;
  size_t start = 0;
  while (true) {
    const size_t colon = eventId.find(':', start);
    const size_t length = (colon == std::string_view::npos ? eventId.size() : colon) - start;
    if (length == 0 || length > 64 || ++parts > 5) return false;
    if (colon == std::string_view::npos) return true;
    start = colon + 1;
  }
}

void DesignEvents::initialize() {
  // Counted before the early return, so repeated calls show in initializeCalls().
  ++initializeCalls_;
  if (initialized_) return;
  initialized_ = true;
  engine_.system<AnalyticsLog>().record("design_events", "initialize");
}

void DesignEvents::designEvent(std::string_view eventId, std::optional<float> value) {
  if (!initialized_) {
    Log::warning("Design events: \"" + std::string(eventId) +
                 "\" sent before initialization is dropped");
    return;
  }
  if (!isEventId(eventId)) {
    Log::warning("Design events: malformed event id \"" + std::string(eventId) + "\" is dropped");
    return;
  }
  AnalyticsLog::Record fields{{"event_id", eventId}};
  // Without a value the field is left out, which keeps "no value" distinct from 0.
  if (value) fields["value"] = *value;
  engine_.system<AnalyticsLog>().record("design_events", "design", fields);
}

}  // namespace engine
