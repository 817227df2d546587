// Whole races played by the headless runner's autoplayer, read back from its report and from the
// stored settings it leaves in the data folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

class AutoplayTest : public ::testing::Test {
 protected:
  Outcome Play(const std::string& more) {
    return Wildshift("--headless --seed 11 --data-dir '" + data.path().string() + "' --report '" +
                     Report() + "' " + more);
  }

  std::string Report() const { return (data.path() / "races.ndjson").string(); }

  std::vector<nlohmann::json> Races() const {
    std::vector<nlohmann::json> races;
    std::ifstream in(Report());
    for (std::string line; std::getline(in, line);) races.push_back(nlohmann::json::parse(line));
    return races;
  }

  // An int the game stored, read straight from its table; fallback when the key is missing.
  int Stored(const std::string& key, int fallback) const {
    sqlite3* db = nullptr;
    int value = fallback;
    const std::string file = (data.path() / "prefs.sqlite3").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* query = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &query, nullptr) ==
          SQLITE_OK) {
        sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
      }
      sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
  }

  // Stored progress as if the first levels were played and the terms accepted: the run starts at
  // level (of the first sequence), or at the bonus course after it.
  void StartAt(int level, bool bonus = false) {
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    store.setInt("LevelManager", level - 1);
    store.setInt("LevelCounter", level);
    if (bonus) store.setInt("IsBonusLevel", 1);
    store.setInt("AcceptTOS", 1);
  }

  TempFolder data;
};

// Perfect play finishes every level as the creatures it was built for; an opponent that falls into
// a gap costs the player a star. Opponents turn back into leopards on top of a climbing wall while
// perfect play keeps the monkey for the whole segment, so now and then a close level takes a second
// try: a lost race is finished, never a fall, and the same level comes again.
TEST_F(AutoplayTest, PerfectPlayFinishesTheFirstTenLevelsAsTheRightCreatures) {
  constexpr int kLevels = 10;
  constexpr int kRaces = kLevels + 3;
  const Outcome run = Play("--levels " + std::to_string(kRaces) + " --autoplay perfect");
  ASSERT_EQ(run.status, 0) << run.output;

  const std::vector<nlohmann::json> races = Races();
  ASSERT_EQ(races.size(), static_cast<size_t>(kRaces)) << run.output;
  int level = 1;
  int losses = 0;
  for (size_t i = 0; i < races.size(); ++i) {
    const nlohmann::json& race = races[i];
    SCOPED_TRACE("race " + std::to_string(i + 1) + ": " + race.dump());
    EXPECT_EQ(race["levelCounter"], level);
    EXPECT_EQ(race["levelManager"], level - 1);
    EXPECT_EQ(race["sequence"], "1");
    EXPECT_EQ(race["bonus"], false);
    ASSERT_TRUE(race["result"] == "win" || race["result"] == "lose");
    EXPECT_GT(race["seconds"].get<double>(), 0);
    ASSERT_FALSE(race["segments"].empty());
    // One tap per change of creature, none wasted; a race stopped early may have tapped for the
    // segment it did not reach.
    int changes = 0;
    int ahead = 0;
    std::string shown = "Leopard";
    for (const nlohmann::json& segment : race["segments"]) {
      if (segment["built"] != shown) (segment["crossed"] == "" ? ahead : changes) += 1;
      if (segment["crossed"] == "") break;
      EXPECT_EQ(segment["crossed"], segment["built"]);
      shown = segment["built"];
    }
    EXPECT_GE(race["transforms"], changes);
    EXPECT_LE(race["transforms"], changes + ahead);
    EXPECT_LE(race["falls"], 1);
    if (race["result"] == "lose") {
      EXPECT_EQ(race["place"], 3);
      ++losses;
      continue;
    }
    EXPECT_TRUE(race["place"] == 1 || race["place"] == 2);
    EXPECT_EQ(race["stars"], 3 - race["falls"].get<int>());
    if (race["place"] == 2) {
      EXPECT_EQ(race["falls"], 1);
    }
    if (++level > kLevels) break;
  }
  EXPECT_GT(level, kLevels) << "the first ten levels are finished";
  EXPECT_LE(losses, kRaces - kLevels);

  // What is stored after the run is what the last race left.
  const nlohmann::json& last = races.back();
  EXPECT_EQ(Stored("LevelCounter", 1), last["levelCounter"].get<int>() + (last["result"] == "win"));
  EXPECT_EQ(Stored("LevelManager", 0), last["levelManager"].get<int>() + (last["result"] == "win"));
  if (last["result"] == "win") {
    EXPECT_EQ(Stored("AttemptNum", 1), 1);
  }
  EXPECT_EQ(Stored("Gold", 0), last["gold"].get<int>());

  // Only a won race banks: its coins picked up and its stars' reward, each star paying 50.
  int banked = 0;
  for (const nlohmann::json& race : races) {
    SCOPED_TRACE(race.dump());
    EXPECT_EQ(race["multiplier"], 1) << "no video is watched";
    if (race["result"] == "win") {
      EXPECT_EQ(race["coinsEarned"], 50 * race["stars"].get<int>());
      banked += race["coinsCollected"].get<int>() * 25 + race["coinsEarned"].get<int>();
    } else {
      EXPECT_EQ(race["coinsEarned"], 0);
    }
    EXPECT_EQ(race["gold"], banked) << "the stored balance once the race has been left";
  }
  EXPECT_EQ(Stored("Gold", 0), banked);
}

