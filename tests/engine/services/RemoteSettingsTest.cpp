/*
 * Checks how stored JSON settings are read as int, float, string or bool, and when the caller's
 * default is returned instead. A missing key gives the default silently; a value that doesn't fit
 * the requested type gives it with a warning. Values come from set() or from a JSON file, whose
 * keys are merged into those already held.
 */
#include "engine/services/RemoteSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(RemoteSettings, MissingKeysReadAsTheirDefaults) {
  RemoteSettings settings;
  LogCapture capture;
  EXPECT_EQ(settings.getInt("ads_inter_cooldownRV", 30), 30);
  EXPECT_EQ(settings.getFloat("ads_InterOpen_delay", 2.5f), 2.5f);
  EXPECT_EQ(settings.getString("whitelist_priority_level", "P2"), "P2");
  EXPECT_TRUE(settings.getBool("flag", true));
  EXPECT_TRUE(capture.entries().empty());
}

// One table row: a stored value and what the four getters must return for it.
struct Read {
  nlohmann::json value;
  int asInt;
  float asFloat;
  std::string asString;
  bool asBool;
};

// An int needs a whole number within range: 2.0 and "45" qualify, while 2.5, "1.25" and 5000000000
// fall back to 7 although they read as floats. Text must be a number from end to end, so " 45" and
// "45s" fall back, and 1e300 is too large even for a float. Null, arrays and objects give the
// default for every type.
TEST(RemoteSettings, ValuesReadAsEachTypeOrFallBackWithOneWarning) {
  // Defaults: 7, 0.5, "dflt", true.
  const std::vector<Read> reads = {
      {12, 12, 12.0f, "12", true},
      {0, 0, 0.0f, "0", false},
      {1, 1, 1.0f, "1", true},
      {2.0, 2, 2.0f, "2.0", true},
      {2.5, 7, 2.5f, "2.5", true},
      {"45", 45, 45.0f, "45", true},
      {"1.25", 7, 1.25f, "1.25", true},
      {" 45", 7, 0.5f, " 45", true},
      {"45s", 7, 0.5f, "45s", true},
      {"", 7, 0.5f, "", true},
      {"false", 7, 0.5f, "false", false},
      {true, 7, 0.5f, "true", true},
      {false, 7, 0.5f, "false", false},
      {5000000000LL, 7, 5e9f, "5000000000", true},
      {"nan", 7, 0.5f, "nan", true},
      {1e300, 7, 0.5f, "1e+300", true},
      {nullptr, 7, 0.5f, "dflt", true},
      {nlohmann::json::array({1}), 7, 0.5f, "dflt", true},
      {nlohmann::json::object(), 7, 0.5f, "dflt", true},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.value.dump());
    RemoteSettings settings;
    settings.set("k", r.value);
    EXPECT_EQ(settings.getInt("k", 7), r.asInt);
    EXPECT_EQ(settings.getFloat("k", 0.5f), r.asFloat);
    EXPECT_EQ(settings.getString("k", "dflt"), r.asString);
    EXPECT_EQ(settings.getBool("k", true), r.asBool);
  }

  RemoteSettings settings;
  settings.set("ads_inter_minLevel", "three");
  LogCapture capture;
  EXPECT_EQ(settings.getInt("ads_inter_minLevel", 0), 0);
  // The warning comes once per stored value: a second read stays quiet, and setting "four" allows
  // one more, taking the count from 1 to 2.
  EXPECT_EQ(settings.getInt("ads_inter_minLevel", 0), 0);
  EXPECT_EQ(capture.count(LogLevel::warning, "ads_inter_minLevel"), 1);
  settings.set("ads_inter_minLevel", "four");
  EXPECT_EQ(settings.getInt("ads_inter_minLevel", 0), 0);
  EXPECT_EQ(capture.count(LogLevel::warning, "ads_inter_minLevel"), 2);
}

TEST(RemoteSettings, FileValuesAreAddedAndAMalformedFileChangesNothing) {
  const auto file = std::filesystem::temp_directory_path() / "wildshift_remote_settings.json";
  RemoteSettings settings;
  settings.set("ads_inter_minLevel", 2);
  EXPECT_FALSE(settings.loadFile(file.string() + ".missing"));

  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before loadFile() opens it.
  std::ofstream(file) << R"({"ads_inter_cooldownRV": 45, "ads_InterOpen_AppResume": "0"})";
  EXPECT_TRUE(settings.loadFile(file));
  EXPECT_EQ(settings.getInt("ads_inter_cooldownRV", 30), 45);
  EXPECT_EQ(settings.getInt("ads_InterOpen_AppResume", 1), 0);
  // This key is not in the file and keeps its value, so loading adds to the settings instead of
  // replacing them.
  EXPECT_EQ(settings.getInt("ads_inter_minLevel", 0), 2);

  // The first text is cut off and doesn't parse; the second is valid JSON but not an object. Both
  // are refused with one error, and the 45 loaded earlier stays.
  for (const char* bad : {R"({"ads_inter_cooldownRV": )", R"([1, 2])"}) {
    std::ofstream(file) << bad;
    LogCapture capture;
    EXPECT_FALSE(settings.loadFile(file));
    EXPECT_EQ(capture.count(LogLevel::error, "Remote settings"), 1);
    EXPECT_EQ(settings.getInt("ads_inter_cooldownRV", 30), 45);
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
