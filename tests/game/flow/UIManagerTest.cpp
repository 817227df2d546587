/*
 * Loads the flow scene and checks how the on-screen controls follow the state of the game: animal
 * buttons, tutorial hint, result panels, coin balance, upgrades and progress bar. A test usually
 * writes stored values first, then loads the scene, starts the race with OnTapToStart and presses
 * buttons or calls the HUD directly. Stored values have to be in place before the load, so tests
 * that compare two of them load the scene again. Most changes of state are checked at once, while
 * sizes that are animated are checked after some time has run.
 */
#include "game/flow/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/ui/Slider.h"
#include "game/core/JsonHelper.h"
#include "game/flow/TutorialManager.h"
#include "game/progression/LevelComplete.h"
#include "game/progression/SkinData.h"
#include "game/race/Player.h"
#include "game/race/hazards/LevelFinishManager.h"
#include "game/scenes/ComponentRegistry.h"
#include "game/scenes/FlowComponents.h"
#include "tests/game/flow/FlowScene.h"

namespace {

using engine::ui::Button;

// Adds shortcuts for pressing animal buttons and entering tutorial triggers to the scene fixture.
// The buttons are indexed by the enum value of their animal.
class UIManagerTest : public FlowScene {
 protected:
  Button& AnimalButton(Animals animal) { return *Hud().animalButtons[static_cast<int>(animal)]; }
  float Scale(Button& button) { return button.transform().localScale().x; }

  // Presses a button the way a tap does: only an interactable control reacts.
  static bool Press(Button& button) {
    // The click event is invoked directly, so both conditions have to be tested here; a button
    // inside a hidden panel counts as out of reach too. The result tells the test whether the
    // press got through.
    if (!button.interactable() || !button.gameObject().activeInHierarchy()) return false;
    button.onClick().invoke();
    return true;
  }

  // Looks at each button's own active flag, so a hidden panel around the buttons does not matter.
  // The list is in enum order, whatever the order on screen.
  std::vector<Animals> ShownButtons() {
    std::vector<Animals> shown;
    for (int i = 0; i < kAnimalCount; ++i)
      if (Hud().animalButtons[i]->gameObject().activeSelf())
        shown.push_back(static_cast<Animals>(i));
    return shown;
  }

