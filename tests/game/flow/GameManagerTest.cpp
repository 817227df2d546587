/*
 * Plays the real game scene through the level flow controller and checks what it stores, shows and
 * reports. A typical case writes stored values first, loads the scene so that the controller reads
 * them, calls the method a button would call, and then looks at the stored values or runs on to
 * the next load. Progress passes from one scene to the next through the stored settings, since the
 * controller is rebuilt by each load. Analytics records stay with the engine and add up across
 * loads.
 */
#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/AppServices.h"
#include "engine/services/Attribution.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/progression/LevelComplete.h"
#include "game/progression/SkinManager.h"
#include "game/race/Player.h"
#include "game/settings/TOSManager.h"
#include "tests/game/flow/FlowScene.h"

namespace {

using engine::AnalyticsLog;

class GameManagerTest : public FlowScene {
 protected:
  // The log belongs to the engine and not to the scene, so counts cover the whole test: two game
  // overs with a reload after each give two "level_fail" records.
  std::vector<AnalyticsLog::Record> Records(std::string_view service, std::string_view event) {
    return engine.system<AnalyticsLog>().find(service, event);
  }

  // Index 8 offers the bonus visit; with the visit stored it is played as a bonus course.
  void LoadBonusIndex(bool visit) {
    // The index counts from 0 and the level number from 1, so index 8 goes with number 9 on the
    // first pass through the levels. Both have to be stored before Load, which reads them.
    Store(StoredKeys::LevelManager, 8);
    Store(StoredKeys::LevelCounter, 9);
    StoredSettings::SetBool(StoredKeys::IsBonusLevel, visit);
    Load();
  }

