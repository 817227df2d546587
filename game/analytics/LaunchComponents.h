// The outside services' start-up objects in the boot scene. Each starts its service before its
// first frame, in the boot scene's order; none has operations of its own.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/services/Attribution.h"

// The attribution service's scene component, as its package provides it: what it was started
// with.
class AttributionSettings : public engine::Component {
 public:
  std::string appToken;
  engine::Attribution::Environment environment = engine::Attribution::Environment::sandbox;
  engine::Attribution::Verbosity logLevel = engine::Attribution::Verbosity::info;
  bool startAutomatically = false;
};

// Starts the attribution service with the app token of the configuration ("attribution_app_token"),
// in production, from a scene object that carries the service's component.
class AttributionLaunch : public engine::Component {
 public:
  static constexpr std::string_view kAppTokenSetting = "attribution_app_token";
  void start() override;
};

class DesignEventsLaunch : public engine::Component {
 public:
  void start() override;
};

// Checks the crash-reporting service's dependencies and starts it when they are there; the answer
// comes later and touches nothing but the service and the log.
class CrashReportingLaunch : public engine::Component {
 public:
  void start() override;
};

// The suite's wrapper of the social SDK: initializing it does nothing.
class SocialSdkWrapper : public engine::Component {
 public:
  void Initialize(const std::string& sdkConfiguration) const;
};

// The suite's crash-reporting settings: a static record, nothing else.
struct CrashSettingsInfo {
  bool collectionEnabled = true;
  bool logUnhandledExceptions = true;
};

struct CrashSettingsHolder {
  static inline const CrashSettingsInfo settings{};
};
