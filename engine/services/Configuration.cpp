/*
 * Loads key-value settings from a JSON asset, lets environment variables override them and keeps
 * the log's list of texts to mask in step. reload() and set() both end by publishing the current
 * secret values, so a changed secret is masked in its new form. Lookups read the in-memory map, so
 * a later change to the environment shows after the next reload().
 */
#include "engine/services/Configuration.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {

Configuration::~Configuration() {
  Log::setSecrets(this, {});
}

void Configuration::reload() {
  values_.clear();
  secrets_.clear();
  // Both containers are empty here, so this withdraws the old list even when the early return
  // below is taken.
  publishSecrets();
  const auto content = Assets::readJson(assetPath);
  if (!content || !content->is_object()) {
    Log::error("Configuration: the asset " + std::string(assetPath) +
               " is missing or malformed; services run without keys and identifiers");
    return;
  }
  if (auto it = content->find("values"); it != content->end() && it->is_object()) {
    // Values that are not strings are kept as their JSON text: 5 becomes "5" and true becomes
    // "true".
    for (const auto& [key, value] : it->items())
      values_[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  if (auto it = content->find("secret"); it != content->end() && it->is_array()) {
    for (const auto& key : *it)
      if (key.is_string()) secrets_.insert(key.get<std::string>());
  }
  std::vector<std::string> overridden;
  // Only keys read from the asset are looked up, so a variable cannot add a key. An empty variable
  // counts as unset.
  for (auto& [key, value] : values_) {
    const std::string variable = envName(key);
    if (const char* env = std::getenv(variable.c_str()); env && *env) {
      value = env;
      overridden.push_back(key);
    }
  }
  // Published after the overrides, so the log masks the texts in use and not the asset's.
  publishSecrets();
  for (const std::string& key : overridden)
    Log::info("Configuration: " + key + " is taken from " + envName(key));
}

std::string Configuration::get(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it != values_.end()) return it->second;
  Log::warning("Configuration: no value for " + std::string(key));
  return std::string(fallback);
}

void Configuration::set(const std::string& key, const std::string& value, bool secret) {
  values_[key] = value;
  // Passing false does not unmark a key that is already secret; reload() clears the marks.
  if (secret) secrets_.insert(key);
  publishSecrets();
}

std::vector<std::string> Configuration::secretValues() const {
  std::vector<std::string> secrets;
  // A key can be marked secret without having a value; missing and empty values leave no text to
  // mask.
  for (const auto& key : secrets_)
    if (auto it = values_.find(key); it != values_.end() && !it->second.empty())
      secrets.push_back(it->second);
  return secrets;
}

void Configuration::publishSecrets() const {
  Log::setSecrets(this, secretValues());
}

std::string Configuration::redact(std::string_view line) const {
  return engine::redact(line, secretValues());
}

std::string Configuration::mask(std::string_view secret) {
  if (secret.empty()) return "(none)";
  return "[redacted, " + std::to_string(secret.size()) + " characters]";
}

// Characters other than letters and digits become underscores, so ad.unit-1 gives
// WILDSHIFT_AD_UNIT_1, and a.b and a_b share one variable.
std::string Configuration::envName(std::string_view key) {
  std::string name(envPrefix);
  for (char c : key)
    name += std::isalnum(static_cast<unsigned char>(c))
                ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                : '_';
  return name;
}

}  // namespace engine
