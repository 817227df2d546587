/*
 * These tests drive a won race into its result screen in a real scene and check what shows, pays
 * and is saved, and when. A test usually starts with Win, steps to the last star, which serves as
 * time zero for most delays, then runs frames and reads the screen, the coin balance or storage.
 * Time passes only by running frames, so every delay is a frame count at 60 per second. Helpers
 * that press continue, open the skin offer or connect ads build on the same stepping. Controls and
 * singletons belong to the loaded scene, so the tests read the screen only before a reload.
 */
#include "game/progression/LevelComplete.h"

#include <gtest/gtest.h>

#include "engine/services/AdMediation.h"
#include "game/ads/MediationAdProvider.h"
#include "game/flow/VideoPayouts.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "game/ads/AdManager.h"
#include "game/progression/SkinManager.h"
#include "game/race/Player.h"
#include "game/scenes/AdServices.h"
#include "game/settings/AudioManager.h"
#include "tests/game/flow/FlowScene.h"

namespace {

constexpr int kFps = 60;
// The literal amounts further down follow from this: three stars give 3 * 50 = 150, and a
// multiplier of 4 makes that 600. Changing the reward means changing those texts and sums too.
constexpr int kStarReward = 50;  // twice the scene's 25 coins per star

// Each helper that uses ASSERT returns void, because a fatal assertion only leaves the function it
// is in. Callers wrap such helpers in ASSERT_NO_FATAL_FAILURE so that the test stops as well.
class LevelCompleteTest : public FlowScene {
 protected:
  // Plays level `level` (1-based) to a win with the given stars; the result screen opens now.
  LevelComplete& Win(int level, int stars) {
    // LevelManager is stored zero-based and LevelCounter one-based, so level 3 stores 2 and 3.
    // Both go in before Load, so that the scene comes up on the wanted level.
    Store(StoredKeys::LevelManager, level - 1);
    Store(StoredKeys::LevelCounter, level);
    Load();
    // Stars are what is left of three after the deaths: 3 stars means 0 deaths, and -1 stars means
    // 4. It must be set before the race completes, since the result screen opens in that call.
    Player::Instance()->deadCounter = 3 - stars;
    Hud().OnRaceComplete(true, "", "");
    return Screen();
  }

  // Looks the instance up on each call, so it finds the current screen after another load, while a
  // reference kept from before would not.
  LevelComplete& Screen() { return *LevelComplete::Instance(); }

  // Runs frames until the condition holds; the frames run, or nullopt when it never did.
  std::optional<int> RunUntil(const std::function<bool()>& condition, int most) {
    // The condition is tested before each frame, so one that already holds returns 0 without
    // advancing time. With most = 2 it is tested at 0, 1 and, after the loop, 2 frames.
    for (int frame = 0; frame < most; ++frame) {
      if (condition()) return frame;
      engine.runFrame();
    }
    // Catches a condition that the very last frame made true, which the loop itself no longer
    // tests.
    return condition() ? std::optional<int>(most) : std::nullopt;
  }

  // Runs to T, the frame the last of n stars starts (its coins are counted).
  void RunToLastStar(int stars) {
    // Matching the total instead of a time makes this exact to the frame. Three stars are due at
    // 1.65 s, well inside the 3 s limit.
    ASSERT_TRUE(RunUntil([&] { return Screen().currentGold == stars * kStarReward; }, 3 * kFps));
  }

  // Seconds after now until the condition first holds, watched over the given seconds.
  std::optional<double> SecondsUntil(const std::function<bool()>& condition, double within) {
    // The scene is left at the frame where the condition first held, so a following call measures
    // from there and successive waits add up.
    const std::optional<int> frames = RunUntil(condition, static_cast<int>(within * kFps));
    if (!frames) return std::nullopt;
    return *frames / double(kFps);
  }

  // What the ad service does when the claim video pays.
  void PayClaim() {
    // The order matters to the tests: the claim is marked and the decline hidden before LoosIt
    // closes the unlock, and only then is the animal claimed.
    Screen().isClaim = true;
    Screen().loseText->setActive(false);
    Screen().LoosIt();
    Game().ClaimAnimal();
  }

  // Fires the click handlers directly, without pointer input, so a test has to check for itself
  // that the control is showing before it presses.
  static void Press(const engine::GameObject& control) {
    control.getComponentInChildren<engine::ui::Button>(true)->onClick().invoke();
  }

  // The first entry with the name decides. A sound without a source, or a name that is not in the
  // list, counts as not playing.
  static bool Playing(std::string_view sound) {
    for (const Sound& s : AudioManager::Instance()->sounds)
      if (s.name == sound) return s.source && s.source->isPlaying();
    return false;
  }

  // Looked up afresh on each call, so it can be used on both sides of a scene reload.
  SkinManager& Skins() { return *SkinManager::Instance(); }