  // Gives the position of the active course among its siblings, or -1 when none is active, as
  // happens while a regular level is shown.
  int ActiveBonusCourse() {
    int active = -1;
    for (engine::Transform* course : Game().bonusLevels->transform().children())
      if (course->gameObject().activeSelf()) active = course->siblingIndex();
    return active;
  }
};

// With nothing stored, the index starts at 0 and the number at 1, and the labels show the number.
// The terms key is written on this launch without showing the panel.
TEST_F(GameManagerTest, FirstLaunchPlaysTheFirstLevelAndAcceptsTheTermsUnasked) {
  Load();
  EXPECT_EQ(Game().levelManager, 0);
  EXPECT_EQ(Game().levelCounter, 1);
  EXPECT_EQ(Game().attemptNum, 1);
  EXPECT_EQ(engine.time().targetFrameRate, 60);
  EXPECT_TRUE(engine::Prefs::hasKey(StoredKeys::AcceptTOS));
  EXPECT_FALSE(Game().tosManager->gameObject().activeSelf());
  EXPECT_FALSE(Hud().bonusLevelPlayPopup->activeSelf());
  EXPECT_FALSE(Game().isGameStart);
  EXPECT_EQ(Hud().currentLevel->text(), "1");
  EXPECT_EQ(Hud().nextLevel->text(), "2");
}

TEST_F(GameManagerTest, TheTermsAreOfferedFromTheSecondLevelUntilAccepted) {
  // The number alone is raised to 2; the index keeps its default of 0, so it is the number that
  // brings up the panel.
  Store(StoredKeys::LevelCounter, 2);
  Load();
  ASSERT_TRUE(Game().tosManager->gameObject().activeSelf());
  Game().tosManager->AcceptTOS();
  Game().OnRestartGame();
  RunToReload();
  EXPECT_FALSE(Game().tosManager->gameObject().activeSelf());
}

// Indices run up to 79 and then repeat from 6, so the first six levels are not played again. The
// number goes on to 81. The completion record carries the finished number, 80, while the level-up
// record carries the new index, "6".
TEST_F(GameManagerTest, CompletingTheLastIndexGoesBackToSixAndTheNumberKeepsGrowing) {
  Store(StoredKeys::LevelManager, 79);
  Store(StoredKeys::LevelCounter, 80);
  Load();
  Game().OnLevelCompleted();
  EXPECT_EQ(Stored(StoredKeys::LevelManager), 6);
  EXPECT_EQ(Stored(StoredKeys::LevelCounter), 81);
  ASSERT_EQ(Records("suite", "level_complete").size(), 1u);
  EXPECT_EQ(Records("suite", "level_complete")[0]["level"], 80);
  ASSERT_EQ(Records("suite", "level_up").size(), 1u);
  EXPECT_EQ(Records("suite", "level_up")[0]["name"], "6");
  Game().OnRestartGame();
  RunToReload();
  EXPECT_EQ(Game().levelManager, 6);
  EXPECT_EQ(Game().levelCounter, 81);
}

struct CounterCase {
  int storedIndex, storedNumber;
  int index, number;  // repaired
};

// A bad index is wrapped into the 74 values from 6 to 79. For 80, 80 - 6 leaves 0 and gives 6; for
// -1, -7 wraps to 67 and gives 73. A number below 1 becomes 1. The last case is already valid and
// must be left alone without an error.
TEST_F(GameManagerTest, StoredCountersOutOfRangeAreRepairedOnceAndThenAdvanceInStep) {
  for (const CounterCase& c : {CounterCase{-1, 5, 73, 5},
                               {INT_MAX, INT_MAX, 21, INT_MAX},
                               {INT_MIN, -3, 52, 1},
                               {80, 0, 6, 1},
                               {12, 13, 12, 13}}) {
    SCOPED_TRACE(std::to_string(c.storedIndex) + " / " + std::to_string(c.storedNumber));
    Store(StoredKeys::LevelManager, c.storedIndex);
    Store(StoredKeys::LevelCounter, c.storedNumber);
    engine::LogCapture log;
    Load();
    EXPECT_EQ(Game().levelManager, c.index);
    EXPECT_EQ(Game().levelCounter, c.number);
    EXPECT_EQ(Stored(StoredKeys::LevelManager), c.index);
    EXPECT_EQ(Stored(StoredKeys::LevelCounter), c.number);
    const bool repaired = c.index != c.storedIndex || c.number != c.storedNumber;
    EXPECT_EQ(log.count(engine::LogLevel::error, "are out of range; repaired"), repaired ? 1 : 0);
    EXPECT_EQ(log.count(engine::LogLevel::error, "is outside the"), 0) << "nothing left to wrap";

    // The repaired values were stored, so the second load finds nothing to mend and the error
    // count in the same log stays put. A number already at INT_MAX remains there and does not
    // overflow.
    Game().OnLevelCompleted();
    Load();
    EXPECT_EQ(Game().levelManager, c.index + 1);
    EXPECT_EQ(Game().levelCounter, c.number == INT_MAX ? INT_MAX : c.number + 1);
    EXPECT_EQ(log.count(engine::LogLevel::error, "are out of range; repaired"), repaired ? 1 : 0)
        << "repaired once";
  }
}

// Two stored flags carry the visit. Both false at index 8 means the offer is shown; IsBonusLevel
// true means the next load plays the course; IsBonusComplete true means the visit is over and the
// regular level follows with no new offer. Completing that level moves to index 9, whose load
// clears the flag for later visits.
TEST_F(GameManagerTest, TheBonusVisitRunsThroughItsThreeStoredStatesAcrossLoads) {
  LoadBonusIndex(false);
  EXPECT_TRUE(Hud().bonusLevelPlayPopup->activeSelf());
  EXPECT_FALSE(Game().isBonusLevel);
  EXPECT_TRUE(Game().levels->activeSelf()) << "the regular level is assembled behind the offer";
  EXPECT_EQ(ActiveBonusCourse(), -1);
  EXPECT_FALSE(StoredBool(StoredKeys::IsBonusComplete));

  // Accepting the offer stores the flag and asks for the reload itself, whereas leaving the course
  // below needs a separate OnRestartGame.
  Game().OnPlayBonusLevel();
  EXPECT_TRUE(StoredBool(StoredKeys::IsBonusLevel));
  RunToReload();
  EXPECT_TRUE(Game().isBonusLevel);
  EXPECT_FALSE(Game().levels->activeSelf());
  EXPECT_EQ(ActiveBonusCourse(), 0);
  EXPECT_FALSE(Hud().bonusLevelPlayPopup->activeSelf());

  Game().OnBonusLossIt();
  EXPECT_FALSE(StoredBool(StoredKeys::IsBonusLevel));
  EXPECT_TRUE(StoredBool(StoredKeys::IsBonusComplete));
  Game().OnRestartGame();
  RunToReload();
  EXPECT_FALSE(Game().isBonusLevel);
  EXPECT_TRUE(Game().levels->activeSelf());
  EXPECT_FALSE(Hud().bonusLevelPlayPopup->activeSelf()) << "no second offer for the same index";

  Game().OnLevelCompleted();
  Game().OnRestartGame();
  RunToReload();
  EXPECT_EQ(Game().levelManager, 9);
  EXPECT_FALSE(StoredBool(StoredKeys::IsBonusComplete));
}

TEST_F(GameManagerTest, EveryLoadAtAnIndexAfterABonusIndexClearsTheCompletedVisit) {
  // The flag is set again on each pass because the load before has cleared it. Index 10 is the
  // counterexample: its load leaves the flag alone.
  for (int index : {1, 9, 13}) {
    Store(StoredKeys::LevelManager, index);
    StoredSettings::SetBool(StoredKeys::IsBonusComplete, true);
    Load();
    EXPECT_FALSE(StoredBool(StoredKeys::IsBonusComplete)) << "index " << index;
  }
  Store(StoredKeys::LevelManager, 10);
  StoredSettings::SetBool(StoredKeys::IsBonusComplete, true);
  Load();
  EXPECT_TRUE(StoredBool(StoredKeys::IsBonusComplete));
}

// The upgrade depends on the level number and not on the index, which is held at 30 throughout.
// For {5, 2, 0}, number 4 is stored, the completion makes it 5, and slot 2 of the first opponent
// and slot 0 of the second go from 0 to 1.
TEST_F(GameManagerTest, OpponentsLevelUpAtTheirFixedLevelNumbers) {
  struct Case {
    int reached;  // the level number the completion makes
    int first, second;
  };
  const Case cases[] = {{4, 0, 1},  {9, 0, 1},  {5, 2, 0},  {10, 2, 0}, {6, 1, 2},  {11, 1, 2},
                        {14, 3, 4}, {20, 3, 4}, {15, 5, 3}, {21, 5, 3}, {16, 4, 5}, {22, 4, 5},
                        {25, 6, 7}, {29, 6, 7}, {26, 7, 6}, {30, 7, 6}};
  for (const Case& c : cases) {
    // Wiping the settings removes the arrays left by the case before, so each expected array holds
    // a single 1 among ten slots.
    engine::Prefs::deleteAll();
    Store(StoredKeys::LevelManager, 30);
    Store(StoredKeys::LevelCounter, c.reached - 1);
    Load();
    Game().OnLevelCompleted();
    std::vector<int> first(10, 0), second(10, 0);
    first[c.first] = 1;
    second[c.second] = 1;
    EXPECT_EQ(StoredSettings::GetIntArray(StoredKeys::Enemy1AnimalSkinLevel), first)
        << "level " << c.reached;
    EXPECT_EQ(StoredSettings::GetIntArray(StoredKeys::Enemy2AnimalSkinLevel), second)
        << "level " << c.reached;
  }
  // At these numbers no opponent changes and the arrays are not written at all, so even the keys
  // stay absent.
  for (int reached : {2, 3, 7, 8, 12, 13, 17, 23, 27, 31, 40}) {
    engine::Prefs::deleteAll();
    Store(StoredKeys::LevelManager, 30);
    Store(StoredKeys::LevelCounter, reached - 1);
    Load();
    Game().OnLevelCompleted();
    EXPECT_FALSE(engine::Prefs::hasKey(StoredKeys::Enemy1AnimalSkinLevel)) << "level " << reached;
    EXPECT_FALSE(engine::Prefs::hasKey(StoredKeys::Enemy2AnimalSkinLevel)) << "level " << reached;
  }
}

// A game over stores the next attempt number and the reload picks it up, going from 1 to 2 to 3.
// Completing the level puts it back to 1.
TEST_F(GameManagerTest, GameOversCountAttemptsUntilTheLevelIsCompleted) {
  Load();
  for (int attempt = 1; attempt <= 2; ++attempt) {
    Hud().OnRaceComplete(false, "", "Continue?");
    EXPECT_EQ(Stored(StoredKeys::AttemptNum), attempt + 1);
    Game().OnRestartGame();
    RunToReload();
    EXPECT_EQ(Game().attemptNum, attempt + 1);
  }
  EXPECT_EQ(Records("suite", "level_fail").size(), 2u);
  Game().OnLevelCompleted();
  EXPECT_EQ(Stored(StoredKeys::AttemptNum), 1);
}

TEST_F(GameManagerTest, TheDebugJumpRestartsAtTheChosenIndex) {
  Load();
  Game().OnChangeLevel(10);
  RunToReload();
  EXPECT_EQ(Game().levelManager, 10);
  EXPECT_EQ(Game().levelCounter, 11);
  EXPECT_EQ(Hud().currentLevel->text(), "11");
}

TEST_F(GameManagerTest, TheGiantAnimalIsTheBullOnlyWhereTheLevelHasABullSegment) {
  struct Case {
    int index;
    const char* giant;
  };
  // Index 12 has Bull segments; index 6 has neither a Bull nor an Elephant; index 2 an Elephant.
  for (const Case& c : {Case{12, "Bull"}, Case{6, "Elephant"}, Case{2, "Elephant"}}) {
    Store(StoredKeys::LevelManager, c.index);
    Load();
    EXPECT_EQ(Game().giantAnimal, c.giant) << "index " << c.index;
  }
}

// Leaving a bonus course advances two separate counters: the course, which repeats after 3, and
// the skin animal, which repeats after 10.
TEST_F(GameManagerTest, BonusVisitsCycleTheCoursesAndTheSkinAnimal) {
  const int courses[] = {0, 1, 2, 0};
  for (int course : courses) {
    LoadBonusIndex(true);
    EXPECT_EQ(ActiveBonusCourse(), course);
    Game().OnBonusLossIt();
  }
  // A stored 7 is treated as course 0, so the visit after it is course 1 and not 8.
  Store(StoredKeys::BonusLevel, 7);
  LoadBonusIndex(true);
  EXPECT_EQ(ActiveBonusCourse(), 0) << "a stored course out of range plays the first";
  Game().OnBonusLossIt();
  EXPECT_EQ(Stored(StoredKeys::BonusLevel), 1);

  // The loop runs 11 visits to reach the wrap: visit 9 reads 9 and visit 10 reads 0 again. The
  // fallback of 0 covers the first pass, before the key has been written.
  engine::Prefs::deleteAll();
  for (int visit = 0; visit < 11; ++visit) {
    EXPECT_EQ(Stored(StoredKeys::BonusSkinIndex, 0), visit % 10) << "visit " << visit;
    Game().OnBonusLossIt();
  }
}

TEST_F(GameManagerTest, ABonusClaimPaysThreeThousandCoinsAndTheSkinOnlyWhenOffered) {
  for (bool skinOffered : {false, true}) {
    engine::Prefs::deleteAll();
    Store(StoredKeys::Gold, 250);
    Store(StoredKeys::BonusSkinIndex, 3);
    LoadBonusIndex(true);
    SkinManager& skins = *SkinManager::Instance();
    // The stored skin index 3 selects this animal, and its upgradeSkinIndex of 2 is the skin added
    // to unlockSkin when one is on offer. The coins are paid either way: 250 + 3000 = 3250.
    skins._SkinData[3].upgradeSkinIndex = 2;
    Game().isBonusSkinUnlock = skinOffered;
    Game().BonusClaimReward();

    EXPECT_EQ(Coins().Balance(), 3250);
    EXPECT_EQ(Stored(StoredKeys::Gold), 3250);
    EXPECT_FALSE(Game().isBonusLevel);
    EXPECT_TRUE(StoredBool(StoredKeys::IsBonusComplete));
    EXPECT_FALSE(StoredBool(StoredKeys::IsBonusLevel));
    EXPECT_EQ(Stored(StoredKeys::BonusLevel), 1);
    EXPECT_EQ(skins._SkinData[3].unlockSkin,
              skinOffered ? std::vector<int>{2} : std::vector<int>{});
    EXPECT_FALSE(Hud().bonusClaim->activeSelf());
    EXPECT_FALSE(Hud().bonusLossIt->activeSelf());
    EXPECT_TRUE(Hud().bonusClaimContinue->activeSelf());
    EXPECT_TRUE(Hud().claimText->activeSelf());
    EXPECT_TRUE(Game().PopupOkButton->activeSelf());
    EXPECT_TRUE(Hud().claimAnimalFrontEffect->isPlaying());

    RunSeconds(2.5);
    EXPECT_EQ(Hud().goldText->text(), "3250");
  }
}

// The base reward of 40 is already in the balance when the button is pressed. With a multiplier of
// 3 the label shows the full 120, but 80 coins are added, so the balance ends at 120 and not 160.
TEST_F(GameManagerTest, DoubleCoinsPaysTheMultiplierOnTopOfTheBaseReward) {
  Load();
  Hud().OnRaceComplete(true, "", "");
  LevelComplete& result = *LevelComplete::Instance();
  // Made visible by hand so that the later check really shows the method hiding it.
  result.doubleCoinButton->setActive(true);
  result.currentGold = 40;
  Coins().Add(40);
  Game().coinMultiplier = 3;
  Game().DoubleCoinReward();
  EXPECT_EQ(result.coinText->text(), "+120");
  EXPECT_FALSE(result.doubleCoinButton->activeSelf());
  EXPECT_EQ(Coins().Balance(), 120);
  // These two runs bracket the delayed save at 60 frames a second: 132 frames end before 2.25 s,
  // and 6 more end after it.
  RunSeconds(2.2);
  EXPECT_NE(Stored(StoredKeys::Gold), 120) << "the balance is banked after 2.25 s";
  RunSeconds(0.1);
  EXPECT_EQ(Stored(StoredKeys::Gold), 120);
  EXPECT_EQ(Hud().goldText->text(), "120");
}

TEST_F(GameManagerTest, TheContinueCountdownRunsInRealTimeWhileTheGameStandsStill) {
  Load();
  Hud().tryAgainButton->setActive(false);
  Game().ReviveCountDown();
  const double gameTime = engine.time().time;
  std::vector<std::string> shown;
  bool tryAgainEarly = false;
  // Six seconds of frames cover the count from 5 to 0 with some to spare. A text is recorded when
  // it differs from the one before, so a skipped or repeated number would show up in the list.
  for (int frame = 0; frame < 6 * 60; ++frame) {
    engine.runFrame();
    const std::string text = Hud().countDownText->text();
    if (shown.empty() || shown.back() != text) shown.push_back(text);
    if (shown.back() != "0" && Hud().tryAgainButton->activeSelf()) tryAgainEarly = true;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  EXPECT_FALSE(tryAgainEarly);
  EXPECT_TRUE(Hud().tryAgainButton->activeSelf());
  EXPECT_FLOAT_EQ(Hud().countDownFill->fillAmount(), 0);
  // Game time is stopped during the countdown, so anything timed by it would never finish; the
  // count has to follow unscaled time.
  EXPECT_EQ(engine.time().timeScale, 0);
  EXPECT_DOUBLE_EQ(engine.time().time, gameTime);
}

// The revive report uses the level and animal passed in, while the two claims take no argument and
// get their animal from the game's own state. Each action goes to both services: as one
// colon-separated id in the design events, and as a name with a value in the product events. The
// completion in between adds to neither list.
TEST_F(GameManagerTest, ReportsNameTheAnimalAndTheLevel) {
  Store(StoredKeys::LevelManager, 2);
  Load();
  Game().ReviveOnGameOver(12, Animals::Shark);
  Game().OnLevelCompleted();
  Game().ClaimAnimal();
  Game().LoseClaimAnimal();

  std::vector<std::string> designs;
  for (const auto& r : Records("design_events", "design")) designs.push_back(r["event_id"]);
  EXPECT_EQ(designs, (std::vector<std::string>{"ReviveOnGameOverRV:Shark:12",
                                               "AnimalClaimedRV:Bird", "LoseAnimalClaimed:Bird"}));
  const auto custom = Records("product_events", "custom");
  ASSERT_EQ(custom.size(), 3u);
  EXPECT_EQ(custom[0]["name"], "ReviveOnGameOverRV");
  EXPECT_EQ(custom[0]["value"], "Name=Shark;LevelNo=12;");
  EXPECT_EQ(custom[1]["value"], "Bird");
  EXPECT_EQ(custom[2]["name"], "LoseAnimalClaimed");
}

TEST_F(GameManagerTest, TheToastShowsItsMessageUnderTheCanvasAndGoesAway) {
  Load();
  Game().Notification("NOT ENOUGH COINS");
  engine::GameObject* toast = engine.find("Notification");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->transform().parent(), &engine.find("MainGameCanvas")->transform());
  EXPECT_EQ(toast->getComponentInChildren<engine::ui::Text>()->text(), "NOT ENOUGH COINS");
  // The toast lasts about two seconds: present after 1.9 and gone after 2.1. It is looked up again
  // each time because the pointer above is invalid once the object has been destroyed.
  RunSeconds(1.9);
  EXPECT_NE(engine.find("Notification"), nullptr);
  RunSeconds(0.2);
  EXPECT_EQ(engine.find("Notification"), nullptr);
}

TEST_F(GameManagerTest, TheTapStartsTheRaceAndOnlyWebLinksOpen) {
  Load();
  Game().OnTapToStart();
  EXPECT_TRUE(Game().isGameStart);
  EXPECT_EQ(Records("suite", "level_start").size(), 1u);
  EXPECT_EQ(Records("suite", "level_start")[0]["score"], 0);

  Game().OnRedirectToLink("https://wildshift.example.com/privacy");
  Game().OnRedirectToLink("file:///etc/passwd");
  Game().OnRedirectToLink("javascript:alert(1)");
  // Each entry is the argument list of a command, with the address last. The file and script
  // addresses leave no entry, so one remains.
  const auto& links = engine.system<engine::AppServices>().linkCommands();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].back(), "https://wildshift.example.com/privacy");

  Game().OpenDebugger();
  EXPECT_TRUE(engine.system<engine::AdMediation>().mediationDebuggerShown());
}

