// Record arrays in the stored settings: the JSON text of an object whose single member "Items"
// holds the array. A record type declares its JSON form with JSON_RECORD below, which writes the
// members in declaration order.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"

namespace json_record {

// A stored number must fit the field it is read into: 1e20 or 3000000000 is no int, and a cast of
// it would be undefined. Such a number makes the record text unreadable, as a wrong type does.
template <typename T>
void CheckFits(const nlohmann::ordered_json& value) {
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    if (!value.is_number()) return;  // the conversion reports the wrong type
    const bool fits =
        value.is_number_unsigned()
            ? value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<T>::max()}
        : value.is_number_integer()
            ? value.get<std::int64_t>() >= std::int64_t{std::numeric_limits<T>::min()} &&
                  value.get<std::int64_t>() <= std::int64_t{std::numeric_limits<T>::max()}
            : std::isfinite(value.get<double>()) &&
                  value.get<double>() >= double(std::numeric_limits<T>::min()) &&
                  value.get<double>() <= double(std::numeric_limits<T>::max());
    if (!fits) throw std::out_of_range("the number " + value.dump() + " does not fit the field");
  } else if constexpr (std::is_floating_point_v<T>) {
    if (value.is_number_float() && std::isfinite(value.get<double>()) &&
        std::abs(value.get<double>()) > double(std::numeric_limits<T>::max()))
      throw std::out_of_range("the number " + value.dump() + " does not fit the field");
  } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
    if (value.is_array())
      for (const auto& element : value) CheckFits<typename T::value_type>(element);
  }
}

template <typename T>
void Read(const nlohmann::ordered_json& record, const char* key, T& field, const T& fallback) {
  if (!record.is_object()) throw std::invalid_argument("a record is " + record.dump());
  const auto member = record.find(key);
  if (member == record.end()) {
    field = fallback;
    return;
  }
  CheckFits<T>(*member);
  member->get_to(field);
}

}  // namespace json_record

#define JSON_RECORD_FROM(v1) \
  json_record::Read(nlohmann_json_j, #v1, nlohmann_json_t.v1, nlohmann_json_default_obj.v1);

// Declares the JSON form of a stored record (at namespace scope, next to the record): one member
// per field, named as the field, in the order given. A field missing from the text keeps its
// default, so records stored before a field was added still read.
#define JSON_RECORD(Type, ...)                                                                  \
  inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                    \
  }                                                                                             \
  inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
    const Type nlohmann_json_default_obj{};                                                     \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(JSON_RECORD_FROM, __VA_ARGS__))                    \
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
    } catch (const std::exception& error) {  // a wrong type, a number that does not fit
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
