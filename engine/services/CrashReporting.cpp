/*
 * Holds the crash-report state in memory and mirrors the start and the accepted non-fatal errors
 * to the analytics log. start() has to come first, since log() and recordNonFatal() store nothing
 * until started_ is set. The dependency check works before the start too and answers through the
 * service queue.
 */
#include "engine/services/CrashReporting.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/ServiceQueue.h"

namespace engine {

const char* CrashReporting::toString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::available:
      return "available";
    case DependencyStatus::missing:
      return "missing";
    case DependencyStatus::updateRequired:
      return "update_required";
  }
  return "available";
}

void CrashReporting::checkDependencies(std::function<void(DependencyStatus)> done) {
  // The status is copied now, so setDependencyStatus() during the wait changes later checks and
  // not this one.
  const DependencyStatus status = status_;
  engine_.system<ServiceQueue>().after(checkSeconds, [done = std::move(done), status] {
    if (done) done(status);
  });
}

void CrashReporting::start() {
  // A repeated start adds no second record.
  if (started_) return;
  started_ = true;
  engine_.system<AnalyticsLog>().record("crash", "start");
}

void CrashReporting::log(const std::string& message) {
  if (!started_) {
    Log::warning("Crash reporting: a log line before the start is dropped");
    return;
  }
  // Plain lines stay in this history and are not written to the analytics log.
  logLines_.add(message);
}

void CrashReporting::recordNonFatal(const std::string& message) {
  if (!started_) {
    Log::warning("Crash reporting: a non-fatal error before the start is dropped");
    return;
  }
  nonFatals_.add(message);
  engine_.system<AnalyticsLog>().record("crash", "non_fatal", {{"message", message}});
}

}  // namespace engine
