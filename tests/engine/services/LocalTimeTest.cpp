// The calendar sums of the local date and time, and the ISO-8601 text of the command line.
#include "engine/services/LocalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(LocalTime, SecondsSinceUnixTimeAndBackAcrossLeapDaysAndYears) {
  struct Case {
    LocalDateTime time;
    std::int64_t seconds;
  };
  for (const Case& c : std::vector<Case>{
           {{1970, 1, 1, 0, 0, 0, 0}, 0},
           {{1969, 12, 31, 23, 59, 59, 0}, -1},
           {{2000, 2, 29, 12, 0, 0, 0}, 951825600},
           {{2024, 3, 1, 0, 30, 0, 3600}, 1709249400},
           {{1, 1, 1, 0, 0, 0, 0}, -62135596800},
           {{9999, 12, 31, 23, 59, 59, -18000}, 253402300799 + 18000},
       }) {
    SCOPED_TRACE(toIso8601(c.time));
    EXPECT_EQ(utcSeconds(c.time), c.seconds);
    const LocalDateTime back = fromUtcSeconds(c.seconds, c.time.utcOffsetSeconds);
    EXPECT_EQ(toIso8601(back), toIso8601(c.time));
  }
  // A minute past midnight UTC is still the day before in New York.
  EXPECT_EQ(toIso8601(fromUtcSeconds(utcSeconds({2026, 1, 1, 0, 1, 0, 0}), -5 * 3600)),
            "2025-12-31T19:01:00-05:00");
}

TEST(LocalTime, ReadsIsoTimesAndRefusesWhatIsNone) {
  struct Case {
    const char* text;
    const char* read;  // as written back, "" when refused
  };
  for (const Case& c : std::vector<Case>{
           {"2026-12-24T10:00:00Z", "2026-12-24T10:00:00+00:00"},
           {"2026-12-24T10:00Z", "2026-12-24T10:00:00+00:00"},
           {"2026-12-24 10:00:30+05:30", "2026-12-24T10:00:30+05:30"},
           {"2024-02-29T23:59:59-08:00", "2024-02-29T23:59:59-08:00"},
           {"2025-02-29T10:00Z", ""},
           {"2026-13-01T10:00Z", ""},
           {"2026-12-24T24:00Z", ""},
           {"2026-12-24", ""},
           {"2026-12-24T10:00:00+25:00", ""},
           {"2026-12-24T10:00:00Zulu", ""},
           {"tomorrow", ""},
           {"", ""},
       }) {
    SCOPED_TRACE(c.text);
    std::string why;
    const auto time = parseIso8601(c.text, &why);
    EXPECT_EQ(time ? toIso8601(*time) : "", c.read);
    EXPECT_EQ(why.empty(), time.has_value());
  }
}

TEST(LocalTime, ATimeWithoutOffsetTakesTheMachinesZone) {
  const char* before = std::getenv("TZ");
  const std::string saved = before ? before : "";
  // A zone rule of its own, so no time zone database is needed.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  const auto winter = parseIso8601("2026-01-15T12:00");
  const auto summer = parseIso8601("2026-07-15T12:00");
  if (before) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  ASSERT_TRUE(winter && summer);
  EXPECT_EQ(winter->utcOffsetSeconds, 3600);
  EXPECT_EQ(summer->utcOffsetSeconds, 7200);
}

}  // namespace
}  // namespace engine
