// The feeding screen in the real game scene on the manual clock, with the platform's local clock
// set by the test: which animals it shows, what bought and mystery food fill and cost, the
// refusals, the 24-hour reset and the badge, the tutorial and its daily reminder, damaged stored
// data.
#include "game/progression/FoodManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/AppServices.h"
#include "game/ads/AdGameLink.h"
#include "game/flow/VideoPayouts.h"
#include "game/progression/FeedDate.h"
#include "game/progression/SkinManager.h"
#include "game/settings/AudioManager.h"
#include "tests/game/flow/FlowScene.h"

namespace {

// Stored entries sit at the position given by the animal's enum value, so this index picks the
// leopard in the stored list and in _FeedAnimals alike. It is not a position in the paging order.
constexpr int kLeopard = static_cast<int>(Animals::Leopard);
constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;

// Each test writes its settings to the store first and then calls Load(), because the scene takes
// its starting state from the store. A case loop that needs a new starting state therefore stores
// and loads again.
class FoodManagerTest : public FlowScene {
 protected:
  // The starting state keeps the first tutorial out of the way: it is marked finished, and level 8
  // is past level 4, where the badge and the tutorial begin. Tests about those overwrite the two
  // values before Load().
  FoodManagerTest() {
    // The clock function reads the field at each call instead of holding a copy, so the stored
    // times and the game's idea of now come from one value.
    engine.system<engine::AppServices>().setClock([this] { return now; });
    StoredSettings::SetBool(StoredKeys::IsFoodTutorialFinish, true);
    Store(StoredKeys::LevelCounter, 8);
  }

  FoodManager& Food() { return *FoodManager::Instance(); }
  // The stored time of a moment some seconds before now.
  std::string Before(std::int64_t seconds) const {
    // Goes through UTC seconds so that day and month borders need no care. now is 15:30 an hour
    // east, which is 14:30 UTC, so Before(kHour) stands for 13:30 UTC. A negative argument gives a
    // time ahead of the clock.
    return FeedDate::Text(engine::fromUtcSeconds(engine::utcSeconds(now) - seconds, 3600));
  }
  // Stores the leopard (the first animal of every order) at a fill, fed some seconds ago; every
  // other animal full and just fed.
  void StoreLeopard(float fill, std::int64_t secondsAgo = kHour, float pre = -1) {
    // The other animals are stored at 100 and fed a minute ago, so neither the badge nor a reset
    // can come from them; what a test sees is due to the leopard.
    std::vector<FeedAnimals> animals;
    for (int i = 0; i < kAnimalCount; ++i)
      animals.push_back(
          {std::string(AnimalName(static_cast<Animals>(i))), 100, 0, 0, 100, 100, Before(kMinute)});
    // A negative pre means that the uncut sum equals the fill. Passing it separately describes an
    // animal whose last food went past the limit, such as a fill of 60 with 80 counted.
    animals[kLeopard] = {"Leopard", fill, 0, 0, 100, pre < 0 ? fill : pre, Before(secondsAgo)};
    engine::Prefs::setString(StoredKeys::FeedAnimals, JsonHelper::ToJson(animals, true));
  }
  FeedAnimals StoredLeopard() const {
    // Parses the store and not the manager's own list, so a check through this helper proves that
    // the value was saved. at() throws when the saved list is too short to hold the leopard.
    return JsonHelper::FromJson<FeedAnimals>(engine::Prefs::getString(StoredKeys::FeedAnimals))
        .at(kLeopard);
  }
  // The bar on the screen can lag behind the stored fill while food is flying or the bar climbs,
  // so the tests check the two separately.
  float Bar() { return Food().levelSlider->value(); }
  std::string Toast() {
    engine::GameObject* toast = engine.find("Notification");
    if (!toast) return "";
    return toast->getComponentInChildren<engine::ui::Text>(true)->text();
  }
  // A name that is not in the sound list gives false, just like a silent sound. A check that
  // something is silent therefore means more when a later one finds the same name playing.
  bool Playing(std::string_view sound) {
    for (const Sound& s : AudioManager::Instance()->sounds)
      if (s.name == sound) return s.source->isPlaying();
    return false;
  }
  bool Badge() { return Food().notificationIcon->activeSelf(); }
  bool TapToPlay() { return Hud().tapToPlayButton->activeSelf(); }