TEST_F(GameManagerTest, TheAttributionTestSendsTheConfiguredToken) {
  Load();
  engine.system<engine::Attribution>().start({"abc123def456"});
  Game().TestAttribution();
  const auto events = Records("attribution", "event");
  ASSERT_EQ(events.size(), 1u) << "\"test_event\" is not an event token, so the service drops it";
  EXPECT_EQ(events[0]["token"], "tstev1");
}

TEST_F(GameManagerTest, TheBootSceneKeepsItsServicesWhileTheGameSceneIsRebuilt) {
  engine.loadSceneNow(scenes::kBootScene);
  // No call asks for this load here: the boot scene requests the game scene itself, and the frames
  // carry it out.
  RunToReload();
  ASSERT_EQ(engine.activeScene(), scenes::kGameScene);
  // References are held and not raw pointers, because they turn empty when their object is
  // destroyed. That makes it possible to test, after the restart, that the ad service is the same
  // object and the first controller is gone.
  const engine::Ref<AdManager> ads = AdManager::Instance();
  const engine::Ref<GameManager> first = GameManager::Instance();
  ASSERT_TRUE(ads);
  ASSERT_TRUE(AnalyticsManager::Instance());
  Game().OnRestartGame();
  RunToReload();
  EXPECT_TRUE(ads) << "the ad service lives across loads";
  EXPECT_EQ(AdManager::Instance(), ads);
  EXPECT_FALSE(first) << "the level flow controller is rebuilt";
  EXPECT_TRUE(GameManager::Instance());
}

}  // namespace
