/*
 * Turns product events into records in the analytics log. Sending an event starts with ready(),
 * which logs a warning and drops the event until initialize() has run; nothing is kept for sending
 * later. After that the arguments go unchanged into named fields of the record, with the
 * progression status first turned into text.
 */
#include "engine/services/ProductEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsLog.h"

namespace engine {
namespace {

const char* toString(ProductEvents::Progression status) {
  switch (status) {
    case ProductEvents::Progression::started:
      return "started";
    case ProductEvents::Progression::completed:
      return "completed";
    case ProductEvents::Progression::failed:
      return "failed";
  }
  // Reached when status holds a number that names no enumerator, which a cast can produce.
  return "started";
}

}  // namespace

void ProductEvents::initialize() {
  // Counted before the early return, so that repeats stay visible: three calls leave a count of 3
  // and one record.
  ++initializeCalls_;
  if (initialized_) return;
  initialized_ = true;
  engine_.system<AnalyticsLog>().record("product_events", "initialize");
}

bool ProductEvents::ready(std::string_view what) const {
  if (!initialized_)
    Log::warning("Product events: " + std::string(what) + " sent before initialization is dropped");
  return initialized_;
}

void ProductEvents::customEvent(const std::string& name, const std::string& value) {
  // The quotes are part of the text, so the warning shows where the name begins and ends.
  if (!ready("\"" + name + "\"")) return;
  engine_.system<AnalyticsLog>().record("product_events", "custom",
                                        {{"name", name}, {"value", value}});
}

void ProductEvents::adEvent(const std::string& type, const std::string& location,
                            const std::string& adId, const std::string& provider) {
  if (!ready("an ad event")) return;
  engine_.system<AnalyticsLog>().record(
      "product_events", "ad",
      {{"type", type}, {"location", location}, {"ad_id", adId}, {"provider", provider}});
}

void ProductEvents::progressionEvent(Progression status, const std::string& progression,
                                     const std::string& name) {
  if (!ready("a progression event")) return;
  engine_.system<AnalyticsLog>().record(
      "product_events", "progression",
      {{"status", toString(status)}, {"progression", progression}, {"name", name}});
}

}  // namespace engine
