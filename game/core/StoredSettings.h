// The encodings the game builds on the stored settings: booleans as the ints 1 and 0, and int
// arrays as the Base64 text of a typed little-endian block (type code, then 4 bytes per element).
#pragma once

#include <span>
#include <string_view>
#include <vector>

class StoredSettings {
 public:
  // Each set reports whether the store took the value; callers may ignore it.
  static bool SetBool(std::string_view key, bool value);
  // True exactly when the stored int is 1; a missing key reads as the default.
  static bool GetBool(std::string_view key, bool defaultValue = false);

  static bool SetIntArray(std::string_view key, std::span<const int> values);
  // The stored array whatever its length; empty when the key is missing or its text is damaged
  // (logged).
  static std::vector<int> GetIntArray(std::string_view key);
  // As above, but a missing key reads as defaultSize elements of defaultValue.
  static std::vector<int> GetIntArray(std::string_view key, int defaultValue, int defaultSize);

  // As above, with every element brought into [low, high]. Stored values come from outside: an
  // element out of range is logged (once per key in a run) and read as the nearest bound.
  static std::vector<int> GetIntArrayInRange(std::string_view key, int defaultValue,
                                             int defaultSize, int low, int high);

  // The stored text form of an int array, and its reading for the given key.
  static std::string EncodeIntArray(std::span<const int> values);
  static std::vector<int> DecodeIntArray(std::string_view key, std::string_view text);
};
