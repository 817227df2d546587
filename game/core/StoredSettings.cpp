/*
 * Translates booleans and int arrays to and from the ints and strings that engine::Prefs holds.
 * Array writes go through EncodeIntArray; reads check that the key exists, then go through
 * DecodeIntArray, and GetIntArrayInRange clamps the result. Damaged text gives an empty array, not
 * the default one, so callers must not count on defaultSize elements.
 */
#include "game/core/StoredSettings.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Base64.h"

namespace {

// The block's first byte names the element type; the game only keeps 32-bit integers.
constexpr std::uint8_t int32TypeCode = 1;
constexpr std::size_t elementSize = 4;

}  // namespace

bool StoredSettings::SetBool(std::string_view key, bool value) {
  return engine::Prefs::setInt(key, value ? 1 : 0);
}

bool StoredSettings::GetBool(std::string_view key, bool defaultValue) {
  return engine::Prefs::getInt(key, defaultValue ? 1 : 0) == 1;
}

bool StoredSettings::SetIntArray(std::string_view key, std::span<const int> values) {
  return engine::Prefs::setString(key, EncodeIntArray(values));
}

std::vector<int> StoredSettings::GetIntArray(std::string_view key) {
  return GetIntArray(key, 0, 0);
}

std::vector<int> StoredSettings::GetIntArray(std::string_view key, int defaultValue,
                                             int defaultSize) {
  if (!engine::Prefs::hasKey(key)) {
    // A negative size counts as 0, since the cast to size_t would turn it into a huge length.
    return std::vector<int>(static_cast<std::size_t>(std::max(defaultSize, 0)), defaultValue);
  }
  return DecodeIntArray(key, engine::Prefs::getString(key));
}

std::vector<int> StoredSettings::GetIntArrayInRange(std::string_view key, int defaultValue,
                                                    int defaultSize, int low, int high) {
  static std::set<std::string, std::less<>> logged;
  std::vector<int> values = GetIntArray(key, defaultValue, defaultSize);
  for (int& value : values) {
    if (value >= low && value <= high) continue;
    const int nearest = std::clamp(value, low, high);
    // The set remembers keys, not values: with a range of 0 to 10, the elements -3 and 12 become 0
    // and 10, but only -3 is logged.
    if (logged.emplace(key).second)
      engine::Log::error("Stored \"" + std::string(key) + "\" holds " + std::to_string(value) +
                         ", outside " + std::to_string(low) + " to " + std::to_string(high) +
                         "; read as " + std::to_string(nearest));
    value = nearest;
  }
  return values;
}

std::string StoredSettings::EncodeIntArray(std::span<const int> values) {
  std::vector<std::uint8_t> block;
  block.reserve(1 + elementSize * values.size());
  block.push_back(int32TypeCode);
  for (const int value : values) {
    // Shifting unsigned bits puts the low byte first on every machine: 258 is written as 2, 1, 0,
    // 0.
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t b = 0; b < elementSize; ++b) {
      block.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
    }
  }
  return Base64::Encode(block);
}

std::vector<int> StoredSettings::DecodeIntArray(std::string_view key, std::string_view text) {
  const std::optional<std::vector<std::uint8_t>> block = Base64::Decode(text);
  // The empty test must come before size() - 1, which would wrap around for an unsigned 0. A block
  // of 9 bytes passes as two elements, 8 bytes fail, and the type code alone is a valid empty
  // array.
  if (!block || block->empty() || (block->size() - 1) % elementSize != 0) {
    engine::Log::error("Corrupt preference file for " + std::string(key));
    return {};
  }
  if ((*block)[0] != int32TypeCode) {
    engine::Log::error(std::string(key) + " is not a " + "Int32" + " array");
    return {};
  }
  std::vector<int> values((block->size() - 1) / elementSize);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint32_t bits = 0;
    for (std::size_t b = 0; b < elementSize; ++b) {
      bits |= std::uint32_t{(*block)[1 + elementSize * i + b]} << (8 * b);
    }
    // The signed cast brings negative numbers back: four bytes of 255 read as -1.
    values[i] = static_cast<std::int32_t>(bits);
  }
  return values;
}
