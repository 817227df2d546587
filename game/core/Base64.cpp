/*
 * Converts between bytes and Base64 text through 24-bit groups, three bytes on one side and four
 * symbols on the other. Decode looks symbols up in a table computed from the alphabet Encode uses,
 * so the two directions cannot disagree.
 */
#include "game/core/Base64.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int invalid = -1;

// One entry for each unsigned char value, so any byte of a text is a valid index. "=" stays
// invalid.
constexpr std::array<int, 256> makeDigits() {
  std::array<int, 256> digits{};
  digits.fill(invalid);
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    digits[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  }
  return digits;
}

constexpr std::array<int, 256> digits = makeDigits();

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (count > 1) group |= std::uint32_t{bytes[i + 1]} << 8;
    if (count > 2) group |= bytes[i + 2];
    for (std::size_t c = 0; c < 4; ++c) {
      // A group of count bytes fills count + 1 symbols. The single byte 0x4D gives the group
      // 0x4D0000, the digits 19 and 16, and so "TQ==".
      text += c <= count ? alphabet[(group >> (18 - 6 * c)) & 0x3f] : '=';
    }
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
  // Empty text passes and decodes to no bytes.
  if (text.size() % 4 != 0) return std::nullopt;
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const std::size_t symbols = last ? 4 - padding : 4;
    std::uint32_t group = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      // Only the padding at the very end counts as zero bits; "=" anywhere else is looked up and
      // refused.
      const int digit = c < symbols ? digits[static_cast<unsigned char>(text[i + c])] : 0;
      if (digit == invalid) return std::nullopt;
      group = group << 6 | static_cast<std::uint32_t>(digit);
    }
    // One byte fewer than symbols: "TQ==" has two symbols and yields the one byte 0x4D.
    for (std::size_t b = 0; b + 1 < symbols; ++b) {
      bytes.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * b)));
    }
  }
  return bytes;
}
