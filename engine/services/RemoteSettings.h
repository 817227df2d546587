// The publisher suite's remote settings: values by key, read with a default. They come from the
// optional file remote_settings.json in the data folder (one JSON object, key to value) or are set
// by tests. A value that does not read as the asked type gives the default, with a warning the
// first time.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class RemoteSettings {
 public:
  static constexpr std::string_view fileName = "remote_settings.json";

  // Whole numbers, or texts holding one.
  int getInt(std::string_view key, int defaultValue) const;
  // Finite numbers, or texts holding one.
  float getFloat(std::string_view key, float defaultValue) const;
  // Texts; numbers and booleans as their JSON text.
  std::string getString(std::string_view key, std::string_view defaultValue) const;
  // Booleans, 0 and 1, "true" and "false".
  bool getBool(std::string_view key, bool defaultValue) const;
  bool has(std::string_view key) const { return values_.find(key) != values_.end(); }

  void set(const std::string& key, nlohmann::json value);
  void clear();
  // Adds the file's values to those held. A missing file changes nothing; a malformed one is
  // logged and changes nothing.
  bool loadFile(const std::filesystem::path& file);

 private:
  const nlohmann::json* find(std::string_view key) const;
  template <class T>
  T fallback(std::string_view key, const nlohmann::json& value, const char* type,
             T defaultValue) const;

  std::map<std::string, nlohmann::json, std::less<>> values_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