// Levels 29 and 30 leave water for a trunk bridge, a land segment and the slow turtle: perfect
// play neither drowns on the way out nor stops at the bridge.
TEST_F(AutoplayTest, PerfectPlayLeavesWaterAsTheNextCreatureWithoutDrowningOrStopping) {
  ASSERT_NO_FATAL_FAILURE(StartAt(29));
  const Outcome run = Play("--levels 2 --frames 9000 --autoplay perfect");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<nlohmann::json> races = Races();
  ASSERT_EQ(races.size(), 2u) << run.output;
  for (const nlohmann::json& race : races) {
    SCOPED_TRACE(race.dump());
    EXPECT_NE(race["result"], "dead");
    for (const nlohmann::json& segment : race["segments"])
      EXPECT_EQ(segment["crossed"], segment["built"]);
  }
  EXPECT_EQ(races[1]["levelCounter"], 30);
}

// Level 12 brings the first web ravine. The racer comes off a bump where the ravine's floor meets
// the track before it, so a player a few tenths of a second late turns it into the spider while it
// comes down; whenever the tap falls, the spider climbs across.
TEST_F(AutoplayTest, LatePlayCrossesTheFirstWebRavineAsTheSpider) {
  for (const char* late : {"0.3", "0.4", "0.5", "0.6"}) {
    SCOPED_TRACE(std::string("late:") + late);
    for (const auto& file : std::filesystem::directory_iterator(data.path()))
      std::filesystem::remove(file.path());
    ASSERT_NO_FATAL_FAILURE(StartAt(12));
    const Outcome run = Play("--levels 1 --frames 6000 --autoplay late:" + std::string(late));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<nlohmann::json> races = Races();
    ASSERT_EQ(races.size(), 1u) << run.output;
    const nlohmann::json& race = races[0];
    SCOPED_TRACE(race.dump());
    EXPECT_EQ(race["levelCounter"], 12);
    EXPECT_EQ(race["segments"][1]["built"], "Spider");
    EXPECT_NE(race["result"], "dead");
    EXPECT_EQ(race["falls"], 0);
  }
}

// Level 3 puts branches across the lane; a player who always picks wrong runs into one, stands
// there, and taps the elephant, as anyone would, instead of waiting for ever.
TEST_F(AutoplayTest, AStuckRacerGetsTheCreatureItsSegmentWasBuiltFor) {
  ASSERT_NO_FATAL_FAILURE(StartAt(3));
  const Outcome run = Play("--levels 1 --frames 6000 --autoplay random:1");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<nlohmann::json> races = Races();
  ASSERT_EQ(races.size(), 1u) << run.output;
  SCOPED_TRACE(races[0].dump());
  EXPECT_EQ(races[0]["segments"][1]["built"], "Elephant");
  EXPECT_EQ(races[0]["segments"][1]["crossed"], "Elephant");
}