  // The first level's second segment teaches the shark: its tutorial trigger, entered by the
  // player racer.
  TutorialManager& SharkTutorial() {
    for (TutorialManager* trigger : engine.findObjectsOfType<TutorialManager>())
      if (trigger->_AnimalTutorial == Animals::Shark) return *trigger;
    // Recording a failure does not leave the function, which still has to return a reference;
    // another trigger stands in.
    ADD_FAILURE() << "no shark tutorial trigger";
    return *engine.findObjectOfType<TutorialManager>(true);
  }
  void EnterAsPlayer(TutorialManager& trigger) {
    // The trigger's callback is called directly with the player's collider, so no test has to run
    // the race up to that point.
    trigger.onTriggerEnter(
        *Player::Instance()->gameObject().getComponentInChildren<engine::Collider>());
  }
};

TEST_F(UIManagerTest, TheLevelShowsTheButtonsOfItsCreaturesAndThePlayerStartsAsTheLeopard) {
  Load();
  EXPECT_EQ(ShownButtons(), (std::vector<Animals>{Animals::Leopard, Animals::Shark}));
  EXPECT_EQ(Game().giantAnimal, "Elephant");
  EXPECT_EQ(Hud().currentAnimalButton.get(), &AnimalButton(Animals::Leopard));
  // The current animal's button is switched off and enlarged, since pressing it again would change
  // nothing; the others wait at 0.75.
  EXPECT_FALSE(AnimalButton(Animals::Leopard).interactable());
  EXPECT_FLOAT_EQ(Scale(AnimalButton(Animals::Leopard)), 1.05f);
  EXPECT_FLOAT_EQ(Scale(AnimalButton(Animals::Shark)), 0.75f);
}

// Coins and touch pad stay hidden in a normal race. A bonus visit shows the pad and leaves the
// race HUD hidden instead.
TEST_F(UIManagerTest, TheTapHidesTheStartPageAndShowsTheRaceHud) {
  Load();
  EXPECT_TRUE(Hud().mainPagePanel->activeSelf());
  EXPECT_FALSE(Hud().inGame->activeSelf());
  Game().OnTapToStart();
  EXPECT_FALSE(Hud().mainPagePanel->activeSelf());
  EXPECT_FALSE(Hud().upgradePanel->activeSelf());
  EXPECT_TRUE(Hud().inGame->activeSelf());
  EXPECT_FALSE(Hud().goldGO->activeSelf());
  EXPECT_FALSE(Hud().touchPad->activeSelf());
}

TEST_F(UIManagerTest, PressingAnAnimalButtonMakesItTheCurrentOne) {
  Load();
  Game().OnTapToStart();
  Button& leopard = AnimalButton(Animals::Leopard);
  Button& shark = AnimalButton(Animals::Shark);
  EXPECT_FALSE(Press(leopard)) << "the current creature's button cannot be pressed";

  ASSERT_TRUE(Press(shark));
  EXPECT_EQ(Player::Instance()->activeCreatureIndex, static_cast<int>(Animals::Shark));
  EXPECT_EQ(Hud().currentAnimalButton.get(), &shark);
  EXPECT_FALSE(shark.interactable());
  EXPECT_TRUE(leopard.interactable());
  // The change of animal and the swap of the two interactable flags are immediate; the sizes get
  // 0.6 s to arrive at their new values.
  RunSeconds(0.6);
  EXPECT_FLOAT_EQ(Scale(shark), 1.05f);
  EXPECT_FLOAT_EQ(Scale(leopard), 0.75f);
}

// Follows one hint from trigger to answer. Entering stops game time and leaves a single button
// working, so the player cannot go on with the wrong animal; the right press restores time and
// hides the hint.
TEST_F(UIManagerTest, TheTutorialHintPausesTheRaceUntilTheAskedButtonIsPressed) {
  Load();
  Game().OnTapToStart();
  TutorialManager& trigger = SharkTutorial();
  EnterAsPlayer(trigger);
  EXPECT_TRUE(Hud().isTutorial);
  EXPECT_EQ(engine.time().timeScale, 0);
  EXPECT_EQ(Hud().tutorialText->text(), "Tap To Turn Into Shark");
  EXPECT_TRUE(Hud().tutorialText->gameObject().activeSelf());
  EXPECT_TRUE(Hud().handImage->activeSelf());
  EXPECT_EQ(Hud().activeButton.get(), &AnimalButton(Animals::Shark).gameObject());
  // Just the asked button may react, including the leopard's, which was off already as the current
  // one.
  for (int i = 0; i < kAnimalCount; ++i)
    EXPECT_EQ(Hud().animalButtons[i]->interactable(), i == static_cast<int>(Animals::Shark));

  // Game time stands still here, so the pulse can be seen only if it runs on real time. The button
  // rests at 0.75, and anything above 0.76 shows that it has moved.
  RunSeconds(0.5);
  EXPECT_GT(Scale(AnimalButton(Animals::Shark)), 0.76f) << "the button pulses in real time";
  EnterAsPlayer(trigger);
  EXPECT_EQ(engine.time().timeScale, 0) << "a second entry does nothing";

  ASSERT_TRUE(Press(AnimalButton(Animals::Shark)));
  EXPECT_FALSE(Hud().isTutorial);
  EXPECT_EQ(engine.time().timeScale, 1);
  EXPECT_FALSE(Hud().handImage->activeSelf());
  EXPECT_FALSE(Hud().tutorialText->gameObject().activeSelf());
  // After a hint every button is switched on, even that of the animal just chosen. This differs
  // from a normal press, which switches the chosen button off.
  for (const auto& button : Hud().animalButtons) EXPECT_TRUE(button->interactable());
  // The end size differs as well: 1.01 after a hint, where a normal press leads to 1.05.
  EXPECT_FLOAT_EQ(Scale(AnimalButton(Animals::Shark)), 1.01f);
}

// The tutorial flag is set even though the player is already a shark, but time keeps running and
// no hand appears. The next press of another animal clears the flag, so it does not linger.
TEST_F(UIManagerTest, EnteringTheTutorialAsTheAskedCreatureOpensNoHint) {
  Load();
  Game().OnTapToStart();
  ASSERT_TRUE(Press(AnimalButton(Animals::Shark)));
  EnterAsPlayer(SharkTutorial());
  EXPECT_TRUE(Hud().isTutorial);
  EXPECT_EQ(engine.time().timeScale, 1);
  EXPECT_FALSE(Hud().handImage->activeSelf());
  ASSERT_TRUE(Press(AnimalButton(Animals::Leopard)));
  EXPECT_FALSE(Hud().isTutorial);
  EXPECT_EQ(engine.time().timeScale, 1);
}

TEST_F(UIManagerTest, TheGameOverPanelShowsTheTextsOfEachKindOfLoss) {
  struct Case {
    const char* primary;
    const char* secondary;
  };
  for (const Case& c : {Case{"YOU LOSE", "LEVEL FAILED"}, Case{"", "Continue?"}}) {
    // Each case gets a new scene, because the panel opened by the previous one would still be
    // showing.
    Load();
    Game().OnTapToStart();
    // Paused before the panel opens, so that an opening animation on game time would be stuck
    // below full size.
    GameManager::PauseGame();
    Hud().OnRaceComplete(false, c.primary, c.secondary);
    EXPECT_FALSE(Hud().inGame->activeSelf());
    EXPECT_TRUE(Hud().gameover->activeSelf());
    EXPECT_EQ(Hud().gameOverPrimaryText->text(), c.primary);
    EXPECT_EQ(Hud().gameOverSecondaryText->text(), c.secondary);
    EXPECT_FALSE(Hud().levelComplete->activeSelf());
    RunSeconds(0.5);
    const glm::vec3 scale = Hud().gameover->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, 1) << "the panel opens in real time, paused or not";
    EXPECT_FLOAT_EQ(scale.y, 1);
    // Releases the pause before the next case loads and starts its own race.
    GameManager::UnPauseGame();
  }
}

