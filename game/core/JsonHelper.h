// Record arrays in the stored settings: the JSON text of an object whose single member "Items"
// holds the array. A record type declares its JSON form with JSON_RECORD below, which writes the
// members in declaration order.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

// Declares the JSON form of a stored record (at namespace scope, next to the record): one member
// per field, named as the field, in the order given. A field missing from the text keeps its
// default, so records stored before a field was added still read.
#define JSON_RECORD(Type, ...)                                                                  \
  inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                    \
  }                                                                                             \
  inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
    const Type nlohmann_json_default_obj{};                                                     \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))     \
  }

class JsonHelper {
 public:
  // Pretty-printed text has one member per line, indented by four spaces.
  template <typename T>
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint) {
    nlohmann::ordered_json wrapper;
    wrapper["Items"] = array;
    return wrapper.dump(prettyPrint ? 4 : -1, ' ', false,
                        nlohmann::ordered_json::error_handler_t::replace);
  }

  // The records of the "Items" array. Empty text (a key never written) reads as no records; text
  // of another shape is logged and reads as no records.
  template <typename T>
  static std::vector<T> FromJson(std::string_view json) {
    if (json.empty()) return {};
    const auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    if (parsed.is_discarded()) return rejected<T>("it is not JSON");
    if (!parsed.is_object()) return rejected<T>("it is not a JSON object");
    const auto items = parsed.find("Items");
    if (items == parsed.end() || !items->is_array()) {
      return rejected<T>("it has no \"Items\" array");
    }
    try {
      return items->template get<std::vector<T>>();
    } catch (const nlohmann::ordered_json::exception& error) {
      return rejected<T>(error.what());
    }
  }

 private:
  template <typename T>
  static std::vector<T> rejected(std::string_view reason) {
    engine::Log::error("JsonHelper: cannot read the stored records (" + std::string(reason) + ")");
    return {};
  }
};
