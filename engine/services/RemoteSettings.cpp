/*
 * Holds JSON values by key and converts them when they are read, so one stored value can serve
 * several getters. A getter looks the key up with find() and quietly returns the default when it
 * is missing; a value that does not convert goes through fallback(), which warns once per key.
 * File values enter through set() like others, so a loaded value replaces an earlier one under the
 * same key.
 */
#include "engine/services/RemoteSettings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"

namespace engine {
namespace {

// The whole text as a whole number, or nothing.
std::optional<long long> parseWhole(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters and the error covers empty and overflowing text:
  // "12" gives 12, while "12px" and "" give nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> asNumber(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  return parseDouble(value.get_ref<const std::string&>());
}

}  // namespace

// The pointer leads into the map, so it is good until that entry is removed.
const nlohmann::json* RemoteSettings::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

template <class T>
T RemoteSettings::fallback(std::string_view key, const nlohmann::json& value, const char* type,
                           T defaultValue) const {
  // The insert succeeds just the first time, which limits the warning to one per key, whichever
  // getter met it. Getters are const, hence the mutable set.
  if (warned_.insert(std::string(key)).second) {
    // With the replace handler dump() substitutes invalid UTF-8 instead of throwing, so a bad text
    // cannot turn a warning into an exception.
    Log::warning("Remote settings: \"" + std::string(key) +
                 "\" = " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                 " is not " + type + "; using the default");
  }
  return defaultValue;
}

int RemoteSettings::getInt(std::string_view key, int defaultValue) const {
  const nlohmann::json* value = find(key);
  if (!value) return defaultValue;
  std::optional<long long> whole;
  if (value->is_number_integer()) {
    whole = value->get<long long>();
  } else if (value->is_number_float()) {
    const double d = value->get<double>();
    // 5.0 reads as 5 but 5.5 gives the default. The size bound keeps the cast to long long within
    // range.
    if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15)
      whole = static_cast<long long>(d);
  } else if (value->is_string()) {
    whole = parseWhole(value->get_ref<const std::string&>());
  }
  // Checked while still wide, before narrowing: 3000000000 fits a long long but not an int, so it
  // gives the default.
  if (!whole || *whole < std::numeric_limits<int>::min() ||
      *whole > std::numeric_limits<int>::max())
    return fallback(key, *value, "a whole number", defaultValue);
  return static_cast<int>(*whole);
}

float RemoteSettings::getFloat(std::string_view key, float defaultValue) const {
  const nlohmann::json* value = find(key);
  if (!value) return defaultValue;
  const std::optional<double> number = asNumber(*value);
  // A double such as 1e39 is finite but beyond float, so the range is tested before the cast.
  if (!number || !std::isfinite(*number) || std::abs(*number) > std::numeric_limits<float>::max())
    return fallback(key, *value, "a number", defaultValue);
  return static_cast<float>(*number);
}

std::string RemoteSettings::getString(std::string_view key, std::string_view defaultValue) const {
  const nlohmann::json* value = find(key);
  if (!value) return std::string(defaultValue);
  if (value->is_string()) return value->get<std::string>();
  // 5 becomes "5" and true becomes "true"; null, arrays and objects take the default.
  if (value->is_number() || value->is_boolean()) return value->dump();
  return fallback(key, *value, "a text", std::string(defaultValue));
}

bool RemoteSettings::getBool(std::string_view key, bool defaultValue) const {
  const nlohmann::json* value = find(key);
  if (!value) return defaultValue;
  if (value->is_boolean()) return value->get<bool>();
  // 1.0 is stored as a float and fails the integer test, so it gives the default, as 2 does.
  if (value->is_number_integer() && (*value == 0 || *value == 1)) return *value == 1;
  if (value->is_string()) {
    const std::string& text = value->get_ref<const std::string&>();
    if (text == "true") return true;
    if (text == "false") return false;
  }
  return fallback(key, *value, "a boolean", defaultValue);
}

void RemoteSettings::set(const std::string& key, nlohmann::json value) {
  values_[key] = std::move(value);
  // A new value may be wrong in a new way, so its first bad read warns again.
  warned_.erase(key);
}

void RemoteSettings::clear() {
  values_.clear();
  warned_.clear();
}

bool RemoteSettings::loadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return false;
  // With exceptions off, a syntax error comes back as a discarded value, tested below before
  // anything is stored.
  const nlohmann::json content = nlohmann::json::parse(in, nullptr, false);
  if (content.is_discarded() || !content.is_object()) {
    Log::error("Remote settings: " + file.string() + " is not a JSON object; it is ignored");
    return false;
  }
  for (const auto& [key, value] : content.items()) set(key, value);
  Log::info("Remote settings: " + std::to_string(content.size()) + " values from " + file.string());
  return true;
}

}  // namespace engine