TEST_F(AutoplayTest, IdlePlayPicksOnlyTheCreaturesTheTutorialPointsAt) {
  const Outcome run = Play("--levels 2 --frames 7200 --autoplay idle");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<nlohmann::json> races = Races();
  ASSERT_EQ(races.size(), 2u) << run.output;
  // The first level teaches the shark: its hint is answered, and nothing else is picked.
  for (const nlohmann::json& race : races) {
    SCOPED_TRACE(race.dump());
    EXPECT_EQ(race["levelCounter"], 1);
    EXPECT_NE(race["result"], "win") << "the opponents outrun a shark left on land";
    EXPECT_EQ(race["transforms"], 1);
    EXPECT_EQ(race["segments"][1]["built"], "Shark");
    EXPECT_EQ(race["segments"][1]["crossed"], "Shark");
  }
}

// From level 41 on an idle racer can be held for good by what stands in its lane. The headless run
// gives such a race up after 300 game seconds and plays the level again, as after a loss, instead
// of waiting out its hour.
TEST_F(AutoplayTest, ARaceThatCanNeverEndTimesOutAndTheLevelIsPlayedAgain) {
  ASSERT_NO_FATAL_FAILURE(StartAt(41));
  const Outcome run = Play("--levels 3 --autoplay idle");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<nlohmann::json> races = Races();
  ASSERT_EQ(races.size(), 3u) << run.output;
  int timeouts = 0;
  for (const nlohmann::json& race : races) {
    SCOPED_TRACE(race.dump());
    EXPECT_EQ(race["levelCounter"], 41) << "the same level again";
    EXPECT_NE(race["result"], "win");
    if (race["result"] != "timeout") continue;
    ++timeouts;
    EXPECT_EQ(race["place"], nullptr);
    EXPECT_EQ(race["stars"], nullptr);
    EXPECT_GE(race["seconds"].get<double>(), 300);
    EXPECT_LT(race["seconds"].get<double>(), 300 + 1.0 / 60);
  }
  EXPECT_GE(timeouts, 1) << "an idle racer is held at level 41";
  EXPECT_NE(run.output.find(std::to_string(timeouts) + " timed out)"), std::string::npos)
      << run.output;
  EXPECT_EQ(Stored("LevelCounter", -1), 41);
  EXPECT_EQ(Stored("AttemptNum", -1), 4) << "each race, a timed-out one too, is a failed attempt";
}

TEST_F(AutoplayTest, ABonusCourseIsRunToItsFinishLineAndCountsAsARace) {
  ASSERT_NO_FATAL_FAILURE(StartAt(5, true));
  const Outcome run = Play("--levels 1 --frames 6000 --autoplay perfect");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<nlohmann::json> races = Races();
  ASSERT_EQ(races.size(), 1u) << run.output;
  const nlohmann::json& bonus = races.front();
  EXPECT_EQ(bonus["bonus"], true);
  EXPECT_EQ(bonus["result"], "win");
  EXPECT_EQ(bonus["place"], nullptr);
  EXPECT_EQ(bonus["stars"], nullptr);
  EXPECT_GT(bonus["coinsCollected"].get<int>(), 0);
  EXPECT_EQ(bonus["gold"], bonus["coinsCollected"].get<int>() * 25) << "stored at the line";
  EXPECT_EQ(Stored("Gold", 0), bonus["gold"].get<int>());
  EXPECT_EQ(Stored("IsBonusLevel", -1), 0) << "the bonus panel was left without its video";
  EXPECT_EQ(Stored("LevelCounter", -1), 5);
}

