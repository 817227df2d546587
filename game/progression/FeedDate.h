// The stored form of the feeding screen's times ("date" of "FeedAnimals", "GetPrevDate"): a signed
// 64-bit integer in decimal, the instant as 100-nanosecond ticks since 0001-01-01 00:00 UTC with
// the top bit set to mark that it was taken from a local time. Empty text means "never".
//
//   Prefs::setString(StoredKeys::GetPrevDate, FeedDate::Text(app.now()));
//   if (const auto then = FeedDate::Ticks(stored)) elapsed = FeedDate::Ticks(app.now()) - *then;
//
// Ticks of the other kinds (UTC, unmarked) read as UTC; anything else (a kind of 3, ticks past
// 9999-12-31, text that is no such integer) does not read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/LocalTime.h"

namespace FeedDate {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerHour = 3600 * kTicksPerSecond;

// UTC ticks of the instant.
std::int64_t Ticks(const engine::LocalDateTime& time);
// The UTC ticks the stored text holds; nothing for empty or unreadable text.
std::optional<std::int64_t> Ticks(std::string_view text);
std::string Text(const engine::LocalDateTime& time);

}  // namespace FeedDate
