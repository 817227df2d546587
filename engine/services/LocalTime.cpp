/*
 * Converts between calendar fields, seconds since 1970 in UTC and ISO-8601 text, using day counts
 * as the middle step. daysFromCivil() and civilFromDays() are inverses and carry the leap-year
 * rules; the seconds functions add the time of day and the offset around them. The parser works
 * left to right with a shared position that the small readers move on success, and checks ranges
 * once the date and time are read. The C library is asked just for the offset of a text that gives
 * none.
 */
#include "engine/services/LocalTime.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to the civil date (Howard Hinnant's days_from_civil).
std::int64_t daysFromCivil(int year, int month, int day) {
  // Years are counted from March, so the leap day falls at the end and January and February belong
  // to the year before.
  const int y = year - (month <= 2 ? 1 : 0);
  // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
  // negative years.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Day of the March-based year, from 0. For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306, so
  // doe is 135080 and the result is 4 * 146097 + 135080 - 719468 = 0.
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return std::int64_t{era} * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t days, int& year, int& month, int& day) {
  // Shifts day 0 from 1970-01-01 to 0000-03-01, where an era begins.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<int>(days - era * 146097);
  // Takes out the leap days before dividing by 365. Day 0 gives doe 135080, so (135080 - 92 + 3 -
  // 0) / 365 = 369.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March as 0, so 10 and 11 are January and February, which the next line
  // moves into the following year.
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(yoe + era * 400) + (month <= 2 ? 1 : 0);
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month indexes the table, so callers must have checked that it is 1 to 12.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The offset this machine's time zone has at a local wall time.
int systemOffsetAt(const LocalDateTime& wall) {
  std::tm tm{};
  tm.tm_year = wall.year - 1900;
  tm.tm_mon = wall.month - 1;
  tm.tm_mday = wall.day;
  tm.tm_hour = wall.hour;
  tm.tm_min = wall.minute;
  tm.tm_sec = wall.second;
  // Negative lets mktime work out whether daylight saving applies at this wall time.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return 0;
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int>(local.tm_gmtoff);
}

// Reads exactly count digits at text[at], moving at past them.
bool digits(std::string_view text, size_t& at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // Moved only on success, so a failed read leaves the position where it was; value may already
  // have changed.
  at += count;
  return true;
}

// A mismatch leaves the position alone, which lets the parser try 'T' and then a space at the same
// place.
bool literal(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

std::optional<LocalDateTime> refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::int64_t utcSeconds(const LocalDateTime& time) {
  // Local time is ahead of UTC by the offset, so it is subtracted: 01:00 at +3600 is 00:00 UTC.
  return daysFromCivil(time.year, time.month, time.day) * kSecondsPerDay + time.hour * 3600 +
         time.minute * 60 + time.second - time.utcOffsetSeconds;
}

LocalDateTime fromUtcSeconds(std::int64_t seconds, int offsetSeconds) {
  const std::int64_t local = seconds + offsetSeconds;
  std::int64_t days = local / kSecondsPerDay;
  std::int64_t rest = local % kSecondsPerDay;
  // Division rounds toward zero, so times before 1970 need a step back: -1 gives day 0 and rest
  // -1, corrected to day -1 and 86399, which is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  LocalDateTime time;
  civilFromDays(days, time.year, time.month, time.day);
  time.hour = static_cast<int>(rest / 3600);
  time.minute = static_cast<int>(rest / 60 % 60);
  time.second = static_cast<int>(rest % 60);
  time.utcOffsetSeconds = offsetSeconds;
  return time;
}

std::optional<LocalDateTime> parseIso8601(std::string_view text, std::string* why) {
  static constexpr const char* kForm =
      "it is not a time of the form YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM]";
  LocalDateTime time;
  size_t at = 0;
  if (!digits(text, at, 4, time.year) || !literal(text, at, '-') ||
      !digits(text, at, 2, time.month) || !literal(text, at, '-') ||
      !digits(text, at, 2, time.day) || !(literal(text, at, 'T') || literal(text, at, ' ')) ||
      !digits(text, at, 2, time.hour) || !literal(text, at, ':') ||
      !digits(text, at, 2, time.minute))
    return refuse(why, kForm);
  // Seconds may be absent, but a colon commits the text to two more digits.
  if (literal(text, at, ':') && !digits(text, at, 2, time.second)) return refuse(why, kForm);
  // The month is tested before daysInMonth() uses it as an index; keep that order.
  if (time.year < 1 || time.month < 1 || time.month > 12 || time.day < 1 ||
      time.day > daysInMonth(time.year, time.month) || time.hour > 23 || time.minute > 59 ||
      time.second > 59)
    return refuse(why, "a field is out of range");
  if (at == text.size()) {
    time.utcOffsetSeconds = systemOffsetAt(time);
    return time;
  }
  if (literal(text, at, 'Z')) {
    if (at != text.size()) return refuse(why, kForm);
    return time;
  }
  // The end of the text was handled above, so there is a character to read here.
  const char sign = text[at];
  int hours = 0;
  int minutes = 0;
  if ((sign != '+' && sign != '-') || !digits(text, ++at, 2, hours) || !literal(text, at, ':') ||
      !digits(text, at, 2, minutes) || at != text.size())
    return refuse(why, kForm);
  if (hours > 14 || minutes > 59) return refuse(why, "the offset is out of range");
  // "-05:30" gives -(5 * 3600 + 30 * 60) = -19800.
  time.utcOffsetSeconds = (sign == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
  return time;
}

std::string toIso8601(const LocalDateTime& time) {
  // The sign is printed on its own, so hours and minutes come from the magnitude: -19800 prints as
  // -05:30.
  const int offset = time.utcOffsetSeconds < 0 ? -time.utcOffsetSeconds : time.utcOffsetSeconds;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year,
                time.month, time.day, time.hour, time.minute, time.second,
                time.utcOffsetSeconds < 0 ? '-' : '+', offset / 3600, offset / 60 % 60);
  return text;
}

}  // namespace engine