  // Running frames does not move this time, so a date saved during a test can be compared exactly
  // with FeedDate::Text(now), even after seconds of play.
  engine::LocalDateTime now{2026, 12, 24, 15, 30, 0, 3600};
};

// One more animal is shown for every two levels: counters 25 and 26 give 14 and 27 gives 15, where
// it stays, as 80 shows. A counter of 0 gives the full 15 and not the smallest number.
TEST_F(FoodManagerTest, TheLevelNumberSetsHowManyAnimalsCanBePagedThrough) {
  struct Case {
    int levelCounter;
    int shown;
  };
  for (const Case& c : std::vector<Case>{
           {1, 2}, {2, 2}, {3, 3}, {4, 3}, {5, 4}, {25, 14}, {26, 14}, {27, 15}, {80, 15}, {0, 15}})
    EXPECT_EQ(FoodManager::AnimalsToShow(c.levelCounter), c.shown) << c.levelCounter;

  for (const Case& c : std::vector<Case>{{1, 2}, {2, 2}, {26, 14}, {27, 15}}) {
    SCOPED_TRACE(c.levelCounter);
    Store(StoredKeys::LevelCounter, c.levelCounter);
    Load();
    const std::vector<Animals>& order = Game()._SequenceManager->animalOrder;
    // The animals that can be paged through are the first ones of the scene's sequence, in the
    // same order, not a selection of their own.
    ASSERT_EQ(Food().Order(), std::vector<Animals>(order.begin(), order.begin() + c.shown));
    // Back from the first goes to the last shown; forward from there to the first again.
    Food().OnChangeAnimal(false);
    // Paging wraps at the number shown and not at the length of the whole order: with 14 shown,
    // one step back from index 0 lands on 13.
    EXPECT_EQ(Food().currentAnimalIndex, c.shown - 1);
    EXPECT_EQ(Food().animalNameText->text(), AnimalName(order[c.shown - 1]));
    // showcaseAnimals is indexed by the animal's enum value, while currentAnimalIndex counts
    // positions in the order, so the order has to translate one into the other.
    EXPECT_TRUE(Food().showcaseAnimals[static_cast<int>(order[c.shown - 1])]->activeSelf());
    Food().OnChangeAnimal(true);
    EXPECT_EQ(Food().currentAnimalIndex, 0);
    EXPECT_FALSE(Food().showcaseAnimals[static_cast<int>(order[c.shown - 1])]->activeSelf());
  }
}

// The first food adds 20 for 1000 coins, the second 30 for 1500. From 60 the second one reaches 90
// uncut, so the bar stops at 75 while preSliderValue keeps 90; the price is not reduced for the
// part cut off.
TEST_F(FoodManagerTest, BoughtFoodFillsToSeventyFiveAtMostAndCostsItsPrice) {
  struct Case {
    float fill;
    // True feeds the first food, false the second.
    bool first;
    float bar;      // where the bar stops
    float counted;  // preSliderValue: the uncut sum
    int spent;
  };
  for (const Case& c : std::vector<Case>{{0, true, 20, 20, 1000},
                                         {50, true, 70, 70, 1000},
                                         {60, true, 75, 80, 1000},
                                         {60, false, 75, 90, 1500},
                                         {40, false, 70, 70, 1500}}) {
    SCOPED_TRACE(testing::Message() << c.fill << (c.first ? " first" : " second"));
    Store(StoredKeys::Gold, 5000);
    StoreLeopard(c.fill);
    Load();
    Food().OnFeedAnimal(c.first);
    // No frame has run since the feeding, so the price and the new fill must both be saved by the
    // time OnFeedAnimal returns, not when the food arrives. Otherwise leaving during the flight
    // could keep one without the other.
    EXPECT_EQ(Coins().Balance(), 5000 - c.spent);
    EXPECT_EQ(Stored(StoredKeys::Gold), 5000 - c.spent) << "the coins and the food go together";
    EXPECT_FLOAT_EQ(StoredLeopard().levelSliderValue, c.bar);
    EXPECT_FALSE(Food().previousButton->interactable()) << "no paging while the food flies";
    // Two seconds cover both the flight of the food and the climb of the bar; the uncut sum and
    // the date are checked after that.
    RunSeconds(2);
    EXPECT_FLOAT_EQ(Bar(), c.bar);
    EXPECT_EQ(Food().sliderValueText->text(), std::to_string(static_cast<int>(c.bar)));
    EXPECT_FLOAT_EQ(Food().preSliderValue, c.counted);
    EXPECT_FLOAT_EQ(StoredLeopard().preSliderValue, c.counted);
    EXPECT_EQ(StoredLeopard().date, FeedDate::Text(now));
    EXPECT_TRUE(Food().previousButton->interactable());
    EXPECT_FALSE(Food().isFull);
  }
}

// The limit has to count food that is still flying. From 50 the first food makes 70, the second is
// sold because 5 are still free, and the third is refused, so 1000 + 1500 of the 5000 coins are
// spent.
TEST_F(FoodManagerTest, FoodOnItsWayCountsTowardsTheLimitSoNothingIsSoldBeyondIt) {
  Store(StoredKeys::Gold, 5000);
  StoreLeopard(50);
  Load();
  Food().OnFeedAnimal(true);  // 70 on its way
  // Searches anew at each call, because the flying picture exists just for the length of the
  // flight and a kept pointer would outlive it.
  const auto flying = [this] { return Food().foodImage[0]->transform().find("FlyingFood"); };
  EXPECT_NE(flying(), nullptr);
  EXPECT_FALSE(Food().foodButtons[0]->interactable()) << "until the food arrives";
  Food().OnFeedAnimal(false);  // 5 more reach the limit
  // The call goes straight to the manager, past the first food's disabled button, so it is the
  // fill limit that refuses here and not the button.
  Food().OnFeedAnimal(true);   // nothing left to buy
  EXPECT_EQ(Toast(), "GIVE MYSTERY FOOD\nTO ANIMAL.");
  EXPECT_EQ(Coins().Balance(), 2500);
  // At 0.8 s the food has arrived and the bite is heard; the remaining 1.2 s let the bar finish
  // its climb.
  RunSeconds(0.8);
  EXPECT_EQ(flying(), nullptr) << "eaten";
  EXPECT_TRUE(Food().foodButtons[0]->interactable());
  EXPECT_TRUE(Playing("FoodBite"));
  RunSeconds(1.2);
  EXPECT_FLOAT_EQ(Bar(), 75);
  EXPECT_FLOAT_EQ(StoredLeopard().levelSliderValue, 75);
  EXPECT_EQ(Stored(StoredKeys::Gold), 2500);
}

// The toast depends on the fill first: 100 is not hungry, and from 75 up to there just the mystery
// food helps. 999 coins are one short of the cheaper food's 1000.
TEST_F(FoodManagerTest, RefusalsAreToastsAndChargeNothing) {
  struct Case {
    float fill;
    int gold;
    const char* toast;
  };
  for (const Case& c : std::vector<Case>{{100, 5000, "I AM NOT HUNGRY NOW."},
                                         {75, 5000, "GIVE MYSTERY FOOD\nTO ANIMAL."},
                                         {80, 5000, "GIVE MYSTERY FOOD\nTO ANIMAL."},
                                         {40, 999, "NOT ENOUGH COINS"}}) {
    SCOPED_TRACE(c.toast);
    Store(StoredKeys::Gold, c.gold);
    StoreLeopard(c.fill);
    // Taken before Load(), so the comparison at the end also shows that neither loading nor the
    // refusal rewrites the saved list.
    const std::string stored = engine::Prefs::getString(StoredKeys::FeedAnimals);
    Load();
    Food().OnFeedAnimal(true);
    EXPECT_EQ(Toast(), c.toast);
    RunSeconds(2);
    EXPECT_EQ(Coins().Balance(), c.gold);
    EXPECT_EQ(Stored(StoredKeys::Gold), c.gold);
    EXPECT_FLOAT_EQ(Bar(), c.fill);
    EXPECT_EQ(engine::Prefs::getString(StoredKeys::FeedAnimals), stored);
  }
  // A full animal does not ask for the mystery food's video either.
  StoreLeopard(100);
  Load();
  Food().OnSpecialFood();
  EXPECT_EQ(Toast(), "I AM NOT HUNGRY NOW.");
}

// The mystery food ignores the limit of bought food: it starts from empty, from part way and from
// 75, where bought food stops, and ends at 100 each time.
TEST_F(FoodManagerTest, TheMysteryFoodFillsAnyBarToExactlyOneHundred) {
  for (float fill : {0.0f, 37.0f, 75.0f}) {
    SCOPED_TRACE(fill);
    StoreLeopard(fill);
    Load();
    EXPECT_TRUE(Food().dialogueBalloon->gameObject().activeSelf());
    Food().OnClickFood();
    RunSeconds(1);
    // The video's payout, as the ad service delivers it.
    ConnectAdService();
    // at() throws if the connection did not register this payout. The assertion stops the test
    // when the payout reports failure, since everything below depends on it.
    ASSERT_TRUE(AdGameLink::Get().payouts.at(RVtype::MysteryFood)());
    // The animal counts as full as soon as the payout runs, well before the bar gets there, and
    // the mystery food's button is locked for that time.
    EXPECT_TRUE(Food().isFull);
    EXPECT_FALSE(Food().foodButtons[2]->interactable());
    RunSeconds(1.25);
    EXPECT_TRUE(Playing("MystryFood"));
    // The bar climbs to the top one step a frame; the level-up comes with the last step.
    for (int frame = 0; frame < 200 && Bar() < 100; ++frame) engine.runFrame();
    // The loop above gives up after 200 frames, so a bar that stops short fails here instead of
    // running on without end.
    EXPECT_FLOAT_EQ(Bar(), 100);
    EXPECT_TRUE(Playing("AnimalLevelUp"));
    EXPECT_TRUE(Food().StarEffect->isPlaying());
    EXPECT_FALSE(Food().dialogueBalloon->gameObject().activeSelf());
    // The voice must not start together with the level-up sound; the check a second later shows
    // that it does come.
    EXPECT_FALSE(Playing("Leopard"));
    RunSeconds(1);
    EXPECT_TRUE(Playing("Leopard")) << "the animal's voice a second after the level-up";
    EXPECT_FLOAT_EQ(StoredLeopard().levelSliderValue, 100);
    EXPECT_FLOAT_EQ(StoredLeopard().preSliderValue, 100);
    EXPECT_TRUE(Food().foodButtons[2]->interactable());
    Food().OnFeedAnimal(false);
    EXPECT_EQ(Toast(), "I AM NOT HUNGRY NOW.");
  }
}

// The reset turns on at 24 hours: a minute less keeps the fill of 60, a minute more starts at 0. A
// time ahead of the clock keeps the fill too, with a warning.
TEST_F(FoodManagerTest, AnAnimalNotFedForMoreThanADayIsHungryAgain) {
  struct Case {
    const char* why;
    std::int64_t secondsAgo;
    float startsAt;
    bool warned;
  };
  for (const Case& c : std::vector<Case>{
           {"23 h 59 min ago", 24 * kHour - kMinute, 60, false},
           {"24 h 1 min ago", 24 * kHour + kMinute, 0, false},
           {"a week ago", 7 * 24 * kHour, 0, false},
           {"in the future: the clock was set back", -48 * kHour, 60, true},
       }) {
    SCOPED_TRACE(c.why);
    Store(StoredKeys::Gold, 5000);
    // The fill is 60 but 80 is already counted, as after bought food that overshot. This makes the
    // feeding below show which of the two numbers decides whether more can be sold.
    StoreLeopard(60, c.secondsAgo, 80);
    engine::LogCapture log;
    Load();
    EXPECT_FLOAT_EQ(Bar(), c.startsAt);
    EXPECT_EQ(log.count(engine::LogLevel::warning, "ahead of the clock"), c.warned ? 1 : 0);
    // Fed again: a reset animal takes bought food up to 75 once more.
    Food().OnFeedAnimal(false);
    RunSeconds(2);
    // With 80 counted the food is refused and the bar stays at 60, although 60 is below 75. After
    // a reset it reaches 30, which needs the counted sum to be cleared along with the fill.
    EXPECT_FLOAT_EQ(Bar(), c.startsAt == 0 ? 30 : 60) << "one more food at most";
  }
}

// Reading the time as now gives an age of zero, so a damaged date costs the player no progress and
// starts no reminder.
TEST_F(FoodManagerTest, AStoredTimeThatCannotBeReadCountsAsNow) {
  for (const char* text : {"yesterday", "12abc", "-1", "99999999999999999999999"}) {
    SCOPED_TRACE(text);
    // The others carry readable times and stand above the badge's 90, which leaves the leopard's
    // date as the one damaged entry of the list.
    std::vector<FeedAnimals> animals(kAnimalCount, {"", 95, 0, 0, 100, 95, Before(kMinute)});
    animals[kLeopard] = {"Leopard", 60, 0, 0, 100, 60, text};
    engine::Prefs::setString(StoredKeys::FeedAnimals, JsonHelper::ToJson(animals, true));
    engine::Prefs::setString(StoredKeys::GetPrevDate, text);
    engine::LogCapture log;
    Load();
    EXPECT_FLOAT_EQ(Bar(), 60) << "not a reset";
    EXPECT_FALSE(Food().isTutorial) << "nor a reminder";
    // One warning is for the leopard's date and one for GetPrevDate, which holds the same text.
    EXPECT_EQ(log.count(engine::LogLevel::warning, "cannot be read"), 2);
  }
}

// The day's reset has to come before the badge is worked out: a leopard stored at 100 but fed 25
// hours ago counts as 0 and brings the badge. At level 3 a fill of 10 does not.
TEST_F(FoodManagerTest, TheBadgeShowsWhileAShownAnimalIsBelowNinety) {
  struct Case {
    const char* why;
    int levelCounter;
    float leopard;
    std::int64_t fedAgo;
    bool badge;
  };
  for (const Case& c : std::vector<Case>{
           {"every animal full", 8, 100, kHour, false},
           {"the leopard at 89", 8, 89, kHour, true},
           {"the leopard at 90", 8, 90, kHour, false},
           {"the leopard hungry again after a day", 8, 100, 25 * kHour, true},
           {"not before level 4", 3, 10, kHour, false},
       }) {
    SCOPED_TRACE(c.why);
    Store(StoredKeys::LevelCounter, c.levelCounter);
    StoreLeopard(c.leopard, c.fedAgo);
    Load();
    EXPECT_EQ(Badge(), c.badge);
  }
  // Feeding the last hungry animal to the top clears the badge.
  Store(StoredKeys::LevelCounter, 8);
  StoreLeopard(50);
  Load();
  ASSERT_TRUE(Badge());
  // Feeds the mystery food directly, without the video; four seconds are enough for the flight and
  // the climb from 50 to 100.
  Food().FeedSpecialFood();
  RunSeconds(4);
  EXPECT_FALSE(Badge());
}

// The first feeding ends the tutorial at once, before a frame runs, and is paid for as usual: 5000
// - 1000 = 4000. The finish is saved, so the next load does not start it again.
TEST_F(FoodManagerTest, TheTutorialStartsAtLevelFourAndEndsWithTheFirstFeeding) {
  StoredSettings::SetBool(StoredKeys::IsFoodTutorialFinish, false);
  Store(StoredKeys::LevelCounter, 4);
  Store(StoredKeys::Gold, 5000);
  Load();
  ASSERT_TRUE(Food().isTutorial);
  EXPECT_FALSE(TapToPlay());
  // Checked with an assertion because the lines below look inside the popup.
  ASSERT_TRUE(SkinManager::Instance()->popup);
  EXPECT_TRUE(SkinManager::Instance()->popup->activeSelf());
  EXPECT_EQ(SkinManager::Instance()->popupTitle->text(), "ANIMALS ARE TIRED");
  EXPECT_EQ(SkinManager::Instance()->popupContent->text(),
            "YOUR ANIMALS ARE HUNGRY.\nFEED YOUR ANIMALS.");
  EXPECT_TRUE(Food().tutorialHand->activeSelf());
  EXPECT_TRUE(Food().tutorialHandFoodButton->activeSelf());
  EXPECT_FALSE(Food().isDateChecked) << "no daily reminder on top of the tutorial";

  Food().OnClickFood();
  Food().OnFeedAnimal(true);
  EXPECT_FALSE(Food().isTutorial);
  EXPECT_TRUE(TapToPlay());
  EXPECT_FALSE(Food().tutorialHand->activeSelf());
  EXPECT_FALSE(Food().tutorialHandFoodButton->activeSelf());
  EXPECT_TRUE(StoredBool(StoredKeys::IsFoodTutorialFinish));
  EXPECT_EQ(Coins().Balance(), 4000);

  Load();
  EXPECT_FALSE(Food().isTutorial) << "once only";
}

// Without a connection no video can be shown, so OnSpecialFood gives the food directly. No coins
// were stored, and the balance of 0 shows that nothing was charged.
TEST_F(FoodManagerTest, WithoutInternetTheTutorialsMysteryFoodIsFree) {
  StoredSettings::SetBool(StoredKeys::IsFoodTutorialFinish, false);
  Store(StoredKeys::LevelCounter, 4);
  engine.system<engine::AppServices>().setReachability(engine::Reachability::notReachable);
  Load();
  ASSERT_TRUE(Food().isTutorial);
  Food().OnSpecialFood();
  EXPECT_FALSE(Food().isTutorial);
  RunSeconds(4);
  EXPECT_FLOAT_EQ(Bar(), 100);
  EXPECT_EQ(Coins().Balance(), 0);
}

// The first OnClickFood opens the screen and the second closes it. The tutorial hides the
// tap-to-play button, so leaving without feeding has to bring it back, or no race could be
// started.
TEST_F(FoodManagerTest, LeavingTheScreenEndsTheTutorialSoTheRaceCanStart) {
  StoredSettings::SetBool(StoredKeys::IsFoodTutorialFinish, false);
  Store(StoredKeys::LevelCounter, 4);
  Load();
  ASSERT_FALSE(TapToPlay());
  Food().OnClickFood();
  Food().OnClickFood();
  RunSeconds(1.5);
  EXPECT_FALSE(Food().isTutorial);
  EXPECT_TRUE(TapToPlay());
  EXPECT_TRUE(Hud().mainPagePanel->activeSelf());
  EXPECT_FALSE(Food().foodPanel->activeSelf());
}

// The fixture has marked the first tutorial as finished, so the tutorial seen here comes from the
// reminder. An empty stored day, as before the first feeding, does not count as a day missed.
TEST_F(FoodManagerTest, TheDailyReminderRunsTheTutorialAfterADayWithoutFeeding) {
  struct Case {
    const char* why;
    std::string prevDate;
    bool tutorial;
  };
  for (const Case& c : std::vector<Case>{{"never fed", "", false},
                                         {"fed 23 h ago", Before(23 * kHour), false},
                                         {"fed 25 h ago", Before(25 * kHour), true}}) {
    SCOPED_TRACE(c.why);
    engine::Prefs::setString(StoredKeys::GetPrevDate, c.prevDate);
    Load();
    // The check is marked as done even when it finds no reason for a reminder.
    EXPECT_TRUE(Food().isDateChecked);
    EXPECT_EQ(Food().isTutorial, c.tutorial);
    EXPECT_EQ(TapToPlay(), !c.tutorial);
  }
  // A feeding in a scene whose check ran stores the day.
  engine::Prefs::setString(StoredKeys::GetPrevDate, "");
  Store(StoredKeys::Gold, 5000);
  StoreLeopard(10);
  Load();
  Food().OnFeedAnimal(true);
  RunSeconds(2);
  // The stored day was emptied before the load, so the text found here was written by this
  // feeding.
  EXPECT_EQ(engine::Prefs::getString(StoredKeys::GetPrevDate), FeedDate::Text(now));
}

TEST_F(FoodManagerTest, DamagedStoredFeedingKeepsWhatIsGoodAndStartsTheRestAfresh) {
  // The fill is inserted as raw JSON text and not as a number, so a case can pass a quoted word or
  // a value out of range. It is used for the fill and the uncut sum alike.
  auto entry = [this](const std::string& name, const std::string& fill) {
    return "{\"name\": \"" + name + "\", \"levelSliderValue\": " + fill +
           ", \"fatRatio\": 0, \"skinIndex\": 0, \"maxFat\": 100, \"preSliderValue\": " + fill +
           ", \"date\": \"" + Before(kHour) + "\"}";
  };
  // Builds a list of count entries: the given one first, then entries at 30 under a name that is
  // not the scene's.
  auto items = [&](int count, const std::string& first) {
    std::string text = "{\"Items\": [" + first;
    for (int i = 1; i < count; ++i) text += ", " + entry("Other", "30");
    return text + "]}";
  };
  struct Case {
    const char* why;
    std::string stored;
    float leopard;  // the leopard's fill afterwards
    float other;    // the second animal's
  };
  // Each entry is judged by itself: a word in place of a number resets the leopard and leaves the
  // second animal at 30. Fills are brought into 0 to 100, missing entries start afresh, and
  // entries past the animal count are dropped.
  for (const Case& c : std::vector<Case>{
           {"garbage", "not json at all", 0, 0},
           {"no Items", "{\"Things\": []}", 0, 0},
           {"three entries", items(3, entry("Leopard", "40")), 40, 30},
           {"twenty entries", items(20, entry("Leopard", "40")), 40, 30},
           {"a text for a number", items(15, entry("Leopard", "\"forty\"")), 0, 30},
           {"a fill of 250", items(15, entry("Leopard", "250")), 100, 30},
           {"a fill below 0", items(15, entry("Leopard", "-5")), 0, 30},
       }) {
    SCOPED_TRACE(c.why);
    engine::Prefs::setString(StoredKeys::FeedAnimals, c.stored);
    engine::LogCapture log;
    Load();
    // An assertion, because the lines below index into the list.
    ASSERT_EQ(Food()._FeedAnimals.size(), static_cast<size_t>(kAnimalCount));
    EXPECT_FLOAT_EQ(Food()._FeedAnimals[kLeopard].levelSliderValue, c.leopard);
    EXPECT_FLOAT_EQ(Food()._FeedAnimals[1].levelSliderValue, c.other);
    // Where the stored list was readable its second entry was called "Other", so entries are
    // matched to animals by position and the stored name is not used.
    EXPECT_EQ(Food()._FeedAnimals[1].name, "Elephant") << "names are the scene's";
    EXPECT_GE(log.count(engine::LogLevel::error, "\"FeedAnimals\""), 1);
  }
}

}  // namespace
