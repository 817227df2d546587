// The phone's local date and time as the platform reports it, and the calendar sums on it: to
// seconds since 1970-01-01 00:00 UTC and back, and the ISO-8601 text a command line gives.
//
//   const LocalDateTime now = app.now();
//   const std::int64_t utc = utcSeconds(now);                  // the same instant anywhere
//   const LocalDateTime later = fromUtcSeconds(utc + 60, now.utcOffsetSeconds);
//
// The calendar is the proleptic Gregorian one from year 1 to 9999. A time that only differs in its
// offset is the same instant: compare utcSeconds, never the fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
  int year = 1;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int utcOffsetSeconds = 0;  // local time minus UTC
};

// Seconds from 1970-01-01 00:00 UTC to the instant (negative before it).
std::int64_t utcSeconds(const LocalDateTime& time);
// The instant as the local time of a place offset from UTC by offsetSeconds.
LocalDateTime fromUtcSeconds(std::int64_t seconds, int offsetSeconds);

// Reads "YYYY-MM-DDTHH:MM[:SS]" (a space may stand for the T), optionally followed by "Z" or an
// offset "+HH:MM" / "-HH:MM". Without an offset the time is this machine's local time and takes
// the offset its time zone has then. Fields out of range (month 13, 24:00, 30 February), other
// text or a year outside 1 to 9999 give nothing and, in why, the reason.
std::optional<LocalDateTime> parseIso8601(std::string_view text, std::string* why = nullptr);
// "YYYY-MM-DDTHH:MM:SS+HH:MM".
std::string toIso8601(const LocalDateTime& time);

}  // namespace engine