  // Runs the screen to its continue control and presses it.
  void Continue() {
    // After three stars the slowest continue is due at 1.65 + 4.75 = 6.4 s from opening, so 9 s
    // leaves room for every level.
    ASSERT_TRUE(RunUntil([&] { return Screen().continueButton->activeSelf(); }, 9 * kFps));
    Press(*Screen().continueButton);
  }

  // Wins level `level` and continues into its skin offer, which must be there.
  LevelComplete& OpenSkinOffer(int level) {
    // Three stars only fix the timing here. The caller has to pick a level that brings an offer,
    // such as 5 or 10.
    LevelComplete& screen = Win(level, 3);
    Continue();
    // A non-fatal check, because this function returns a reference and ASSERT needs a void one;
    // the test goes on after a failure here.
    EXPECT_TRUE(screen.SkinOfferOpen());
    return screen;
  }

  // The ad services as the game starts them, with the stand-in SDK filling every load or none;
  // with fill, a video is loaded when this returns.
  void ConnectAds(bool fill) {
    // The fill rate is set before the services are built, so it already applies to the first video
    // they load.
    engine.system<engine::AdMediation>().settings().fillRate = fill ? 1 : 0;
    scenes::BuildAdServices(engine);
    if (fill) {
      // Loading takes frames, so readiness has to be waited for; without this a press on a claim
      // control could come before the video is there.
      ASSERT_TRUE(RunUntil(
          [] { return MediationAdProvider::Instance()->IsAdReady(VornAdTypeFlag::Rewarded); },
          5 * kFps));
    }
  }

