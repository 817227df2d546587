/*
 * Turns an instant into ticks, and into stored text and back. The top two bits hold the kind and
 * the others the ticks; writing and reading split them with the same mask.
 */
#include "game/progression/FeedDate.h"

#include <charconv>

namespace FeedDate {
namespace {

// 0001-01-01 00:00 to 1970-01-01 00:00.
constexpr std::int64_t kSecondsBeforeUnixTime = 62'135'596'800;
// The last tick of 9999-12-31.
constexpr std::uint64_t kMaxTicks = 3'155'378'975'999'999'999;
constexpr std::uint64_t kKindMask = std::uint64_t{3} << 62;
constexpr std::uint64_t kLocalKind = std::uint64_t{2} << 62;

}  // namespace

std::int64_t Ticks(const engine::LocalDateTime& time) {
  return (engine::utcSeconds(time) + kSecondsBeforeUnixTime) * kTicksPerSecond;
}

std::optional<std::int64_t> Ticks(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // The parser stops at the first foreign character, so "12x" leaves at short of end.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  const auto bits = static_cast<std::uint64_t>(value);
  const std::uint64_t ticks = bits & ~kKindMask;
  if ((bits & kKindMask) == kKindMask || ticks > kMaxTicks) return std::nullopt;
  return static_cast<std::int64_t>(ticks);
}

std::string Text(const engine::LocalDateTime& time) {
  const auto ticks = static_cast<std::uint64_t>(Ticks(time));
  // The top bit makes the signed number negative, so the text begins with a minus.
  return std::to_string(static_cast<std::int64_t>((ticks & ~kKindMask) | kLocalKind));
}

}  // namespace FeedDate