TEST_F(UIManagerTest, AWinOpensTheResultScreenWithTheStarsLeft) {
  Load();
  Game().OnTapToStart();
  // One death leaves two stars for the result screen to animate.
  Player::Instance()->deadCounter = 1;
  // The loss texts are passed on a win too; the outcome flag alone decides which panel opens.
  Hud().OnRaceComplete(true, "YOU LOSE", "LEVEL FAILED");
  EXPECT_TRUE(Hud().levelComplete->activeSelf());
  EXPECT_TRUE(Hud().goldGO->activeSelf());
  EXPECT_FALSE(Hud().gameover->activeSelf());
  EXPECT_EQ(Hud().levelComplete->getComponent<LevelComplete>()->totalAnimateStars, 2);
  // The win on the first level has already been stored when the call returns, before the result
  // screen has finished opening.
  EXPECT_EQ(Stored(StoredKeys::LevelCounter), 2);
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(Hud().levelComplete->transform().localScale().x, 1);
}

TEST_F(UIManagerTest, TheCoinBalanceStartsFromTheStoredCoins) {
  Load();
  EXPECT_EQ(Hud().goldText->text(), "0");

  Build();
  // Build leaves room to set the debug flag before the first frame runs, and it is in that frame
  // that the balance appears.
  Game().isDebugMode = true;
  engine.runFrame();
  EXPECT_EQ(Coins().Balance(), 9999999);
  EXPECT_EQ(Hud().goldText->text(), "9999999");
  EXPECT_TRUE(Hud().vornDebugger->activeSelf());

  // Stored coins win over the large debug balance, so debug mode does not hide a saved amount.
  Store(StoredKeys::Gold, 1234);
  Build();
  Game().isDebugMode = true;
  engine.runFrame();
  EXPECT_EQ(Hud().goldText->text(), "1234");
}

