/*
 * Checks attribution calls and writes the accepted ones to the analytics log. start() has to
 * succeed once before trackEvent() and trackAdRevenue() record anything; both ask ready() first,
 * which warns and makes them drop the call otherwise. Nothing here resets the started state.
 */
#include "engine/services/Attribution.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/Configuration.h"

namespace engine {
namespace {

const char* toString(Attribution::Verbosity level) {
  switch (level) {
    case Attribution::Verbosity::verbose:
      return "verbose";
    case Attribution::Verbosity::debug:
      return "debug";
    case Attribution::Verbosity::info:
      return "info";
    case Attribution::Verbosity::warn:
      return "warn";
    case Attribution::Verbosity::error:
      return "error";
    case Attribution::Verbosity::suppress:
      return "suppress";
  }
  return "info";
}

}  // namespace

bool Attribution::isToken(std::string_view text, size_t length) {
  // The ranges are compared by hand, so the locale has no say. For length 6, "abc123" passes,
  // while "ABC123" and "abc12" fail.
  return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
         });
}

bool Attribution::start(const Config& config) {
  if (started_) {
    Log::warning("Attribution: already started");
    return false;
  }
  // A refused token leaves started_ false and the stored configuration untouched, so a later call
  // with a well-formed token can still succeed.
  if (!isToken(config.appToken, 12)) {
    Log::error("Attribution: malformed app token " + Configuration::mask(config.appToken) +
               "; not started");
    return false;
  }
  started_ = true;
  config_ = config;
  // The record lists the settings but not the app token, which appears only masked, in the log
  // lines.
  engine_.system<AnalyticsLog>().record(
      "attribution", "start",
      {{"environment", config.environment == Environment::production ? "production" : "sandbox"},
       {"log_level", toString(config.logLevel)},
       {"allow_suppress_log_level", config.allowSuppressLogLevel},
       {"send_in_background", config.sendInBackground}});
  Log::info("Attribution: started with the app token " + Configuration::mask(config.appToken));
  return true;
}

// Warns as well as answers, so callers just return on false. The argument opens the sentence: "an
// event" gives "an event before the start is dropped".
bool Attribution::ready(const char* what) const {
  if (!started_) Log::warning(std::string("Attribution: ") + what + " before the start is dropped");
  return started_;
}

void Attribution::trackEvent(const std::string& token) {
  if (!ready("an event")) return;
  if (!isToken(token, 6)) {
    // Unlike the app token, an event token is written out in full, both here and in the record.
    Log::warning("Attribution: malformed event token \"" + token + "\"; the event is dropped");
    return;
  }
  engine_.system<AnalyticsLog>().record("attribution", "event", {{"token", token}});
}

// Amount, currency and names are recorded as given, with no check; an empty string stays in the
// record as an empty field.
void Attribution::trackAdRevenue(const AdRevenue& revenue) {
  if (!ready("an ad revenue record")) return;
  engine_.system<AnalyticsLog>().record("attribution", "ad_revenue",
                                        {{"source", revenue.source},
                                         {"revenue", revenue.revenue},
                                         {"currency", revenue.currency},
                                         {"network", revenue.network},
                                         {"ad_unit", revenue.adUnit},
                                         {"placement", revenue.placement}});
}

}  // namespace engine
