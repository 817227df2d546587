// Stands in for the crash-reporting SDK: a dependency check that answers later, a start, log lines
// and non-fatal errors. Log lines and errors sent before the start are dropped with a warning; the
// latest ones sent after it are kept, as the SDK keeps them for the next report. Written to the
// analytics log under the service "crash".
#pragma once

#include <functional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/History.h"

namespace engine {

class Engine;

class CrashReporting : public EngineSystem {
 public:
  enum class DependencyStatus { available, missing, updateRequired };
  static constexpr double checkSeconds = 0.3;
  // What a report carries of the run before it.
  static constexpr size_t linesKept = 64;

  explicit CrashReporting(Engine& engine) : engine_(engine) {}

  // What the next dependency checks answer.
  void setDependencyStatus(DependencyStatus status) { status_ = status; }
  void checkDependencies(std::function<void(DependencyStatus)> done);

  void start();
  bool started() const { return started_; }

  void log(const std::string& message);
  void recordNonFatal(const std::string& message);
  const History<std::string>& logLines() const { return logLines_; }
  const History<std::string>& nonFatals() const { return nonFatals_; }

  static const char* toString(DependencyStatus status);

 private:
  Engine& engine_;
  DependencyStatus status_ = DependencyStatus::available;
  bool started_ = false;
  History<std::string> logLines_{linesKept};
  History<std::string> nonFatals_{linesKept};
};

}  // namespace engine
