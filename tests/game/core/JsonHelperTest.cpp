/*
 * Pins down the text form of record lists and how that text is read back. A small record type is
 * written through JsonHelper::ToJson, compared with exact strings, and passed back through
 * FromJson. The remaining cases feed hand-written text to FromJson: absent members fall back to
 * defaults, while text of the wrong shape or with numbers too large gives an empty list and one
 * logged error.
 */
#include "game/core/JsonHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Members deliberately out of alphabetical order: the text must follow declaration order.
struct Record {
  std::string name;
  int currentSkin = 0;
  std::vector<int> unlockSkin;
  float upgradeSkinIndex = 0.0f;
  // Lets whole vectors of records be compared with EXPECT_EQ. The floats used here, such as 1.5
  // and 0.25, are exact in binary, so exact comparison holds after a round trip.
  bool operator==(const Record&) const = default;
};
JSON_RECORD(Record, name, currentSkin, unlockSkin, upgradeSkinIndex)

const std::vector<Record> records{{"Leopard", 2, {0, 2}, 1.5f}, {"Shark", 0, {}, 0.0f}};

}  // namespace

TEST(JsonHelper, PrettyTextWrapsTheArrayInItems) {
  EXPECT_EQ(JsonHelper::ToJson(records, true),
            "{\n"
            "    \"Items\": [\n"
            "        {\n"
            "            \"name\": \"Leopard\",\n"
            "            \"currentSkin\": 2,\n"
            "            \"unlockSkin\": [\n"
            "                0,\n"
            "                2\n"
            "            ],\n"
            "            \"upgradeSkinIndex\": 1.5\n"
            "        },\n"
            "        {\n"
            "            \"name\": \"Shark\",\n"
            "            \"currentSkin\": 0,\n"
            "            \"unlockSkin\": [],\n"
            "            \"upgradeSkinIndex\": 0.0\n"
            "        }\n"
            "    ]\n"
            "}");
}

TEST(JsonHelper, CompactAndEmptyForms) {
  EXPECT_EQ(
      JsonHelper::ToJson(std::vector<Record>{{"Duck", 1, {3}, 0.25f}}, false),
      R"({"Items":[{"name":"Duck","currentSkin":1,"unlockSkin":[3],"upgradeSkinIndex":0.25}]})");
  EXPECT_EQ(JsonHelper::ToJson(std::vector<Record>{}, true), "{\n    \"Items\": []\n}");
}

TEST(JsonHelper, ReadsBackWhatItWrites) {
  EXPECT_EQ(JsonHelper::FromJson<Record>(JsonHelper::ToJson(records, true)), records);
  EXPECT_EQ(JsonHelper::FromJson<Record>(JsonHelper::ToJson(records, false)), records);
  EXPECT_EQ(JsonHelper::FromJson<Record>(JsonHelper::ToJson(std::vector<Record>{}, true)),
            std::vector<Record>{});
}

// The first record lacks two members and the second has none of the known ones. Both are still
// kept, the unknown "extra" is ignored, and the gaps take the values given in the struct.
TEST(JsonHelper, MissingMembersKeepTheirDefaults) {
  const std::vector<Record> read = JsonHelper::FromJson<Record>(
      R"({"Items": [{"name": "Leopard", "unlockSkin": [1]}, {"extra": true}]})");
  EXPECT_EQ(read, (std::vector<Record>{{"Leopard", 0, {1}, 0.0f}, {}}));
}

TEST(JsonHelper, EmptyTextIsNoRecords) {
  LogCapture log;
  EXPECT_TRUE(JsonHelper::FromJson<Record>("").empty());
  EXPECT_TRUE(log.entries().empty());
}

// Member names are case-sensitive, so "items" does not count as "Items". One bad element is enough
// to lose the whole list, as with the name that is a number. Each text gets a fresh log so that
// its single error is counted alone.
TEST(JsonHelper, TextOfAnotherShapeLogsAndReadsAsNoRecords) {
  for (const char* text :
       {"not json", "{\"Items\": [", "[]", "{}", "{\"Items\": 3}", "{\"items\": []}",
        "{\"Items\": [{\"name\": 1, \"currentSkin\": 0, \"unlockSkin\": [], "
        "\"upgradeSkinIndex\": 0}]}",
        "{\"Items\": [3]}"}) {
    LogCapture log;
    EXPECT_TRUE(JsonHelper::FromJson<Record>(text).empty()) << text;
    EXPECT_EQ(log.count(LogLevel::error, "JsonHelper: cannot read the stored records"), 1) << text;
  }
}

TEST(JsonHelper, ANumberThatDoesNotFitItsFieldMakesTheTextUnreadable) {
  // 3000000000 is above INT_MAX and -2147483649 is one below INT_MIN. A plain number goes into
  // currentSkin; the bracketed entry goes into unlockSkin instead, with currentSkin set to 0, to
  // check the elements of an array too.
  for (const char* number : {"1e20", "3000000000", "-2147483649", "-1e300", "[1, 1e20]"}) {
    const bool inArray = number[0] == '[';
    const std::string text = std::string("{\"Items\": [{\"name\": \"Leopard\", \"currentSkin\": ") +
                             (inArray ? "0" : number) +
                             ", \"unlockSkin\": " + (inArray ? number : "[]") + "}]}";
    LogCapture log;
    EXPECT_TRUE(JsonHelper::FromJson<Record>(text).empty()) << text;
    EXPECT_EQ(log.count(LogLevel::error, "does not fit the field"), 1) << text;
  }
  // INT_MAX and INT_MIN themselves are accepted, 2.0 reads as the int 2, and 1e30 is within the
  // range of a float.
  const auto read = JsonHelper::FromJson<Record>(
      "{\"Items\": [{\"name\": \"Leopard\", \"currentSkin\": 2147483647, \"unlockSkin\": "
      "[-2147483648, "
      "2.0], \"upgradeSkinIndex\": 1e30}]}");
  ASSERT_EQ(read.size(), 1u) << "the edges of the range still fit";
  EXPECT_EQ(read[0].currentSkin, INT_MAX);
  EXPECT_EQ(read[0].unlockSkin, (std::vector<int>{INT_MIN, 2}));
}
