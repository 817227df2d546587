// Whole runs on a data folder whose stored values are out of range, as a damaged or hand-edited
// file leaves them: the game repairs or clamps what it reads and plays on.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "game/core/StoredSettings.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

std::string Log(const TempFolder& data) {
  std::ifstream file(data.path() / "wildshift.log");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(StoredValuesTest, UpgradeLevelsOutOfRangeNeitherStallNorRaceTheRacerAway) {
  for (int level : {-10, 1000, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(level);
    TempFolder data;
    {
      engine::PrefsStore store;
      ASSERT_TRUE(store.open(data.path()));
      store.setString("AnimalSkinLevel",
                      StoredSettings::EncodeIntArray(std::vector<int>(15, level)));
    }
    const Outcome run = Wildshift("--headless --seed 7 --autoplay perfect --levels 1 --data-dir '" +
                                      data.path().string() + "'",
                                  true);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("races 1 (1 won"), std::string::npos) << run.output;
    EXPECT_NE(Log(data).find("Stored \"AnimalSkinLevel\" holds " + std::to_string(level)),
              std::string::npos);
  }
}

}  // namespace
