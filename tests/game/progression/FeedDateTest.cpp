// The stored form of the feeding screen's times against known tick values, and what does not read.
#include "game/progression/FeedDate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FeedDate, TimesAreLocalMarkedUtcTicksSinceYearOne) {
  struct Case {
    engine::LocalDateTime time;
    std::int64_t ticks;  // UTC ticks since 0001-01-01
    const char* text;    // the same with the local mark
  };
  for (const Case& c : std::vector<Case>{
           {{1970, 1, 1, 0, 0, 0, 0}, 621355968000000000, "-8602016068854775808"},
           // The same instant seen an hour east of UTC.
           {{1970, 1, 1, 1, 0, 0, 3600}, 621355968000000000, "-8602016068854775808"},
           {{2000, 1, 1, 0, 0, 0, 0}, 630822816000000000, "-8592549220854775808"},
           {{1, 1, 1, 0, 0, 0, 0}, 0, "-9223372036854775808"},
           {{2026, 12, 24, 16, 30, 15, 3600}, 639337230150000000, "-8584034806704775808"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FeedDate::Ticks(c.time), c.ticks);
    EXPECT_EQ(FeedDate::Text(c.time), c.text);
    EXPECT_EQ(FeedDate::Ticks(std::string(c.text)), c.ticks) << "round trip";
  }
  // Ticks stored as UTC or unmarked read as UTC.
  EXPECT_EQ(FeedDate::Ticks("5233041986427387904"), 621355968000000000);
  EXPECT_EQ(FeedDate::Ticks("621355968000000000"), 621355968000000000);
}

TEST(FeedDate, TextThatIsNoSuchTimeDoesNotRead) {
  for (const char* text : {"", "yesterday", "12abc", " 621355968000000000", "+5", "1.5",
                           "9223372036854775808",   // past the 64-bit range
                           "-1",                    // kind 3: no kind of time
                           "3155378976000000000"})  // after 9999-12-31
    EXPECT_EQ(FeedDate::Ticks(std::string(text)), std::nullopt) << text;
}

}  // namespace
