// The feeding screen on the start page: the player pages through the animals unlocked so far and
// feeds the one shown with two bought foods (up to a fill of 75) or the mystery food of a rewarded
// video (to 100). An animal not fed for more than 24 hours starts again at 0; the badge on the
// start page tells that some animal is hungry, and a hand-pointer tutorial (level 4, then a daily
// reminder) walks the player to a feeding. Feeding has no effect on racing.
//
// Times come from the platform's local clock (AppServices::now) and are stored as FeedDate text. A
// stored time that cannot be read, or that lies ahead of the clock (the clock was set back),
// counts as a feeding now, with a warning.
// Coins go through the Wallet: a purchase stores the balance and the food it bought together.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/services/LocalTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/progression/FeedAnimals.h"
#include "game/race/Animals.h"

class FoodManager : public engine::Component {
 public:
  static inline engine::Ref<FoodManager> instance;
  static engine::Ref<FoodManager> Instance();

  static constexpr int kFoodCost[2] = {1000, 1500};
  static constexpr float kFoodGain[2] = {20, 30};
  static constexpr float kBoughtFoodLimit = 75;  // bought food never fills beyond this
  static constexpr float kFull = 100;
  static constexpr int kMysteryFood = 2;  // the index of the mystery food's button and picture
  static constexpr double kHungryAfterHours = 24;

  // How many animals of the animal order can be paged through at a level number.
  static int AnimalsToShow(int levelCounter);

  bool isFoodManagerOpen = false;
  engine::Ref<engine::GameObject> foodPanel;
  // The showcase animals of the start page, one per Animals value ("Animals" in the scene). A
  // model is built the first time it is shown (`buildShowcase`): a scene load pays for the one
  // standing at the start, not for all fifteen; an entry stays empty until then.
  std::vector<engine::Ref<engine::GameObject>> showcaseAnimals;
  std::function<engine::GameObject&(Animals)> buildShowcase;
  void ShowShowcase(Animals animal, bool shown);
  std::vector<glm::vec3> _AnimalsPosition, _AnimalsScale;  // inside the screen, per Animals value
  // Child k: showcase animal k's place on the start page; its own place and turn are the
  // showcase's.
  engine::Ref<engine::GameObject> DefaultAniamalReference;
  engine::Ref<engine::GameObject> DirectionalLight;
  engine::Ref<engine::ui::Button> previousButton, nextButton;
  engine::Ref<engine::ui::Text> animalNameText, sliderValueText;
  engine::Ref<engine::ui::Slider> levelSlider;
  std::vector<engine::Ref<engine::ui::Image>> foodImage;
  engine::Ref<engine::ParticleSystem> EatEffect, StarEffect;
  std::vector<engine::Ref<engine::ui::Button>> foodButtons;  // 1000 coins, 1500 coins, mystery
  engine::Ref<engine::ui::Image> dialogueBalloon, dialogueImage;
  float preSliderValue = 0;
  std::vector<FeedAnimals> _FeedAnimals;  // per Animals value: first-run values, then stored ones
  std::vector<AnimalFood> _AnimalFood;    // per Animals value
  int currentAnimalIndex = 0;
  bool isFull = false;
  engine::LocalDateTime currentDate;
  std::string prevDateString;
  engine::Ref<engine::GameObject> notificationIcon;
  bool showNotification = false;
  bool isTutorial = false;
  int totalAnimalToShow = 15;
  engine::Ref<engine::GameObject> tutorialHand, tutorialHandFoodButton;
  engine::Ref<engine::Animator> mystryFood;
  bool isDateChecked = false;

  // Where the scene turns things while the screen is open: the camera object, the showcase's
  // place and turn, the light's turn. On closing each goes back to where it was before opening.
  engine::Ref<engine::GameObject> cameraObject;
  glm::vec3 openCameraRotation{15, 90, 0};
  glm::vec3 openShowcasePosition{0}, openShowcaseRotation{0};
  glm::vec3 openLightRotation{180, 180, 0};
  // Where each bought food flies, in its picture's space: up to the animal.
  glm::vec3 foodFlightEnd[2] = {{300, 550, 100}, {-300, 550, 100}};

  // Controls.
  void OnClickFood();
  void OnChangeAnimal(bool isNext);
  void OnFeedAnimal(bool isFirstButton);
  void OnSpecialFood();
  // The mystery food's video paid.
  void FeedSpecialFood();
  // The food has reached the animal: the flying picture (absent for the mystery food), the fill it
  // adds and the index of its button.
  void OnAnimalEat(engine::Ref<engine::GameObject> food, float value, int buttonIndex);
  // The mystery food's animation has ended (its last event).
  void OnMysteryFoodEaten();
  void CheckAllAnimalFat();
  static void ButtonInteraction(engine::ui::Button* button, bool isInteractable);

  // The animal shown: its Animals value.
  Animals CurrentAnimal() const;
  // The animals that can be paged through, in the screen's order.
  const std::vector<Animals>& Order() const { return order_; }
  // Food on its way or a bar still climbing.
  bool IsFeeding() const { return feedings_ > 0; }

  engine::Routine IncreaseSlider(float value);
  engine::Routine ChangePostion();
  engine::Routine PlayAnimalSound(std::string animalSound);

  void start() override;

 private:
  void FoodTutorial();
  void EndTutorial();
  void ShowContent();
  void Load();
  void DailyReset();
  void DailyReminder();
  // Hours since a stored time; 0, with a warning, when it cannot be read or lies ahead.
  double HoursSince(std::string& stored, const std::string& what);
  void Save() const;
  void PagingInteractable(bool interactable);
  bool ShownAnimalHungry() const;
  void SetBadge(bool shown);
  void Pulse(engine::GameObject* target, float to, float time);
  FeedAnimals& Current();
  engine::LocalDateTime Now() const;
  engine::GameObject* Showcase(Animals animal) const;

  int levelCounter_ = 1;
  std::vector<Animals> order_;  // the animals that can be paged through, in the screen's order
  int feedings_ = 0;            // foods on their way or bars still climbing
  glm::vec3 closedCameraRotation_{0}, closedLightRotation_{0};
};
