/*
 * Starts the attribution, design-event and crash-reporting services from the start method of their
 * own components. Attribution is configured and started in one go, while crash reporting waits for
 * the answer to a dependency check.
 */
#include "game/analytics/LaunchComponents.h"

#include "engine/core/Log.h"
#include "engine/services/Configuration.h"
#include "engine/services/CrashReporting.h"
#include "engine/services/DesignEvents.h"

void AttributionLaunch::start() {
  using Attribution = engine::Attribution;
  Attribution::Config config;
  config.appToken = engine().system<engine::Configuration>().get(kAppTokenSetting);
  config.environment = Attribution::Environment::production;
  config.allowSuppressLogLevel = true;
  config.logLevel = Attribution::Verbosity::verbose;
  config.sendInBackground = true;

  // The scene object repeats the token, environment and log level given to the service, so a
  // change to the config should keep both in step. It is marked to survive scene loads.
  auto& component = engine().createObject("Attribution").addComponent<AttributionSettings>();
  component.gameObject().dontDestroyOnLoad();
  component.appToken = config.appToken;
  component.environment = config.environment;
  component.logLevel = Attribution::Verbosity::verbose;
  component.startAutomatically = true;

  engine().system<Attribution>().start(config);
}

void DesignEventsLaunch::start() {
  engine().system<engine::DesignEvents>().initialize();
  engine::Log::info("Design events: started");
}

void CrashReportingLaunch::start() {
  // The callback captures the engine rather than this component, so a late answer does not need
  // the component to exist still.
  engine::Engine* e = &engine();
  e->system<engine::CrashReporting>().checkDependencies(
      [e](engine::CrashReporting::DependencyStatus status) {
        using Status = engine::CrashReporting::DependencyStatus;
        if (status == Status::available) {
          e->system<engine::CrashReporting>().start();
        } else {
          engine::Log::error(std::string("Crash reporting: could not resolve its dependencies: ") +
                             engine::CrashReporting::toString(status));
        }
      });
}

void SocialSdkWrapper::Initialize(const std::string&) const {}