// Compares a normal visit with a bonus visit from the same stored level. In a race the bar's
// maximum is the finish line's z position; on the bonus course it keeps the 1 it was laid out
// with.
TEST_F(UIManagerTest, ABonusVisitHidesTheUpgradesAndSteersWithThePad) {
  Store(StoredKeys::LevelManager, 8);
  Load();
  const float authoredMax = 1;
  EXPECT_TRUE(Hud().upgradePanel->activeSelf());
  EXPECT_FLOAT_EQ(Hud()._Slider->maxValue(),
                  LevelFinishManager::Instance()->transform().position().z);

  // Takes effect with the next load, not in the scene that is already running.
  StoredSettings::SetBool(StoredKeys::IsBonusLevel, true);
  Load();
  EXPECT_FALSE(Hud().upgradePanel->activeSelf());
  EXPECT_FLOAT_EQ(Hud()._Slider->maxValue(), authoredMax);
  EXPECT_TRUE(Hud().titleBg->activeSelf());
  for (const char* label : {"Title", "Subtitle"})
    EXPECT_FALSE(Hud().mainPagePanel->transform().find(label)->gameObject().activeSelf())
        << label << " gives way to the bonus title";
  // The tap control is not there from the start; by 2.3 s it has to be, and the test asserts it
  // before tapping.
  RunSeconds(2.3);
  ASSERT_TRUE(Hud().tapToPlayButton->activeSelf());
  Game().OnTapToStart();
  EXPECT_TRUE(Hud().touchPad->activeSelf());
  EXPECT_FALSE(Hud().inGame->activeSelf());

  Hud().OnCompleteBonusLevel();
  EXPECT_TRUE(Hud().bonusLevelPanel->activeSelf());
  // Checks on both sides of the 3 s mark: still hidden at 2.9 s, shown at 3.1 s.
  RunSeconds(2.9);
  EXPECT_FALSE(Hud().bonusLossIt->activeSelf());
  RunSeconds(0.2);
  EXPECT_TRUE(Hud().bonusLossIt->activeSelf()) << "the decline comes 3 s after the claim";
}

TEST_F(UIManagerTest, TheUpgradePanelShowsOnlyWhileAnAnimalHasSkinsToOffer) {
  Load();
  EXPECT_EQ(Hud().animalSkinLevelCounter, 2) << "the first two animals of the order at level 1";
  EXPECT_TRUE(Hud().upgradePanel->activeSelf());
  EXPECT_EQ(Hud().animalPrice.size(), Hud().animalUpgradeButtons.size());
  for (size_t i = 0; i < Hud().animalPrice.size(); ++i) {
    const int price = Hud().animalPrice[i];
    // Prices are 0 or one of 1500, 1600, 1700, 1800 and 1900. As they vary, the test checks the
    // range and that the label agrees, with 0 written as "Free".
    EXPECT_TRUE(price == 0 || (price >= 1500 && price <= 1900 && price % 100 == 0)) << price;
    EXPECT_EQ(Hud().animalUpgradePrice[i]->text(), price == 0 ? "Free" : std::to_string(price));
  }

  std::vector<SkinData> owned;
  // With a record like this stored for every animal nothing is left to offer: the count drops to 0
  // and the panel stays hidden.
  for (int i = 0; i < kAnimalCount; ++i) owned.push_back({"", 3, {1, 2, 3}, 3});
  engine::Prefs::setString(StoredKeys::SkinData, JsonHelper::ToJson(owned, true));
  Load();
  EXPECT_EQ(Hud().animalSkinLevelCounter, 0);
  EXPECT_FALSE(Hud().upgradePanel->activeSelf());
}

