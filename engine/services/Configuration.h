// The build's configuration values for the platform services: ad unit identifiers, SDK keys,
// attribution tokens, the developer password. They are read from the asset Config/Services
// ({"values": {key: text}, "secret": [keys]}) and each can be overridden by the environment
// variable WILDSHIFT_ followed by its key in upper case (dev_password: WILDSHIFT_DEV_PASSWORD).
// Secret values never go to the log in the clear: the log masks every one of them wherever it
// appears (see Log::setSecrets) for as long as the configuration lives. Log them through mask()
// all the same, so a line says whether the value is there.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class Configuration : public EngineSystem {
 public:
  static constexpr std::string_view assetPath = "Config/Services";
  static constexpr std::string_view envPrefix = "WILDSHIFT_";

  explicit Configuration(Engine&) { reload(); }
  ~Configuration() override;
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;

  // Reads the asset and the environment again; values set since are dropped.
  void reload();

  bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
  // The value, or the fallback (with a warning) when the configuration has no such key.
  std::string get(std::string_view key, std::string_view fallback = {}) const;
  bool isSecret(std::string_view key) const { return secrets_.find(key) != secrets_.end(); }
  void set(const std::string& key, const std::string& value, bool secret = false);

  // The line with every secret value replaced by "[redacted]", as the log writes it.
  std::string redact(std::string_view line) const;
  // What to log in place of a secret: whether it is there and how long it is, never its text.
  static std::string mask(std::string_view secret);
  // The environment variable that overrides the key.
  static std::string envName(std::string_view key);

 private:
  std::vector<std::string> secretValues() const;
  // Hands the secret values to the log, which masks them from then on.
  void publishSecrets() const;

  std::map<std::string, std::string, std::less<>> values_;
  std::set<std::string, std::less<>> secrets_;
};

}  // namespace engine
