/*
 * Checks how booleans and integer arrays are kept in the preference store, down to the exact
 * stored text. The fixture points the static Prefs at a store of its own for each case. Most cases
 * leave that store unopened, so values live in memory; those about files open it on a temporary
 * folder. Reads are tested for missing keys, damaged text, out-of-range values and a store that
 * cannot write, along with what each one logs.
 */
#include "game/core/StoredSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoredKeys.h"
#include "tests/support/TempFolder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using engine::PrefsStore;

namespace {

// Prefs keeps a pointer to store_, so TearDown detaches it before the fixture and its store are
// destroyed.
class StoredSettingsTest : public testing::Test {
 protected:
  void SetUp() override { Prefs::use(&store_); }
  void TearDown() override { Prefs::use(nullptr); }

  PrefsStore store_;
};

// Leaves out warnings and lower levels, so a case can demand an exact list of errors while the
// store also logs something milder.
std::vector<std::string> errors(const LogCapture& log) {
  std::vector<std::string> lines;
  for (const engine::LogEntry& entry : log.entries()) {
    if (entry.level == LogLevel::error) lines.push_back(entry.message);
  }
  return lines;
}

}  // namespace

// The folder is new, so each read falls back to the default passed with it. Vibration is the one
// flag here that starts on. The last check shows that a missing key is normal and logs nothing.
TEST_F(StoredSettingsTest, FreshInstallReadsTheTableDefaults) {
  TempFolder folder;
  ASSERT_TRUE(store_.open(folder.path()));
  LogCapture log;
  EXPECT_EQ(Prefs::getInt(StoredKeys::LevelManager, 0), 0);
  EXPECT_EQ(Prefs::getInt(StoredKeys::LevelCounter, 1), 1);
  EXPECT_EQ(Prefs::getInt(StoredKeys::AttemptNum, 1), 1);
  EXPECT_EQ(Prefs::getString(StoredKeys::SequenceNumber, "1"), "1");
  EXPECT_FALSE(StoredSettings::GetBool(StoredKeys::IsBonusLevel));
  EXPECT_FALSE(StoredSettings::GetBool(StoredKeys::IsBonusComplete));
  EXPECT_EQ(Prefs::getInt(StoredKeys::Gold, 0), 0);
  EXPECT_FALSE(StoredSettings::GetBool(StoredKeys::IsMute));
  EXPECT_TRUE(StoredSettings::GetBool(StoredKeys::IsVibration, true));
  EXPECT_EQ(StoredSettings::GetIntArray(StoredKeys::AnimalSkinLevel, 0, 8), std::vector<int>(8, 0));
  EXPECT_EQ(Prefs::getString(StoredKeys::SkinData), "");
  EXPECT_FALSE(Prefs::hasKey(StoredKeys::AcceptTOS));
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(StoredSettingsTest, BoolsAreTheIntsOneAndZero) {
  EXPECT_TRUE(StoredSettings::SetBool("On", true));
  EXPECT_TRUE(StoredSettings::SetBool("Off", false));
  EXPECT_EQ(Prefs::getInt("On", -1), 1);
  EXPECT_EQ(Prefs::getInt("Off", -1), 0);
  EXPECT_TRUE(StoredSettings::GetBool("On"));
  EXPECT_FALSE(StoredSettings::GetBool("Off", true));
}

// Each value is read with both defaults, which shows that the default has no say once the key
// exists: a stored 2 reads false even when the default is true.
TEST_F(StoredSettingsTest, OnlyAStoredOneReadsTrue) {
  const struct {
    int stored;
    bool read;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {INT_MAX, false}};
  for (const auto& c : cases) {
    Prefs::setInt("Flag", c.stored);
    EXPECT_EQ(StoredSettings::GetBool("Flag", true), c.read) << c.stored;
    EXPECT_EQ(StoredSettings::GetBool("Flag", false), c.read) << c.stored;
  }
}

TEST_F(StoredSettingsTest, MissingBoolReadsTheDefault) {
  EXPECT_FALSE(StoredSettings::GetBool("Missing"));
  EXPECT_TRUE(StoredSettings::GetBool("Missing", true));
  EXPECT_FALSE(StoredSettings::GetBool("Missing", false));
}

// The block is one type byte, 1 for ints, followed by four bytes per value with the lowest first.
// {0, 1} becomes 01, 00 00 00 00, 01 00 00 00: nine bytes, so twelve characters and no padding. An
// empty array is the type byte alone, "AQ==". Existing saves depend on this layout.
TEST_F(StoredSettingsTest, IntArrayIsTheBase64OfATypedLittleEndianBlock) {
  const struct {
    std::vector<int> values;
    std::string text;
  } cases[] = {
      {{0, 1}, "AQAAAAABAAAA"},
      {{}, "AQ=="},
      {{-1, 0x01020304}, "Af////8EAwIB"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "AQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAEAAAA="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredSettings::EncodeIntArray(c.values), c.text);
    EXPECT_TRUE(StoredSettings::SetIntArray("Levels", c.values));
    EXPECT_EQ(Prefs::getString("Levels"), c.text);
    EXPECT_EQ(StoredSettings::GetIntArray("Levels"), c.values);
  }
}

// The size argument serves missing keys and neither pads nor cuts stored data: ten stored values
// come back as ten and two as two, though 8 is asked for.
TEST_F(StoredSettingsTest, StoredLengthWinsOverTheDefaultSize) {
  const std::vector<int> levels{0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  StoredSettings::SetIntArray(StoredKeys::Enemy1AnimalSkinLevel, levels);
  EXPECT_EQ(StoredSettings::GetIntArray(StoredKeys::Enemy1AnimalSkinLevel, 0, 8), levels);
  StoredSettings::SetIntArray(StoredKeys::Enemy2AnimalSkinLevel, std::vector<int>{4, 5});
  EXPECT_EQ(StoredSettings::GetIntArray(StoredKeys::Enemy2AnimalSkinLevel, 0, 8),
            (std::vector<int>{4, 5}));
}

TEST_F(StoredSettingsTest, MissingArrayReadsTheDefaultFill) {
  EXPECT_EQ(StoredSettings::GetIntArray("Missing", 3, 4), (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(StoredSettings::GetIntArray("Missing", 3, 0), std::vector<int>{});
  EXPECT_EQ(StoredSettings::GetIntArray("Missing"), std::vector<int>{});
}

TEST_F(StoredSettingsTest, ExtremeValuesRoundTripThroughTheFile) {
  TempFolder folder;
  ASSERT_TRUE(store_.open(folder.path()));
  const std::vector<int> values{INT_MIN, -2, 0, 255, 256, 65536, INT_MAX};
  EXPECT_TRUE(StoredSettings::SetIntArray("Levels", values));
  // Closing and opening the same folder makes the values come from the file and not from memory.
  store_.close();
  ASSERT_TRUE(store_.open(folder.path()));
  EXPECT_EQ(StoredSettings::GetIntArray("Levels", 0, 8), values);
}

// Damaged data reads as an empty array and not as the default fill of eight sevens, so callers
// must cope with a length of 0.
TEST_F(StoredSettingsTest, DamagedArrayTextLogsOneErrorAndReadsEmpty) {
  const struct {
    const char* what;
    std::string text;
    std::string error;
  } cases[] = {
      {"block of 6 bytes", "AQAAAAAA", "Corrupt preference file for Levels"},
      {"empty block", "", "Corrupt preference file for Levels"},
      {"not Base64", "not base64!", "Corrupt preference file for Levels"},
      {"missing padding", "AQ", "Corrupt preference file for Levels"},
      {"text type code", "AwAAAAA=", "Levels is not a Int32 array"},
      {"float type code", "AAAAAAA=", "Levels is not a Int32 array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::setString("Levels", c.text);
    LogCapture log;
    EXPECT_EQ(StoredSettings::GetIntArray("Levels", 7, 8), std::vector<int>{});
    EXPECT_EQ(errors(log), std::vector<std::string>{c.error});
  }
}

// Two messages come from one read: a warning about the stored type and an error about the damaged
// array. They are checked separately because errors() drops the warning.
TEST_F(StoredSettingsTest, ArrayKeyHoldingAnIntReadsAsDamaged) {
  Prefs::setInt("Levels", 3);
  LogCapture log;
  EXPECT_EQ(StoredSettings::GetIntArray("Levels", 0, 8), std::vector<int>{});
  EXPECT_EQ(errors(log), std::vector<std::string>{"Corrupt preference file for Levels"});
  EXPECT_EQ(log.count(LogLevel::warning, "\"Levels\" is stored as int"), 1);
}

TEST_F(StoredSettingsTest, RefusedSetsReportFalse) {
  TempFolder folder;
  // The store is opened on a plain file where a folder is expected, so nothing can be written. The
  // sets return false, yet the new values can still be read for the rest of the session.
  const auto notAFolder = folder.path() / "file";
  std::ofstream(notAFolder) << "x";
  store_.open(notAFolder);
  EXPECT_FALSE(StoredSettings::SetBool("On", true));
  EXPECT_FALSE(StoredSettings::SetIntArray("Levels", std::vector<int>{1}));
  EXPECT_TRUE(StoredSettings::GetBool("On"));
  EXPECT_EQ(StoredSettings::GetIntArray("Levels"), std::vector<int>{1});
}

// -10 and INT_MIN become 0, while 1000 and INT_MAX become 2. Four elements are out of range and
// the array is read twice, yet one error appears, naming the first bad element.
TEST_F(StoredSettingsTest, ArrayElementsOutOfRangeReadAsTheNearestBoundLoggedOncePerKey) {
  StoredSettings::SetIntArray("Levels", std::vector<int>{-10, 1, 1000, INT_MIN, INT_MAX});
  LogCapture log;
  for (int run = 0; run < 2; ++run)
    EXPECT_EQ(StoredSettings::GetIntArrayInRange("Levels", 0, 8, 0, 2),
              (std::vector<int>{0, 1, 2, 0, 2}));
  EXPECT_EQ(errors(log),
            std::vector<std::string>{"Stored \"Levels\" holds -10, outside 0 to 2; read as 0"});
  EXPECT_EQ(StoredSettings::GetIntArrayInRange("Missing", 1, 3, 0, 2), (std::vector<int>{1, 1, 1}));
}