TEST_F(UIManagerTest, AnUpgradeBurstsOverItsButtonAndFlipsIt) {
  Load();
  engine::GameObject& button = *Hud().animalUpgradeButtons[3];
  // Counted before the burst exists, so the last check proves that everything the effect created
  // is gone again.
  const size_t before = engine.objectCount();
  Hud().OnAnimateAnimalPopup(3);
  engine::GameObject* burst = engine.find("UpgradeEffect");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->transform().parent(), &Hud().mainCanvas->transform());
  EXPECT_FLOAT_EQ(burst->transform().localScale().x, 50);
  EXPECT_FLOAT_EQ(burst->transform().position().y, button.transform().position().y + 25);
  // The card is narrow for just a few frames in the middle of the flip, so the smallest width is
  // gathered frame by frame; by the end it is back at 1.
  float narrowest = 1;
  for (int frame = 0; frame < 36; ++frame) {
    engine.runFrame();
    narrowest = std::min(narrowest, button.transform().localScale().x);
  }
  EXPECT_LT(narrowest, 0.05f) << "the card turns edge-on";
  EXPECT_FLOAT_EQ(button.transform().localScale().x, 1);
  RunSeconds(2.5);
  EXPECT_EQ(engine.find("UpgradeEffect"), nullptr);
  EXPECT_EQ(engine.objectCount(), before);
}

TEST_F(UIManagerTest, ThePrivacyControlShowsOnlyWithAStoredConsentChoice) {
  Load();
  EXPECT_FALSE(Hud().privacyButton->gameObject().activeSelf());
  Store(StoredKeys::ApplyGDPR, 1);
  Load();
  EXPECT_TRUE(Hud().privacyButton->gameObject().activeSelf());
}

// The bar works in world positions, not in fractions: its minimum is the player's start z, and its
// value is the player's z after the next frame.
TEST_F(UIManagerTest, TheProgressBarFollowsThePlayer) {
  Load();
  engine::Transform& player = Player::Instance()->transform();
  EXPECT_FLOAT_EQ(Hud()._Slider->minValue(), player.position().z);
  player.setPosition(player.position() + glm::vec3(0, 0, 12));
  engine.runFrame();
  EXPECT_FLOAT_EQ(Hud()._Slider->value(), player.position().z);
}

// From 2 to 27 the count is n / 2 + 1 in whole numbers, with a floor of 2 for level 1: 7 gives 3 +
// 1 = 4 and 27 gives 13 + 1 = 14. From 28 on it is held at the number of animals, so it can be
// used as an index limit.
TEST_F(UIManagerTest, EligibleAnimalsGrowWithTheLevelNumber) {
  const int expected[] = {2, 2, 2, 3,  3,  4,  4,  5,  5,  6,  6,  7,  7, 8,
                          8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
  for (int n = 1; n <= 27; ++n) EXPECT_EQ(UIManager::EligibleAnimalCount(n), expected[n - 1]);
  EXPECT_EQ(UIManager::EligibleAnimalCount(28), kAnimalCount);
  EXPECT_EQ(UIManager::EligibleAnimalCount(500), kAnimalCount);
}

TEST(TutorialManagerTest, LayoutsNameTheTriggerWithTheCreatureItAsksFor) {
  // The factories have to be registered before one can be looked up by name.
  scenes::RegisterFlowComponents();
  const ComponentRegistry::Factory* factory = ComponentRegistry::find("TutorialManager");
  ASSERT_NE(factory, nullptr);
  engine::Engine engine;
  engine::GameObject& trigger = engine.createObject("Tutorial");
  (*factory)(trigger, Json{{"type", "TutorialManager"}, {"_AnimalTutorial", "Penguin"}});
  ASSERT_NE(trigger.getComponent<TutorialManager>(), nullptr);
  EXPECT_EQ(trigger.getComponent<TutorialManager>()->_AnimalTutorial, Animals::Penguin);
  EXPECT_FALSE(trigger.getComponent<TutorialManager>()->isTriggered);
}

}  // namespace