TEST_F(AutoplayTest, ABadPolicyOrReportIsRefused) {
  for (const char* policy : {"sometimes", "late:", "late:-1", "random:2", "random:x"}) {
    SCOPED_TRACE(policy);
    EXPECT_EQ(Play(std::string("--frames 1 --autoplay ") + policy).status, 2);
  }
  EXPECT_EQ(
      Wildshift("--headless --frames 1 --report /nonexistent/folder/races.ndjson --data-dir '" +
                data.path().string() + "'")
          .status,
      1);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameRaces) {
  ASSERT_EQ(Play("--levels 2 --autoplay random:0.3").status, 0);
  const std::vector<nlohmann::json> first = Races();
  TempFolder again;
  const std::string report = (again.path() / "races.ndjson").string();
  ASSERT_EQ(Wildshift("--headless --seed 11 --levels 2 --autoplay random:0.3 --data-dir '" +
                      again.path().string() + "' --report '" + report + "'")
                .status,
            0);
  std::ifstream in(report);
  std::vector<nlohmann::json> second;
  for (std::string line; std::getline(in, line);) second.push_back(nlohmann::json::parse(line));
  EXPECT_EQ(first, second);
}

// With --spend the autoplayer buys, through the panel's button, the first upgrade its coins cover;
// the race line says what it spent, and the purchase is stored. Without it nothing is bought.
TEST_F(AutoplayTest, SpendingBuysTheFirstAffordableUpgradeBeforeTheRace) {
  for (bool spend : {true, false}) {
    SCOPED_TRACE(spend ? "--spend" : "no --spend");
    std::filesystem::remove(Report());
    ASSERT_NO_FATAL_FAILURE(StartAt(10));
    {
      engine::PrefsStore store;
      ASSERT_TRUE(store.open(data.path()));
      store.setInt("Gold", 2500);
      store.deleteKey("SkinData");
    }
    const Outcome run = Play(std::string("--levels 1 --frames 4000 --autoplay perfect") +
                             (spend ? " --spend" : ""));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<nlohmann::json> races = Races();
    ASSERT_EQ(races.size(), 1u) << run.output;
    const int spent = races[0]["spent"];
    if (spend) {
      EXPECT_GE(spent, 1500);
      EXPECT_LE(spent, 2400);
    } else {
      EXPECT_EQ(spent, 0);
    }
    const int earned = races[0]["coinsCollected"].get<int>() * 25 +
                       races[0]["coinsEarned"].get<int>() * races[0]["multiplier"].get<int>();
    EXPECT_EQ(races[0]["gold"], 2500 - spent + earned);
  }
}

// With --feed the autoplayer feeds the first hungry animal on each start page, through the
// screen's controls; --now sets the day, so the 24-hour rules show from the command line: a day
// less two minutes later the leopard's bar has kept its fill, a day and some minutes after that it
// has started again, and the daily reminder's tutorial is answered with the mystery food.
TEST_F(AutoplayTest, FeedingOnGivenDaysKeepsTheBarWithinADayAndStartsItAgainAfter) {
  ASSERT_NO_FATAL_FAILURE(StartAt(10));
  {
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    store.setInt("Gold", 10000);
    store.setInt("IsFoodTutorialFinish", 1);
  }
  auto fills = [this] {
    engine::PrefsStore store;
    EXPECT_TRUE(store.open(data.path()));
    std::vector<float> fill;
    const auto stored = nlohmann::json::parse(store.getString("FeedAnimals", "{}"));
    for (const auto& animal : stored.value("Items", nlohmann::json::array()))
      fill.push_back(animal["levelSliderValue"].get<float>());
    return fill;
  };
  constexpr int kLeopard = 0;
  constexpr int kShark = 2;  // second in the animal order
  struct Day {
    const char* now;
    float leopard, shark;
    int spent;
  };
  for (const Day& day : {Day{"2026-03-01T10:00:00+01:00", 20, 0, 1000},
                         Day{"2026-03-02T09:58:00+01:00", 40, 0, 1000},
                         Day{"2026-03-03T10:05:00+01:00", 100, 20, 1000}}) {
    SCOPED_TRACE(day.now);
    std::filesystem::remove(Report());
    const Outcome run =
        Play(std::string("--levels 1 --frames 6000 --autoplay perfect --feed --now ") + day.now);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<nlohmann::json> races = Races();
    ASSERT_EQ(races.size(), 1u) << run.output;
    EXPECT_EQ(races[0]["spent"], day.spent);
    const std::vector<float> fill = fills();
    ASSERT_EQ(fill.size(), 15u);
    EXPECT_EQ(fill[kLeopard], day.leopard);
    EXPECT_EQ(fill[kShark], day.shark);
  }
  // Without --feed the screen is left alone.
  std::filesystem::remove(Report());
  const Outcome run = Play("--levels 1 --frames 6000 --autoplay perfect --now 2026-03-03T11:00Z");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(Races().size(), 1u);
  EXPECT_EQ(Races()[0]["spent"], 0);
}

