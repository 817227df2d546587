// The standard Base64 text form (with "=" padding) of a byte block, as the stored int arrays use.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Base64 {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes);
  // Nothing when the text is not padded standard Base64.
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};
