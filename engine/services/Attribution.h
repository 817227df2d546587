// Stands in for the attribution SDK: started once with a configuration, then events by token and
// ad revenue records. Like the real SDK it rejects a malformed app token (12 lower-case letters and
// digits) or event token (6), and drops events sent before the start, with a warning. The app token
// never reaches the log in the clear. Everything is written to the analytics log under the service
// "attribution".
#pragma once

#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class Attribution : public EngineSystem {
 public:
  enum class Environment { sandbox, production };
  enum class Verbosity { verbose, debug, info, warn, error, suppress };

  struct Config {
    std::string appToken;
    Environment environment = Environment::sandbox;
    bool allowSuppressLogLevel = false;
    Verbosity logLevel = Verbosity::info;
    bool sendInBackground = false;
  };

  struct AdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
  };

  // The revenue source that names the ad mediation SDK.
  static constexpr std::string_view mediationRevenueSource = "ad_mediation";

  explicit Attribution(Engine& engine) : engine_(engine) {}

  // False when the app token is malformed or the service has already started.
  bool start(const Config& config);
  bool started() const { return started_; }
  const Config& config() const { return config_; }

  void trackEvent(const std::string& token);
  void trackAdRevenue(const AdRevenue& revenue);

  static bool isToken(std::string_view text, size_t length);

 private:
  bool ready(const char* what) const;

  Engine& engine_;
  bool started_ = false;
  Config config_;
};

}  // namespace engine