// Every fifth won level the result screen offers a skin: with --watch-ads perfect play claims it
// through its video and the skin is stored; without, it declines and nothing is stored. Either way
// the run goes on to the next level.
TEST_F(AutoplayTest, TheResultScreensSkinOfferIsClaimedWithVideosAndDeclinedWithout) {
  for (const bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "--watch-ads" : "no --watch-ads");
    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data.path());
    const Outcome run =
        Play(std::string("--levels 12 --autoplay perfect") + (watch ? " --watch-ads" : ""));
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<int> claimedAt;  // the levels whose race line names the skin video
    int last = 0;
    for (const nlohmann::json& race : Races()) {
      const auto& videos = race["videos"];
      if (std::find(videos.begin(), videos.end(), "stat_speed") != videos.end())
        claimedAt.push_back(race["levelCounter"]);
      if (!race["bonus"]) last = race["levelCounter"];
    }
    ASSERT_GE(last, 10) << run.output;

    // What the result screens offered, from the log: "skin <n> of <animal> on offer after level
    // <level>".
    struct Offer {
      int skin = 0;
      std::string animal;
      int level = 0;
    };
    std::vector<Offer> offers;
    std::ifstream log(data.path() / "wildshift.log");
    for (std::string line; std::getline(log, line);) {
      const size_t at = line.find("LevelComplete: skin ");
      if (at == std::string::npos) continue;
      std::istringstream words(line.substr(at + 20));
      Offer offer;
      std::string of, on, word, after, level;
      words >> offer.skin >> of >> offer.animal >> on >> word >> after >> level >> offer.level;
      offers.push_back(offer);
    }
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    const std::string stored = store.getString("SkinData");
    std::vector<int> offeredAt;
    for (const Offer& offer : offers) offeredAt.push_back(offer.level);
    if (!watch) {
      EXPECT_EQ(offeredAt, (std::vector<int>{5, 10}));
      EXPECT_TRUE(claimedAt.empty());
      EXPECT_EQ(stored, "") << "nothing granted";
      continue;
    }
    // An offer whose video is not loaded yet when the control comes up is declined: the
    // autoplayer takes each offer once.
    ASSERT_FALSE(claimedAt.empty());
    const auto items = nlohmann::json::parse(stored)["Items"];
    for (const Offer& offer : offers) {
      SCOPED_TRACE(offer.animal + " after level " + std::to_string(offer.level));
      if (std::find(claimedAt.begin(), claimedAt.end(), offer.level) == claimedAt.end()) continue;
      const auto entry = std::find_if(items.begin(), items.end(), [&](const nlohmann::json& item) {
        return item["name"] == offer.animal;
      });
      ASSERT_NE(entry, items.end());
      const auto& owned = (*entry)["unlockSkin"];
      EXPECT_NE(std::find(owned.begin(), owned.end(), offer.skin), owned.end()) << *entry;
    }
    for (int level : claimedAt)
      EXPECT_NE(std::find(offeredAt.begin(), offeredAt.end(), level), offeredAt.end()) << level;
  }
}

}  // namespace