  // Child 2 of the screen holds the unlock area, found by position. Reordering the screen's
  // children breaks this and the scale checks that use the same index.
  float UnlockAreaHeight() {
    return Screen()
        .transform()
        .child(2)
        .gameObject()
        .getComponent<engine::ui::RectTransform>()
        ->size()
        .y;
  }
};

// One frame of slack either way: the stars and the progress fill are tweens, advanced by frames.
constexpr double kFrame = 1.0 / kFps + 1e-6;

// Watches six events side by side over 9 s and compares the first time each was seen with its due
// time. An event without a due time must not show up at all in that span.
TEST_F(LevelCompleteTest, TheTimelineFromTheLastStar) {
  struct Case {
    int level;  // played; the screen runs with the next level's number
    std::optional<double> doubleCoins, continues, banner, claim, decline;
  };
  // Times are seconds after the last star. On the unlock level the links show as a chain: banner
  // at 4.0, claim at 4.5, decline 3 s after that at 7.5, and no double coins control while the
  // unlock is open.
  const Case cases[] = {
      {1, 3.0, 4.75, {}, {}, {}},    // levelCounter 2: half the progress, the longer wait
      {2, {}, 4.25, 4.0, 4.5, 7.5},  // levelCounter 3: the unlock
      {3, 3.0, 4.25, {}, {}, {}},    // levelCounter 4
      {27, 3.0, 4.25, {}, {}, {}},   // levelCounter 28: no progress
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    LevelComplete& screen = Win(c.level, 3);
    ASSERT_NO_FATAL_FAILURE(RunToLastStar(3));
    // Read before the reward is banked at 2.35 s, so the check is for a rise of 150 and does not
    // depend on what the balance was.
    const int gold = Coins().Balance();
    // The unlock is a chain of tweens, each starting as the last one ends; a tween adds up its
    // frames in single precision, which may leave a link one frame short of its end.
    struct Watch {
      const char* what;
      std::function<bool()> seen;
      std::optional<double> due;
      int slack;  // frames
    };
    // The lambdas hold references to screen and gold, so the list must not outlive this pass of
    // the loop.
    std::vector<Watch> watches = {
        {"banked", [&] { return Stored(StoredKeys::Gold) == gold + 150; }, 2.35, 1},
        {"double coins", [&] { return screen.doubleCoinButton->activeSelf(); }, c.doubleCoins, 1},
        {"continue", [&] { return screen.continueButton->activeSelf(); }, c.continues, 1},
        {"banner", [&] { return screen.unlockText->activeSelf(); }, c.banner, 2},
        {"claim", [&] { return screen.claimButton->activeSelf(); }, c.claim, 2},
        {"decline", [&] { return screen.loseText->activeSelf(); }, c.decline, 2},
    };
    std::vector<std::optional<double>> seenAt(watches.size());
    // Frame 0 is the last star's own frame, looked at before any time passes, so a seen frame
    // number divided by 60 is directly the delay.
    for (int frame = 0; frame <= 9 * kFps; ++frame) {
      for (size_t i = 0; i < watches.size(); ++i)
        if (!seenAt[i] && watches[i].seen()) seenAt[i] = frame / double(kFps);
      engine.runFrame();
    }
    for (size_t i = 0; i < watches.size(); ++i) {
      const Watch& w = watches[i];
      SCOPED_TRACE(w.what);
      // Fatal on purpose: it fails both for a missing event and for an unexpected one, and it
      // guards the dereference of seenAt that follows.
      ASSERT_EQ(seenAt[i].has_value(), w.due.has_value());
      if (w.due) {
        EXPECT_NEAR(*seenAt[i], *w.due, w.slack * kFrame);
      }
    }
  }
}

// An animal takes two levels to unlock, each filling half the bar. The even counter 2 runs from 0
// to 50%, the odd 3 from 50% to the unlock, and 28 lies past the last animal, so no bar shows.
TEST_F(LevelCompleteTest, TheProgressBarByLevelCounter) {
  struct Case {
    int levelCounter;
    bool bar;
    const char* first;  // the progress text at set-up
    const char* last;   // and once the fill is over
    bool unlocks;
  };
  const Case cases[] = {
      {2, true, "0% PROGRESS", "50% PROGRESS", false},
      {3, true, "50% PROGRESS", "UNLOCKED!", true},
      {27, true, "50% PROGRESS", "UNLOCKED!", true},
      {28, false, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("levelCounter " + std::to_string(c.levelCounter));
    LevelComplete& screen = Win(c.levelCounter - 1, 3);
    // One frame lets the screen set itself up while the fill has not begun, which is why the first
    // text and the minimum value can still be read.
    engine.runFrame();
    EXPECT_EQ(screen._Slider->gameObject().activeSelf(), c.bar);
    EXPECT_EQ(screen.progressText->gameObject().activeSelf(), c.bar);
    if (c.bar) {
      EXPECT_EQ(screen.progressText->text(), c.first);
      const int animal = static_cast<int>(
          Game()._SequenceManager->_Levels[Game().levelManager - 1].animalToUnlock);
      // The backdrop of the bar and its fill use the same animal picture; the backdrop is tinted
      // translucent black, so the fill uncovers the animal as it grows.
      const auto* silhouette = screen._Slider->getComponent<engine::ui::Image>();
      EXPECT_EQ(silhouette->sprite(), screen._SliderManager[animal]._Spirite);
      EXPECT_EQ(screen.sliderFillImage->sprite(), screen._SliderManager[animal]._Spirite);
      EXPECT_EQ(silhouette->color(), engine::Color(0, 0, 0, 0.6f));
      EXPECT_FLOAT_EQ(screen._Slider->value(), screen.minSlider);
      ASSERT_NO_FATAL_FAILURE(RunToLastStar(3));
      // 3.1 s is 186 frames, enough for the fill to end but still before the unlock banner at 4.0
      // s.
      engine.runFrames(static_cast<int>(3.1 * kFps));
      EXPECT_EQ(screen.progressText->text(), c.last);
      EXPECT_FLOAT_EQ(screen._Slider->value(), screen.maxSlider);
      EXPECT_FLOAT_EQ(screen.maxSlider - screen.minSlider, 0.5f);
    } else {
      // The same height is expected after a claimed unlock has been cleared away, so 700 is the
      // area's size when there is no bar.
      EXPECT_FLOAT_EQ(UnlockAreaHeight(), 700);
      ASSERT_NO_FATAL_FAILURE(RunToLastStar(3));
      engine.runFrames(static_cast<int>(3.1 * kFps));
    }
    // Brings the total to 186 + 60 = 246 frames, or 4.1 s after the last star: just past the
    // banner at 4.0 s, with some frames to spare for the tween chain.
    engine.runFrames(kFps);
    EXPECT_EQ(screen.unlockText->activeSelf(), c.unlocks);
    if (c.unlocks) {
      const Animals animal =
          Game()._SequenceManager->_Levels[Game().levelManager - 1].animalToUnlock;
      EXPECT_EQ(screen.animalUnlockText->text(),
                screen._SliderManager[static_cast<int>(animal)].unlockText);
      EXPECT_EQ(screen.bg->color(), engine::Color(1, 1, 1, 1)) << "the backdrop turned white";
    }
  }
}

TEST_F(LevelCompleteTest, TheProgressTextCountsInWholePercentsWithTwoDigits) {
  LevelComplete& screen = Win(2, 3);
  engine.runFrame();
  // Values are rounded to the nearest percent, so 0.504 gives 50 and 0.996 gives 100. Reading 100%
  // is not yet the unlock, which takes a value of 1.
  for (const auto& [value, text] : std::vector<std::pair<float, std::string>>{
           {0.05f, "05% PROGRESS"}, {0.504f, "50% PROGRESS"}, {0.996f, "100% PROGRESS"}}) {
    screen.UpdateSlider(value);
    EXPECT_EQ(screen.progressText->text(), text);
  }
  screen.UpdateSlider(1);
  EXPECT_EQ(screen.progressText->text(), "UNLOCKED!");
}

TEST_F(LevelCompleteTest, EachStarPaysAndSaysItsWordHalfASecondApart) {
  struct Case {
    int stars;
    std::vector<std::string> words, coins;
  };
  const Case cases[] = {
      {3, {"NICE !", "GREAT !", "PERFECT !"}, {"+50", "+100", "+150"}},
      {2, {"NICE !", "GREAT !"}, {"+50", "+100"}},
      {1, {"NICE !"}, {"+50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stars) + " stars");
    LevelComplete& screen = Win(3, c.stars);
    std::vector<std::string> words, coins;
    std::vector<double> times;
    for (int frame = 0; frame < 3 * kFps; ++frame) {
      engine.runFrame();
      // The coin line stays hidden until the first star, and until then the amount on the double
      // coins control must be 0.
      if (!screen.earnCoins->activeSelf()) {
        EXPECT_EQ(screen.doublecoinText->text(), "0") << "nothing to multiply before a star";
        continue;
      }
      // A star is recorded only when the coin text changes, so the many frames between two stars
      // add nothing to the lists.
      if (!coins.empty() && coins.back() == screen.coinText->text()) continue;
      coins.push_back(screen.coinText->text());
      words.push_back(screen.resultText->text());
      // The frame has already run when the text is read, hence frame + 1; the first star is due
      // after 39 frames, 0.65 s, then 1.15 and 1.65.
      times.push_back((frame + 1) / double(kFps));
    }
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(coins, c.coins);
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.65 + 0.5 * i, kFrame);
    for (int i = 0; i < 3; ++i) {
      const auto* star =
          screen.stars->transform().child(i).gameObject().getComponent<engine::ui::Image>();
      // Earned stars are plain white, and any other colour counts as unearned. With two stars,
      // children 0 and 1 are white and child 2 is not.
      EXPECT_EQ(star->color() == engine::Color(1, 1, 1, 1), i < c.stars) << "star " << i;
    }
    // Angles are read from 0 to 360, so a tilt of -10 degrees comes back as 350. The two bounds
    // together accept -10.5 to 9.5 degrees.
    const float tilt = screen.resultText->transform().localEulerAngles().z;
    EXPECT_TRUE(tilt <= 9.5f || tilt >= 349.5f) << tilt;
  }
}

// The banked reward rings "IncCoin"; the early levels add "AnimalProgress" 0.15 s later.
TEST_F(LevelCompleteTest, TheRewardSoundsAndTheProgressSoundUpToLevelSeventeen) {
  // The two counters sit on either side of the limit, so the test fails if the limit moves by one
  // level in either direction.
  for (const int levelCounter : {17, 18}) {
    SCOPED_TRACE("levelCounter " + std::to_string(levelCounter));
    Win(levelCounter - 1, 3);
    ASSERT_NO_FATAL_FAILURE(RunToLastStar(3));
    EXPECT_TRUE(Playing("Combo3"));
    // 2.35 s is 141 frames. Stopping at 140 and then going on to 142 brackets the due frame,
    // proving that the sound starts there and was not already playing.
    engine.runFrames(static_cast<int>(2.35 * kFps) - 1);
    EXPECT_FALSE(Playing("IncCoin"));
    engine.runFrames(2);
    EXPECT_TRUE(Playing("IncCoin"));
    EXPECT_FALSE(Playing("AnimalProgress"));
    // Nine more frames make 151, one past the 2.5 s, or 150 frames, at which the progress sound is
    // due.
    engine.runFrames(static_cast<int>(0.15 * kFps));
    EXPECT_EQ(Playing("AnimalProgress"), levelCounter <= 17);
  }
}

TEST_F(LevelCompleteTest, BarPositionsOnABandEdgeBelongToTheLowerBand) {
  // Each pair of neighbours straddles an edge: 0.245 still pays 2 and 0.246 pays 4. The bands are
  // not symmetric, with 4 to the left of the 5 and 3 to its right.
  const std::pair<float, int> cases[] = {{0, 2},      {0.245f, 2}, {0.246f, 4}, {0.415f, 4},
                                         {0.416f, 5}, {0.557f, 5}, {0.558f, 3}, {0.755f, 3},
                                         {0.756f, 2}, {1, 2}};
  LevelComplete& screen = Win(3, 3);
  // The shown amount is the counted gold times the multiplier, so all three stars must be in
  // first; at 0.5 it reads 150 * 5 = 750.
  ASSERT_NO_FATAL_FAILURE(RunToLastStar(3));
  for (const auto& [x, multiplier] : cases) {
    SCOPED_TRACE(x);
    EXPECT_EQ(LevelComplete::MultiplierAt(x), multiplier);
    screen.MultiplierUpdate(x);
    EXPECT_EQ(screen.doublecoinText->text(), std::to_string(150 * multiplier));
    // SetMultiplier takes the position last given to MultiplierUpdate. No frame runs between the
    // two calls, so the moving bar cannot replace it.
    screen.SetMultiplier();
    EXPECT_EQ(Game().coinMultiplier, multiplier);
  }
}

TEST_F(LevelCompleteTest, AMultiplierOfFourMakesTheRewardSixHundred) {
  LevelComplete& screen = Win(3, 3);
  ASSERT_NO_FATAL_FAILURE(RunToLastStar(3));
  const int before = Coins().Balance();
  // 3.1 s lies after both the banking at 2.35 s and the double coins control at 3.0 s, so the
  // first 150 is already stored when the multiplier pays.
  engine.runFrames(static_cast<int>(3.1 * kFps));
  ASSERT_TRUE(screen.doubleCoinButton->activeSelf());
  EXPECT_EQ(Stored(StoredKeys::Gold), before + 150);
  // 0.3 lies in the band from 0.246 to 0.415, which pays 4.
  screen.MultiplierUpdate(0.3f);
  screen.SetMultiplier();
  Game().DoubleCoinReward();
  EXPECT_EQ(screen.coinText->text(), "+600");
  EXPECT_EQ(Coins().Balance(), before + 600) << "450 on top of the 150 already banked";
  EXPECT_FALSE(screen.doubleCoinButton->activeSelf());
  EXPECT_EQ(screen.paidMultiplier, 4);
  // The balance rises at once but storage follows with the coin animation; 2.4 s just covers the
  // 2.35 s that banking takes.
  engine.runFrames(static_cast<int>(2.4 * kFps));
  EXPECT_EQ(Stored(StoredKeys::Gold), before + 600);
}

TEST_F(LevelCompleteTest, AVideoControlFindsNoVideoSaysSoAndPaysNothing) {
  LevelComplete& screen = Win(3, 3);
  ASSERT_NO_FATAL_FAILURE(RunToLastStar(3));
  engine.runFrames(static_cast<int>(4.5 * kFps));
  const int banked = Stored(StoredKeys::Gold);
  // Set before the provider exists, so that no video can have been loaded by the time the control
  // is pressed.
  engine.system<engine::AdMediation>().settings().fillRate = 0;
  ConnectAdService();
  engine.createObject("MediationAdProvider").addComponent<MediationAdProvider>();
  engine.createObject("AdManager").addComponent<AdManager>();
  // Capturing starts after the services are up, so only messages caused by the press are counted.
  engine::LogCapture log;
  // 0.5 lies in the band that pays 5, a value the game could not hold by default.
  screen.MultiplierUpdate(0.5f);
  Press(*screen.doubleCoinButton);
  EXPECT_EQ(Game().coinMultiplier, 5) << "the control freezes the multiplier first";
  EXPECT_EQ(log.count("Ad not ready"), 1);
  ASSERT_NE(engine.find("Notification"), nullptr);
  EXPECT_EQ(engine.find("Notification")->getComponentInChildren<engine::ui::Text>()->text(),
            "Please Try Again");
  engine.runFrames(3 * kFps);
  EXPECT_EQ(Stored(StoredKeys::Gold), banked);
  // 1 means that no multiplier has been paid. The frozen 5 stays in the game's own field, and the
  // control remains so the player can try again.
  EXPECT_EQ(screen.paidMultiplier, 1);
  EXPECT_TRUE(screen.doubleCoinButton->activeSelf());
}

TEST_F(LevelCompleteTest, AClaimPaidBeforeTheDeclineIsDueKeepsItAwayAndOneAfterHidesIt) {
  struct Case {
    const char* when;
    double paidAt;  // seconds after the last star
  };
  // The decline is due at 7.5 s and the claim control at 4.5 s, so 5.0 pays while the decline is
  // still pending and 8.0 pays while it is showing.
  for (const Case& c : {Case{"before", 5.0}, Case{"after", 8.0}}) {
    SCOPED_TRACE(c.when);
    LevelComplete& screen = Win(2, 3);
    ASSERT_NO_FATAL_FAILURE(RunToLastStar(3));
    engine.runFrames(static_cast<int>(c.paidAt * kFps));
    EXPECT_EQ(screen.loseText->activeSelf(), c.paidAt > 7.5);
    PayClaim();
    // Paid at 5.0 s, four more seconds reach 9.0 s and so pass the 7.5 s mark. Testing every frame
    // also catches a decline that would flash up and vanish again.
    for (int frame = 0; frame < 4 * kFps; ++frame) {
      engine.runFrame();
      ASSERT_FALSE(screen.loseText->activeSelf()) << "frame " << frame;
    }
    EXPECT_FALSE(screen.claimButton->activeSelf());
    EXPECT_FALSE(screen.unlockText->activeSelf());
    EXPECT_FALSE(screen._Slider->gameObject().activeSelf());
    EXPECT_TRUE(screen.doubleCoinButton->activeSelf());
    // The unlock turned the backdrop white and changed the area's scale, size and texts; closing
    // it has to put all of these back for the normal result screen.
    EXPECT_EQ(screen.bg->color(), engine::Color(0, 0, 0, 0.9f));
    EXPECT_EQ(screen.transform().child(2).localScale(), glm::vec3(1));
    EXPECT_FLOAT_EQ(UnlockAreaHeight(), 700);
    EXPECT_EQ(screen.progressText->text(), "");
    EXPECT_EQ(screen.animalUnlockText->text(), "");
  }
}

TEST_F(LevelCompleteTest, DecliningClosesTheUnlockAndReportsTheAnimal) {
  LevelComplete& screen = Win(2, 3);
  ASSERT_NO_FATAL_FAILURE(RunToLastStar(3));
  // 7.6 s is six frames after the decline is due, which leaves room for the tween chain's slack.
  engine.runFrames(static_cast<int>(7.6 * kFps));
  ASSERT_TRUE(screen.loseText->activeSelf());
  engine::LogCapture log;
  Press(*screen.loseText);
  EXPECT_EQ(log.count("lose claim"), 1);
  EXPECT_FALSE(screen.loseText->activeSelf());
  EXPECT_FALSE(screen.claimButton->activeSelf());
  // The double coins control was held back by the unlock, and it comes once the unlock is closed,
  // whether by claim or by decline.
  EXPECT_TRUE(screen.doubleCoinButton->activeSelf());
}

// No star pays nothing, yet the continue control comes when it would after one star.
TEST_F(LevelCompleteTest, WithoutStarsNothingPaysButContinueStillComes) {
  struct Case {
    int level, stars;
    double continues;  // seconds after the screen opened
  };
  // The first star would start at 0.65 s, so continue is due at 0.65 + 4.25 = 4.9 s, or 0.65 +
  // 4.75 = 5.4 s on level 1. Four deaths, given as -1 stars, must act like three.
  for (const Case& c : {Case{3, 0, 4.9}, Case{3, -1, 4.9}, Case{1, 0, 5.4}}) {
    SCOPED_TRACE(std::to_string(c.stars) + " stars at level " + std::to_string(c.level));
    LevelComplete& screen = Win(c.level, c.stars);
    const std::optional<double> shown =
        SecondsUntil([&] { return screen.continueButton->activeSelf(); }, 8);
    ASSERT_TRUE(shown.has_value());
    EXPECT_NEAR(*shown, c.continues, kFrame);
    // Two more seconds make sure that nothing is paid late, since the double coins control and the
    // banking would both have been due before continue.
    engine.runFrames(2 * kFps);
    EXPECT_EQ(screen.currentGold, 0);
    EXPECT_FALSE(screen.earnCoins->activeSelf());
    EXPECT_FALSE(screen.doubleCoinButton->activeSelf());
    // The key itself must be missing: banking a reward of zero would already create it.
    EXPECT_FALSE(engine::Prefs::hasKey(StoredKeys::Gold));
  }
}

// The crowd gathers over the reward as the coin sounds play and lands on the counter's coin as the
// reward is banked and the balance punches; the coin ends at its own size.
TEST_F(LevelCompleteTest, CoinsFlyToTheCounterWhichEndsWhereItWas) {
  Win(3, 3);
  ASSERT_NO_FATAL_FAILURE(RunToLastStar(3));
  engine::GameObject& counter = Hud().goldGO->transform().find("Coin")->gameObject();
  // The resting scale is taken before the coins arrive, since their landing animates this object
  // and could leave it slightly off size.
  const glm::vec3 rest = counter.transform().localScale();
  engine::Transform& area = Hud().coinSpawnArea->transform();
  auto flying = [&] {
    int count = 0;
    for (engine::Transform* coin : area.children())
      if (!coin->gameObject().destroyQueued()) ++count;
    return count;
  };
  engine.runFrames(static_cast<int>(1.5 * kFps));
  EXPECT_EQ(flying(), 10);
  engine::GameObject& balance = Hud().goldText->gameObject();
  bool punched = false;
  // The punch is brief and returns to normal size, so every frame has to be sampled. The 60 frames
  // run from 1.5 to 2.5 s and cover the banking at 2.35 s.
  for (int frame = 0; frame < kFps; ++frame) {
    engine.runFrame();
    punched = punched || balance.transform().localScale() != glm::vec3(1);
  }
  EXPECT_EQ(flying(), 0);
  EXPECT_TRUE(punched) << "the balance punches as it grows";
  EXPECT_EQ(counter.transform().localScale(), rest);
}

TEST_F(LevelCompleteTest, ContinueAsksForAnInterstitialAndLoadsTheNextLevel) {
  LevelComplete& screen = Win(3, 3);
  ASSERT_NO_FATAL_FAILURE(RunToLastStar(3));
  // Continue is due at 4.25 s on this level, which is 255 frames; 4.3 s gives three more.
  engine.runFrames(static_cast<int>(4.3 * kFps));
  ASSERT_TRUE(screen.continueButton->activeSelf());
  Press(*screen.continueButton);
  RunToReload();
  EXPECT_EQ(Game().levelCounter, 4);
  EXPECT_EQ(Stored(StoredKeys::Gold), Coins().Balance());
}

// The skin offer comes on every fifth won level, through the continue control, for the level's
// creature owning the fewest skins among those that can still get one.
TEST_F(LevelCompleteTest, TheSkinOfferComesEveryFifthWonLevelForACreatureThatCanStillGetOne) {
  struct Case {
    const char* what;
    int level;  // won
    bool bonus;
    bool creaturesFull;  // every creature of the level owns three skins
    bool offer;
  };
  const Case cases[] = {
      {"fourth level", 4, false, false, false},
      {"fifth level", 5, false, false, true},
      {"tenth level, with its animal unlock", 10, false, false, true},
      {"bonus course", 5, true, false, false},
      {"no creature can get a skin", 5, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Win is spelled out here because the skins and the bonus flag must be set after the scene has
    // loaded and before the race completes.
    Store(StoredKeys::LevelManager, c.level - 1);
    Store(StoredKeys::LevelCounter, c.level);
    Load();
    std::vector<int> creatures;
    for (int i = 0; i < kAnimalCount; ++i)
      if (Hud().animalButtons[i]->gameObject().activeSelf()) creatures.push_back(i);
    // The expectations rest on a second creature, so a level with fewer would index past the end.
    ASSERT_GE(creatures.size(), 2u);
    // The first creature is dressed furthest; the second is the one that needs a skin most.
    Skins()._SkinData[creatures[0]].unlockSkin = {1, 2};
    // Every other creature owns one skin, so with three or more there is a tie, and the test
    // expects the first of the tied ones. Owning skin 3 leaves only 1 and 2 to be offered.
    for (size_t i = 1; i < creatures.size(); ++i) Skins()._SkinData[creatures[i]].unlockSkin = {3};
    if (c.creaturesFull)
      for (int animal : creatures) Skins()._SkinData[animal].unlockSkin = {1, 2, 3};
    Game().isBonusLevel = c.bonus;
    Player::Instance()->deadCounter = 0;
    Hud().OnRaceComplete(true, "", "");
    LevelComplete& screen = Screen();
    // Taken before continue is pressed, so that the later comparison shows whether the press alone
    // has loaded a scene.
    const int loads = engine.sceneLoads();
    ASSERT_NO_FATAL_FAILURE(Continue());
    EXPECT_EQ(screen.OffersSkin(), c.offer);
    if (!c.offer) {
      ASSERT_NO_FATAL_FAILURE(RunToReload()) << "continue leaves at once";
      EXPECT_EQ(Game().levelCounter, c.level + 1);
      continue;
    }
    EXPECT_EQ(screen.animalIndex, creatures[1]);
    const SkinData& offered = Skins()._SkinData[creatures[1]];
    EXPECT_TRUE(offered.upgradeSkinIndex == 1 || offered.upgradeSkinIndex == 2)
        << "a skin it does not own: " << offered.upgradeSkinIndex;
    EXPECT_FALSE(screen.continueButton->activeSelf());
    // Matters most for level 10, which also has an animal unlock due. Six seconds from continue at
    // 4.25 s reach 10.25 s, past both its claim at 4.5 s and its decline at 7.5 s.
    for (int frame = 0; frame < 6 * kFps; ++frame) {
      engine.runFrame();
      ASSERT_FALSE(screen.claimButton->activeSelf() || screen.loseText->activeSelf())
          << "the animal unlock gave way, frame " << frame;
    }
    EXPECT_EQ(engine.sceneLoads(), loads) << "the offer waits for its answer";
    EXPECT_TRUE(screen.newSkinPanel->activeSelf());
  }
}

// From the press on continue: the backdrop turns white over 1 s, the panel grows for 0.4 s, the
// claim control comes with it and the decline 3 s later.
TEST_F(LevelCompleteTest, TheSkinOfferShowsItsPanelThenItsClaimThenItsDecline) {
  LevelComplete& screen = OpenSkinOffer(5);
  EXPECT_TRUE(Playing("AnimalUnlock"));
  EXPECT_FALSE(screen.doubleCoinButton->activeSelf());
  EXPECT_FALSE(screen._Slider->gameObject().activeSelf());
  // The three waits run one after another, each from where the last one stopped, so the decline
  // comes about 1.0 + 0.4 + 3.0 = 4.4 s after the press.
  const std::optional<double> panel =
      SecondsUntil([&] { return screen.newSkinPanel->activeSelf(); }, 2);
  ASSERT_TRUE(panel.has_value());
  EXPECT_NEAR(*panel, 1.0, 2 * kFrame);
  EXPECT_EQ(screen.bg->color(), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(screen.transform().child(2).localScale(), glm::vec3(0)) << "the unlock area is gone";
  EXPECT_EQ(screen.titleText->color(), screen.titleOnLight)
      << "the title darkens with the backdrop";
  // Makes sure that the colour really is dark, ignoring alpha: a grey of 0.2 has length 0.35 and
  // passes, while 0.3 gives 0.52 and fails.
  EXPECT_LT(glm::length(glm::vec3(screen.titleText->color())), 0.5f);
  const std::optional<double> claim =
      SecondsUntil([&] { return screen.skinClaimButton->activeSelf(); }, 1);
  ASSERT_TRUE(claim.has_value());
  EXPECT_NEAR(*claim, 0.4, 2 * kFrame);
  EXPECT_EQ(screen.newSkinPanel->transform().localScale(), glm::vec3(1));
  EXPECT_TRUE(screen.ps->activeSelf());
  const std::optional<double> decline =
      SecondsUntil([&] { return screen.lossSkinButton->activeSelf(); }, 4);
  ASSERT_TRUE(decline.has_value());
  EXPECT_NEAR(*decline, 3.0, 2 * kFrame);

  // The panel shows the animal and the coat of the skin on offer, as its upgrade button does.
  const int animal = screen.animalIndex;
  // Skins are numbered from 1 and the sprites from 0, hence the - 1.
  EXPECT_EQ(screen.skinCoatImage->sprite(),
            Hud()._UnlockManager[animal]._Sprite[Skins()._SkinData[animal].upgradeSkinIndex - 1]);
  EXPECT_EQ(screen.skinAnimalImage->sprite(),
            engine::ui::Sprites::get(AnimalName(static_cast<Animals>(animal))));
}

// The claim video pays the offered skin, saved at once, and says so; the popup's OK leaves.
TEST_F(LevelCompleteTest, AClaimedSkinIsGrantedSavedAndAnnouncedAndOkLeaves) {
  ASSERT_NO_FATAL_FAILURE(ConnectAds(true));
  LevelComplete& screen = OpenSkinOffer(5);
  ASSERT_TRUE(RunUntil([&] { return screen.skinClaimButton->activeSelf(); }, 2 * kFps));
  const int animal = screen.animalIndex;
  // Read before the claim, because the grant may change what the creature is offered next.
  const int offer = Skins()._SkinData[animal].upgradeSkinIndex;
  Press(*screen.skinClaimButton);
  ASSERT_TRUE(RunUntil([&] { return !screen.SkinOfferOpen(); }, 10 * kFps));
  const auto stored = nlohmann::json::parse(engine::Prefs::getString(StoredKeys::SkinData));
  EXPECT_EQ(stored["Items"][animal]["currentSkin"], offer);
  // The creature owned nothing before, so the saved list holds exactly the offered skin. It is
  // read from storage, since memory alone would not show that the grant was saved.
  EXPECT_EQ(stored["Items"][animal]["unlockSkin"], nlohmann::json::array({offer}));
  EXPECT_TRUE(Skins().popup->activeInHierarchy());
  EXPECT_TRUE(screen.PopupOkButton->activeInHierarchy());
  EXPECT_EQ(Skins().popupTitle->text(), "CONGRATULATION");
  EXPECT_EQ(Skins().popupContent->text(), "YOU HAVE UNLOCKED NEW SKIN");
  EXPECT_FALSE(screen.skinClaimButton->activeSelf()) << "paid once";
  // The decline is due 3 s after the claim control, so four seconds pass that moment and show that
  // the payment cancelled it.
  engine.runFrames(4 * kFps);
  EXPECT_FALSE(screen.lossSkinButton->activeSelf()) << "nothing left to decline";
  // The one load is the one Win made, so the grant itself has not left the screen.
  EXPECT_EQ(engine.sceneLoads(), 1) << "the popup waits for its OK";
  Press(*screen.PopupOkButton);
  ASSERT_NO_FATAL_FAILURE(RunToReload());
  EXPECT_EQ(Game().levelCounter, 6) << "on to the next level";
  EXPECT_EQ(Skins()._SkinData[animal].currentSkin, offer);
}

// A video that is not there pays nothing and leaves the offer to be declined; declining grants
// nothing and leaves as continue does. A reward that comes once the offer is gone pays nothing.
TEST_F(LevelCompleteTest, AnUnpaidSkinOfferIsDeclinedAndGrantsNothing) {
  ASSERT_NO_FATAL_FAILURE(ConnectAds(false));
  LevelComplete& screen = OpenSkinOffer(5);
  ASSERT_TRUE(RunUntil([&] { return screen.skinClaimButton->activeSelf(); }, 2 * kFps));
  const int animal = screen.animalIndex;
  // Opened just before the press, so that messages from starting the services are not counted.
  engine::LogCapture log;
  Press(*screen.skinClaimButton);
  EXPECT_EQ(log.count("Ad not ready"), 1);
  ASSERT_TRUE(RunUntil([&] { return screen.lossSkinButton->activeSelf(); }, 4 * kFps));
  Press(*screen.lossSkinButton);
  ASSERT_NO_FATAL_FAILURE(RunToReload());
  EXPECT_EQ(Game().levelCounter, 6) << "on to the next level";
  // Skin data is written only by a grant, so the key must not exist after a decline.
  EXPECT_FALSE(engine::Prefs::hasKey(StoredKeys::SkinData)) << "nothing granted";
  EXPECT_TRUE(Skins()._SkinData[animal].unlockSkin.empty());
  // By now the scene has reloaded, so this stands for a reward that arrives late. It must be
  // refused, and the list is read again to show that it changed nothing.
  EXPECT_FALSE(AdManager::Instance()->Pay(RVtype::ClaimSkin)) << "no offer on screen to pay";
  EXPECT_TRUE(Skins()._SkinData[animal].unlockSkin.empty());
}

}  // namespace
