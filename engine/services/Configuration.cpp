#include "engine/services/Configuration.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {

void Configuration::reload() {
  values_.clear();
  secrets_.clear();
  const auto content = Assets::readJson(assetPath);
  if (!content || !content->is_object()) {
    Log::error("Configuration: the asset " + std::string(assetPath) +
               " is missing or malformed; services run without keys and identifiers");
    return;
  }
  if (auto it = content->find("values"); it != content->end() && it->is_object()) {
    for (const auto& [key, value] : it->items())
      values_[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  if (auto it = content->find("secret"); it != content->end() && it->is_array()) {
    for (const auto& key : *it)
      if (key.is_string()) secrets_.insert(key.get<std::string>());
  }
  for (auto& [key, value] : values_) {
    const std::string variable = envName(key);
    if (const char* env = std::getenv(variable.c_str()); env && *env) {
      value = env;
      Log::info("Configuration: " + key + " is taken from " + variable);
    }
  }
}

std::string Configuration::get(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it != values_.end()) return it->second;
  Log::warning("Configuration: no value for " + std::string(key));
  return std::string(fallback);
}

void Configuration::set(const std::string& key, const std::string& value, bool secret) {
  values_[key] = value;
  if (secret) secrets_.insert(key);
}

std::string Configuration::redact(std::string_view line) const {
  static constexpr std::string_view marker = "[redacted]";
  std::vector<std::string_view> secrets;
  for (const auto& key : secrets_)
    if (auto it = values_.find(key); it != values_.end() && !it->second.empty())
      secrets.push_back(it->second);
  // Longest first, so a secret that contains another is replaced whole.
  std::sort(secrets.begin(), secrets.end(),
            [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
  std::string out(line);
  for (std::string_view secret : secrets) {
    for (size_t at = out.find(secret); at != std::string::npos;
         at = out.find(secret, at + marker.size()))
      out.replace(at, secret.size(), marker);
  }
  return out;
}

std::string Configuration::mask(std::string_view secret) {
  if (secret.empty()) return "(none)";
  return "[redacted, " + std::to_string(secret.size()) + " characters]";
}

std::string Configuration::envName(std::string_view key) {
  std::string name(envPrefix);
  for (char c : key)
    name += std::isalnum(static_cast<unsigned char>(c))
                ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                : '_';
  return name;
}

}  // namespace engine
