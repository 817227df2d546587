/*
 * Runs a screen on which the player pages through unlocked animals and raises the fill of the one
 * shown. At the start the stored entries are loaded, those fed too long ago are reset and the
 * first animal is shown. A feeding raises the entry, the food flies or plays its animation,
 * OnAnimalEat stamps the date, and IncreaseSlider climbs the bar and saves. preSliderValue and
 * isFull belong to the animal on show, so the paging buttons stay off while feedings_ counts food
 * in progress. Opening and closing share ChangePostion, which acts on the state it finds after its
 * wait.
 */
#include "game/progression/FoodManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AppServices.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "game/ads/AdManager.h"
#include "game/core/LazyInstance.h"
#include "game/core/StoredKeys.h"
#include "game/core/StoredSettings.h"
#include "game/core/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/progression/FeedDate.h"
#include "game/progression/SkinManager.h"
#include "game/settings/AudioManager.h"

namespace {

constexpr int kLastLevelWithFewerAnimals = 26;
// Below this fill an animal counts as hungry for the badge.
constexpr float kHungryBelow = 90;
constexpr const char* kNotHungry = "I AM NOT HUNGRY NOW.";
constexpr const char* kGiveMysteryFood = "GIVE MYSTERY FOOD\nTO ANIMAL.";
constexpr const char* kNotEnoughCoins = "NOT ENOUGH COINS";
constexpr const char* kTutorialTitle = "ANIMALS ARE TIRED";
constexpr const char* kTutorialBody = "YOUR ANIMALS ARE HUNGRY.\nFEED YOUR ANIMALS.";
constexpr const char* kMysteryPlacement = "food_mystery";
constexpr const char* kFeed = "Feed";

// The pulses: the mystery food button's usual one, and the tutorial's quicker one.
constexpr float kPulseScale = 0.85f;
constexpr float kPulseTime = 0.6f;
constexpr float kTutorialPulseScale = 0.8f;
constexpr float kTutorialPulseTime = 0.25f;

constexpr float kFlightTime = 0.75f;
constexpr float kCameraTurnTime = 1;
constexpr float kPanelScaleTime = 0.5f;
// One point of fill per step, so a gain of 20 climbs for at least 0.2 seconds.
constexpr float kStepWait = 0.01f;
// Equals the opening panel's delay, so the models change places as the panel starts to grow. On
// closing it is waited twice, which gives the panel's half-second shrink time to end before the
// panel is switched off.
constexpr float kMoveWait = 0.5f;
constexpr float kAnimalSoundDelay = 1;
constexpr int kDucklings = 6;  // the duck model's first children; one duck is shown without them

void Toast(const std::string& message) {
  if (const engine::Ref<GameManager> flow = GameManager::Instance()) flow->Notification(message);
}

void PlaySound(std::string_view name) {
  if (const engine::Ref<AudioManager> audio = AudioManager::Instance()) audio->Play(name);
}

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->setActive(active);
}

// The fraction is cut off and a single digit is padded: 7 gives "07", while 100 stays "100".
// Sixteen characters hold any int.
std::string TwoDigits(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
  return text;
}

}  // namespace

engine::Ref<FoodManager> FoodManager::Instance() {
  return LazyInstance(instance);
}

// Every second level adds an animal: levels 1 and 2 give 2, level 3 gives 3, and level 26 gives 27
// / 2 + 1 = 14 in whole numbers. A level below 1 or above 26 gives the full count.
int FoodManager::AnimalsToShow(int levelCounter) {
  if (levelCounter >= 1 && levelCounter <= kLastLevelWithFewerAnimals)
    return (levelCounter + 1) / 2 + 1;
  return kAnimalCount;
}

void FoodManager::start() {
  const engine::Ref<GameManager> flow = GameManager::Instance();
  levelCounter_ = flow ? flow->levelCounter : 1;
  totalAnimalToShow = AnimalsToShow(levelCounter_);
  order_.clear();
  if (flow && flow->_SequenceManager)
    for (Animals animal : flow->_SequenceManager->animalOrder)
      if (static_cast<int>(order_.size()) < totalAnimalToShow) order_.push_back(animal);
  // CurrentAnimal clamps to the size less one and OnChangeAnimal divides by the size, so the order
  // must hold at least one animal.
  if (order_.empty()) order_.push_back(Animals::Leopard);
  totalAnimalToShow = static_cast<int>(order_.size());

  // FoodTutorial sets isTutorial, which further down keeps the daily reminder and the usual button
  // pulse from starting on top of it.
  if (levelCounter_ == 4 && !StoredSettings::GetBool(StoredKeys::IsFoodTutorialFinish))
    FoodTutorial();
  currentAnimalIndex = 0;
  // Loading comes before DailyReset, which judges the stored dates, and both come before
  // ShowContent, which copies the resulting fill to the bar.
  Load();
  showNotification = false;
  currentDate = Now();
  DailyReset();
  if (levelCounter_ > 3 && !isDateChecked && !isTutorial) {
    // With this flag set, OnAnimalEat also stores the time of the last daily feeding, which
    // DailyReminder reads at a later start.
    isDateChecked = true;
    DailyReminder();
  }
  SetBadge(showNotification);
  ShowContent();
  if (!isTutorial && foodButtons.size() > kMysteryFood && foodButtons[kMysteryFood])
    Pulse(&foodButtons[kMysteryFood]->gameObject(), kPulseScale, kPulseTime);
  // Taken while the screen is still closed: OnClickFood turns the camera back to this value, and
  // ChangePostion does the same for the light.
  if (cameraObject) closedCameraRotation_ = cameraObject->transform().localEulerAngles();
  if (DirectionalLight) closedLightRotation_ = DirectionalLight->transform().localEulerAngles();
}

engine::LocalDateTime FoodManager::Now() const {
  return engine().system<engine::AppServices>().now();
}

// Lays the stored entries over the first-run values already in _FeedAnimals. Empty text changes
// nothing; text that is not an object with an "Items" array is logged and changes nothing either.
void FoodManager::Load() {
  const std::string stored = engine::Prefs::getString(StoredKeys::FeedAnimals);
  if (stored.empty()) return;
  // The last argument turns parse exceptions off: malformed text gives a discarded value, which
  // the check below catches.
  const auto parsed = nlohmann::ordered_json::parse(stored, nullptr, false);
  const auto items = parsed.is_object() ? parsed.find("Items") : parsed.end();
  if (parsed.is_discarded() || !parsed.is_object() || items == parsed.end() || !items->is_array()) {
    engine::Log::error(
        "Stored \"FeedAnimals\" cannot be read: every animal starts as on a first run");
    return;
  }
  std::string why;
  // A differing count is only reported: surplus stored entries are ignored, and animals without
  // one keep their first-run values.
  if (items->size() != _FeedAnimals.size())
    why = "it holds " + std::to_string(items->size()) + " animals of " +
          std::to_string(_FeedAnimals.size());
  for (size_t i = 0; i < _FeedAnimals.size() && i < items->size(); ++i) {
    FeedAnimals& entry = _FeedAnimals[i];
    try {
      FeedAnimals read = (*items)[i].get<FeedAnimals>();
      // Gives a whole number from 0 to 100: 42.4 becomes 42, 130 becomes 100, and infinity or NaN
      // becomes 0. Whole fills let the bar's steps of 1 land exactly on kFull, which
      // IncreaseSlider tests for equality.
      const auto fill = [](float value) {
        return std::isfinite(value) ? std::clamp(std::round(value), 0.0f, kFull) : 0.0f;
      };
      const FeedAnimals before = read;
      read.levelSliderValue = fill(read.levelSliderValue);
      // The fill counted for bought food is never behind the bar: a stored 40 beside a bar of 60
      // becomes 60.
      read.preSliderValue = std::max(fill(read.preSliderValue), read.levelSliderValue);
      if (!std::isfinite(read.fatRatio)) read.fatRatio = 0;
      if (read.maxFat <= 0 || read.maxFat > kFull) read.maxFat = entry.maxFat;
      // NaN differs from every number, so a fill that was NaN is reported as well.
      if (read.levelSliderValue != before.levelSliderValue ||
          read.preSliderValue != before.preSliderValue || read.maxFat != before.maxFat)
        why = "the fill of " + entry.name + " is out of range";
      // The name is kept from the first-run entry. The entry is replaced only after the whole
      // record has been read, so an exception leaves it untouched.
      read.name = entry.name;
      entry = std::move(read);
    } catch (const std::exception& error) {
      why = "the entry of " + entry.name + " is damaged (" + error.what() + ")";
    }
  }
  // One message covers the whole load; with several problems it names the last one found.
  if (!why.empty())
    engine::Log::error("Stored \"FeedAnimals\" repaired: " + why +
                       "; the first-run values stand in for what was lost");
}

// The entries and the wallet's balance go into one batch, so a fill is not stored apart from the
// coins that paid for it.
void FoodManager::Save() const {
  engine::Prefs::Batch batch;
  engine::Prefs::setString(StoredKeys::FeedAnimals, JsonHelper::ToJson(_FeedAnimals, true));
  if (const engine::Ref<Wallet> wallet = Wallet::Instance()) wallet->Save();
}

// The text is taken by reference because unreadable text is replaced with the current time, from
// which later checks then count. A time ahead of the clock is left as it is and gives 0 until the
// clock has passed it. As 0 is below kHungryAfterHours, neither case causes a reset or a reminder.
double FoodManager::HoursSince(std::string& stored, const std::string& what) {
  const std::int64_t now = FeedDate::Ticks(Now());
  const std::optional<std::int64_t> then = FeedDate::Ticks(stored);
  if (!then) {
    engine::Log::warning("FoodManager: the stored time of " + what + " \"" + stored.substr(0, 40) +
                         "\" cannot be read; it counts as now");
    stored = FeedDate::Text(Now());
    return 0;
  }
  if (*then > now) {
    engine::Log::warning("FoodManager: the stored time of " + what +
                         " lies ahead of the clock (was the clock set back?); it counts as now");
    return 0;
  }
  // Dividing as double keeps part hours, so 24.5 hours exceeds the limit of 24. A day and a half
  // is 1,296,000,000,000 ticks, which gives 36.
  return static_cast<double>(now - *then) / static_cast<double>(FeedDate::kTicksPerHour);
}

void FoodManager::DailyReset() {
  for (Animals animal : order_) {
    const auto index = static_cast<size_t>(animal);
    if (index >= _FeedAnimals.size()) continue;
    FeedAnimals& entry = _FeedAnimals[index];
    // An animal without a date was never fed and keeps its fill. The reset leaves the date alone
    // and saves nothing itself, so a later start reaches the same result until a feeding sets a
    // new date.
    if (!entry.date.empty() && HoursSince(entry.date, entry.name) > kHungryAfterHours) {
      engine::Log::info("FoodManager: " + entry.name +
                        " was last fed more than 24 hours ago and is hungry again");
      entry.fatRatio = 0;
      entry.levelSliderValue = 0;
      entry.preSliderValue = 0;
    }
  }
  showNotification = ShownAnimalHungry();
}

void FoodManager::DailyReminder() {
  prevDateString = engine::Prefs::getString(StoredKeys::GetPrevDate);
  // Without a recorded daily feeding there is nothing to count from, so no reminder comes.
  if (prevDateString.empty()) return;
  if (HoursSince(prevDateString, "the last daily feeding") > kHungryAfterHours) FoodTutorial();
}

// Reads the entries, not the bar, and looks only at animals that can be paged to. Bought food
// stops at 75, which is still below the limit of 90, so an animal filled that way keeps the badge
// on.
bool FoodManager::ShownAnimalHungry() const {
  for (Animals animal : order_) {
    const auto index = static_cast<size_t>(animal);
    if (index < _FeedAnimals.size() && _FeedAnimals[index].levelSliderValue < kHungryBelow)
      return true;
  }
  return false;
}

void FoodManager::SetBadge(bool shown) {
  // The badge waits until the player has raced a few levels.
  SetActive(notificationIcon.get(), shown && levelCounter_ > 3);
}

void FoodManager::CheckAllAnimalFat() {
  showNotification = ShownAnimalHungry();
  SetBadge(showNotification);
}

// An index outside the order is brought to its nearest end. This needs order_ to be filled, which
// start() sees to.
Animals FoodManager::CurrentAnimal() const {
  const int at = std::clamp(currentAnimalIndex, 0, static_cast<int>(order_.size()) - 1);
  return order_[static_cast<size_t>(at)];
}

// Throws std::out_of_range when _FeedAnimals has no entry for the animal, so the list must reach
// every animal in the order.
FeedAnimals& FoodManager::Current() {
  return _FeedAnimals.at(static_cast<size_t>(CurrentAnimal()));
}

void FoodManager::ShowContent() {
  const Animals animal = CurrentAnimal();
  const FeedAnimals& entry = Current();
  if (animalNameText) animalNameText->setText(entry.name);
  if (sliderValueText)
    sliderValueText->setText(std::to_string(static_cast<int>(entry.levelSliderValue)));
  if (levelSlider) {
    levelSlider->setMaxValue(kFull);
    levelSlider->setValue(entry.levelSliderValue);
  }
  // The member is the working copy for the animal on show: feedings count in it and write it back
  // to the entry.
  preSliderValue = entry.preSliderValue;
  const float bar = levelSlider ? levelSlider->value() : entry.levelSliderValue;
  const auto index = static_cast<size_t>(animal);
  const AnimalFood* food = index < _AnimalFood.size() ? &_AnimalFood[index] : nullptr;
  engine::GameObject* balloon = dialogueBalloon ? &dialogueBalloon->gameObject() : nullptr;
  // The limit is the animal's own maxFat: with a maxFat of 80, a fill of 80 hides the balloon and
  // makes the feeding controls refuse.
  if (bar >= static_cast<float>(entry.maxFat)) {
    SetActive(balloon, false);
    isFull = true;
  } else {
    // The balloon shows the last food that has both a picture and a sprite: 3 pictures and 3
    // sprites give index 2, 3 pictures and 2 sprites give index 1.
    if (dialogueImage && food && !food->sprites.empty() && !foodImage.empty())
      dialogueImage->setSprite(food->sprites[std::min(foodImage.size(), food->sprites.size()) - 1]);
    SetActive(balloon, true);
    // This runs again at each page turn, and a second pulse would stack on the one still running.
    if (balloon && !engine::tween::isTweening(*balloon)) Pulse(balloon, kPulseScale, kPulseTime);
    isFull = false;
  }
  for (size_t k = 0; k < foodImage.size(); ++k)
    if (foodImage[k] && food && k < food->sprites.size()) foodImage[k]->setSprite(food->sprites[k]);
}

// Swings between the target's present scale and the given one until it is cancelled. Cancel a
// running pulse on the same target before starting another.
void FoodManager::Pulse(engine::GameObject* target, float to, float time) {
  if (!target) return;
  engine::tween::scale(*target, glm::vec3(to), time)
      .setEase(engine::Ease::linear)
      .setLoopPingPong();
}

// The hidden tap-to-play control, the hands and the quicker pulses stay until EndTutorial, so each
// way out of the tutorial must go through it.
void FoodManager::FoodTutorial() {
  const engine::Ref<UIManager> ui = UIManager::Instance();
  if (ui) SetActive(ui->tapToPlayButton.get(), false);
  if (const engine::Ref<SkinManager> skins = SkinManager::Instance())
    skins->ShowPopup(kTutorialTitle, kTutorialBody);
  if (tutorialHand) {
    tutorialHand->setActive(true);
    if (engine::Transform* parent = tutorialHand->transform().parent())
      Pulse(&parent->gameObject(), kTutorialPulseScale, kTutorialPulseTime);
  }
  isTutorial = true;
  SetActive(tutorialHandFoodButton.get(), true);
  if (foodButtons.size() > kMysteryFood && foodButtons[kMysteryFood]) {
    engine::GameObject& mystery = foodButtons[kMysteryFood]->gameObject();
    engine::tween::cancelAll(mystery);
    Pulse(&mystery, kTutorialPulseScale, kTutorialPulseTime);
  }
}

void FoodManager::EndTutorial() {
  isTutorial = false;
  SetActive(tutorialHand.get(), false);
  SetActive(tutorialHandFoodButton.get(), false);
  if (foodButtons.size() > kMysteryFood && foodButtons[kMysteryFood]) {
    engine::GameObject& mystery = foodButtons[kMysteryFood]->gameObject();
    engine::tween::cancelAll(mystery);
    // Cancelling leaves the scale wherever the pulse stood; without this the next pulse would
    // swing from that size instead of the full one.
    mystery.transform().setLocalScale(glm::vec3(1));
    Pulse(&mystery, kPulseScale, kPulseTime);
  }
  if (tutorialHand)
    if (engine::Transform* parent = tutorialHand->transform().parent()) {
      engine::tween::cancelAll(parent->gameObject());
      parent->setLocalScale(glm::vec3(1));
    }
  if (const engine::Ref<UIManager> ui = UIManager::Instance())
    SetActive(ui->tapToPlayButton.get(), true);
  // Keeps the level 4 tutorial from starting again. DailyReminder does not look at this flag and
  // can still start it.
  StoredSettings::SetBool(StoredKeys::IsFoodTutorialFinish, true);
}

void FoodManager::OnFeedAnimal(bool isFirstButton) {
  // The tap ends the tutorial even when the feeding is then refused.
  if (isTutorial) EndTutorial();
  const int food = isFirstButton ? 0 : 1;
  if (isFull) {
    Toast(kNotHungry);
    return;
  }
  const float bar = levelSlider ? levelSlider->value() : Current().levelSliderValue;
  // Food already on its way counts too: what reaches the limit leaves nothing more to buy.
  if (bar >= kBoughtFoodLimit || preSliderValue >= kBoughtFoodLimit) {
    Toast(kGiveMysteryFood);
    return;
  }
  const engine::Ref<Wallet> wallet = Wallet::Instance();
  // A missing wallet is treated like one with too few coins.
  if (!wallet || wallet->Balance() < kFoodCost[food]) {
    Toast(kNotEnoughCoins);
    return;
  }
  // The gain is cut so that the fill stops at 75: from 70, a food of 30 adds only 5.
  // preSliderValue itself keeps the uncut 100, which is enough to refuse the next purchase.
  float gain = kFoodGain[food];
  const float before = preSliderValue;
  preSliderValue += gain;
  if (preSliderValue >= kBoughtFoodLimit) gain = kBoughtFoodLimit - before;
  FeedAnimals& entry = Current();
  // The entry gets the gain ahead of the bar, so the save below already holds the food if the game
  // closes during the flight.
  entry.levelSliderValue += gain;
  {
    // The coins and the food they buy are stored as one step; the bar's end stores them again.
    engine::Prefs::Batch batch;
    wallet->Spend(kFoodCost[food]);
    entry.preSliderValue = preSliderValue;
    Save();
  }
  // Taken back at the end of IncreaseSlider. Only the tapped food's button goes off, so the other
  // food can be bought while this one is on its way.
  ++feedings_;
  engine::ui::Image* picture =
      food < static_cast<int>(foodImage.size()) ? foodImage[food].get() : nullptr;
  if (food < static_cast<int>(foodButtons.size()))
    ButtonInteraction(foodButtons[food].get(), false);
  PagingInteractable(false);
  // With no picture to fly, the food counts as arrived at once.
  if (!picture) {
    OnAnimalEat({}, gain, food);
    return;
  }
  engine::GameObject& clone =
      engine::ui::createUiObject(engine(), "FlyingFood", &picture->transform());
  auto* rect = clone.getComponent<engine::ui::RectTransform>();
  if (const auto* from = picture->getComponent<engine::ui::RectTransform>())
    rect->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, from->sizeDelta());
  auto& image = clone.addComponent<engine::ui::Image>();
  image.setSprite(picture->sprite());
  // The flying copy must not catch taps meant for the controls beneath it.
  image.setRaycastTarget(false);
  // The callback holds references rather than a bare this, and checks the screen's before use,
  // since the screen may be gone when the flight ends.
  engine::tween::moveLocal(clone, foodFlightEnd[food], kFlightTime)
      .setOnComplete([self = engine::Ref<FoodManager>(*this),
                      food = engine::Ref<engine::GameObject>(clone), gain, index = food] {
        if (self) self->OnAnimalEat(food, gain, index);
      });
}

void FoodManager::OnSpecialFood() {
  // Without a connection no video can be fetched, so the tutorial gives the food directly;
  // otherwise the player could not complete this step offline.
  if (isTutorial && !engine().system<engine::AppServices>().internetReachable()) {
    FeedSpecialFood();
    return;
  }
  if (isFull) {
    Toast(kNotHungry);
    return;
  }
  if (const engine::Ref<AdManager> ads = AdManager::Instance()) {
    // The type and placement describe the coming video, so they are set before it is requested.
    // The food follows through FeedSpecialFood once the video has paid.
    ads->_RVtype = RVtype::MysteryFood;
    ads->placement = kMysteryPlacement;
    ads->ShowRewarded();
  }
}

void FoodManager::FeedSpecialFood() {
  if (isTutorial) EndTutorial();
  // Set at once and not when the bar arrives, so further food is refused while the animation and
  // the climb run.
  isFull = true;
  if (foodButtons.size() > kMysteryFood) ButtonInteraction(foodButtons[kMysteryFood].get(), false);
  const float bar = levelSlider ? levelSlider->value() : Current().levelSliderValue;
  // Adds what the bar lacks: at a bar of 60 the entry gains 40. It is stored when the climb ends.
  Current().levelSliderValue += kFull - bar;
  ++feedings_;
  PagingInteractable(false);
  // A running animator calls OnMysteryFoodEaten through its last event; otherwise the call is made
  // here, so the food arrives either way.
  if (mystryFood && mystryFood->isActiveAndEnabled()) {
    mystryFood->setBool(kFeed, true);
  } else {
    // The panel is closed, so its animation stands still: the food is eaten at once.
    PlaySound("MystryFood");
    OnMysteryFoodEaten();
  }
}

void FoodManager::OnMysteryFoodEaten() {
  preSliderValue = kFull;
  // The gain is worked out only now, so points the bar has climbed since the video are not added
  // twice.
  const float bar = levelSlider ? levelSlider->value() : 0;
  if (mystryFood) mystryFood->setBool(kFeed, false);
  OnAnimalEat({}, kFull - bar, kMysteryFood);
}

void FoodManager::OnAnimalEat(engine::Ref<engine::GameObject> food, float value, int buttonIndex) {
  const engine::LocalDateTime now = Now();
  Current().date = FeedDate::Text(now);
  // The shared date is written at once, while the animal's own date waits in its entry for the
  // save at the end of the climb.
  if (isDateChecked) {
    prevDateString = FeedDate::Text(now);
    engine::Prefs::setString(StoredKeys::GetPrevDate, prevDateString);
  }
  PlaySound("FoodBite");
  if (EatEffect) EatEffect->play();
  // The reference is empty for the mystery food and for a bought food without a picture, as
  // neither has a flying copy.
  if (food) engine().destroy(*food);
  if (buttonIndex >= 0 && buttonIndex < static_cast<int>(foodButtons.size()))
    ButtonInteraction(foodButtons[buttonIndex].get(), true);
  startRoutine(IncreaseSlider(value));
}

// Raises the bar by one point per step until the value is used up, then writes the result to the
// entry and saves. Without a slider it goes straight to the save, and the entry keeps the fill
// that the feeding gave it. Two of these can run at once, one for each food.
engine::Routine FoodManager::IncreaseSlider(float value) {
  for (;; value -= 1) {
    co_await engine::WaitForSeconds{kStepWait};
    if (!levelSlider) break;
    if (value <= 0) break;
    // The bar levels up once, on the step that brings it to the top.
    if (levelSlider->value() >= kFull) continue;
    levelSlider->setValue(levelSlider->value() + 1);
    if (sliderValueText) sliderValueText->setText(TwoDigits(levelSlider->value()));
    if (levelSlider->value() == kFull) {
      isFull = true;
      PlaySound("AnimalLevelUp");
      const auto animal = static_cast<size_t>(CurrentAnimal());
      if (animal < _AnimalFood.size()) startRoutine(PlayAnimalSound(_AnimalFood[animal].name));
      if (StarEffect) StarEffect->play();
      SetActive(dialogueBalloon ? &dialogueBalloon->gameObject() : nullptr, false);
      CheckAllAnimalFat();
    }
  }
  // Still the animal that was fed, because the paging buttons are off until the last climb has
  // ended.
  FeedAnimals& entry = Current();
  if (levelSlider) {
    levelSlider->setValue(std::min(levelSlider->value(), kFull));
    entry.levelSliderValue = levelSlider->value();
  }
  entry.preSliderValue = preSliderValue;
  Save();
  feedings_ = std::max(0, feedings_ - 1);
  // With two foods under way the first to finish leaves paging off; the second turns it on.
  if (feedings_ == 0) PagingInteractable(true);
  CheckAllAnimalFat();
}

// The name is taken by value so that it lives in the routine across the wait.
engine::Routine FoodManager::PlayAnimalSound(std::string animalSound) {
  co_await engine::WaitForSeconds{kAnimalSoundDelay};
  PlaySound(animalSound);
}

void FoodManager::ButtonInteraction(engine::ui::Button* button, bool isInteractable) {
  if (button) button->setInteractable(isInteractable);
}

void FoodManager::PagingInteractable(bool interactable) {
  ButtonInteraction(previousButton.get(), interactable);
  ButtonInteraction(nextButton.get(), interactable);
}

engine::GameObject* FoodManager::Showcase(Animals animal) const {
  const auto index = static_cast<size_t>(animal);
  return index < showcaseAnimals.size() ? showcaseAnimals[index].get() : nullptr;
}

// Hiding never builds a model; showing builds a missing one if a builder is set. A model built
// while the screen is open must be placed here, because ChangePostion has already moved the
// others.
void FoodManager::ShowShowcase(Animals animal, bool shown) {
  engine::GameObject* model = Showcase(animal);
  const auto index = static_cast<size_t>(animal);
  if (!model && shown && buildShowcase && index < showcaseAnimals.size()) {
    model = &buildShowcase(animal);
    showcaseAnimals[index] = *model;
    if (isFoodManagerOpen && index < _AnimalsPosition.size() && index < _AnimalsScale.size()) {
      model->transform().setLocalPosition(_AnimalsPosition[index]);
      model->transform().setLocalScale(_AnimalsScale[index]);
    }
  }
  if (!model) return;
  model->setActive(shown);
  // The duck model leads a row of ducklings: the showcase shows the one duck.
  if (shown && animal == Animals::Duck)
    for (int k = 0; k < kDucklings && k < model->transform().childCount(); ++k)
      model->transform().child(k).gameObject().setActive(false);
}

void FoodManager::OnChangeAnimal(bool isNext) {
  ShowShowcase(CurrentAnimal(), false);
  const int count = static_cast<int>(order_.size());
  // The remainder of a negative number is negative in C++, so the count is added before the second
  // one: with 5 animals, back from 0 gives (-1 + 5) % 5 = 4, and next from 4 gives 0.
  currentAnimalIndex = ((currentAnimalIndex + (isNext ? 1 : -1)) % count + count) % count;
  ShowShowcase(CurrentAnimal(), true);
  ShowContent();
}

void FoodManager::OnClickFood() {
  isFoodManagerOpen = !isFoodManagerOpen;
  const engine::Ref<UIManager> ui = UIManager::Instance();
  if (isFoodManagerOpen) {
    SetActive(foodPanel.get(), true);
    if (ui) SetActive(ui->mainPagePanel.get(), false);
    if (cameraObject) engine::tween::rotate(*cameraObject, openCameraRotation, kCameraTurnTime);
    if (foodPanel) {
      // Drops a scaling still running from a quick second tap, so that closing and opening do not
      // pull on the panel together.
      engine::tween::cancelAll(*foodPanel);
      foodPanel->transform().setLocalScale(glm::vec3(0));
      engine::tween::scale(*foodPanel, glm::vec3(1), kPanelScaleTime).setDelay(kPanelScaleTime);
    }
  } else {
    // Leaving the screen ends the tutorial too: the start page never stays without its
    // tap-to-play control.
    if (isTutorial) EndTutorial();
    if (cameraObject) engine::tween::rotate(*cameraObject, closedCameraRotation_, kCameraTurnTime);
    if (foodPanel) {
      engine::tween::cancelAll(*foodPanel);
      engine::tween::scale(*foodPanel, glm::vec3(0), kPanelScaleTime);
    }
  }
  startRoutine(ChangePostion());
}

engine::Routine FoodManager::ChangePostion() {
  // The state is read after this wait, so after two quick taps both routines act on the latest
  // one.
  co_await engine::WaitForSeconds{kMoveWait};
  engine::GameObject* showcase = DefaultAniamalReference ? DefaultAniamalReference.get() : nullptr;
  engine::Transform* parent = nullptr;
  // Entries not built yet are empty, so the list is searched for a model whose parent can be moved
  // to carry the showcase.
  for (const auto& model : showcaseAnimals)
    if (model && model->transform().parent()) parent = model->transform().parent();
  if (isFoodManagerOpen) {
    if (parent) {
      parent->setLocalPosition(openShowcasePosition);
      parent->setLocalEulerAngles(openShowcaseRotation);
    }
    if (DirectionalLight) DirectionalLight->transform().setLocalEulerAngles(openLightRotation);
    for (size_t k = 0; k < showcaseAnimals.size(); ++k) {
      if (!showcaseAnimals[k]) continue;
      // All are hidden first; ShowShowcase then turns on the current one alone.
      showcaseAnimals[k]->setActive(false);
      if (k < _AnimalsPosition.size())
        showcaseAnimals[k]->transform().setLocalPosition(_AnimalsPosition[k]);
      if (k < _AnimalsScale.size()) showcaseAnimals[k]->transform().setLocalScale(_AnimalsScale[k]);
    }
    ShowShowcase(CurrentAnimal(), true);
    co_return;
  }
  if (parent && showcase) {
    parent->setLocalPosition(showcase->transform().localPosition());
    parent->setLocalRotation(showcase->transform().localRotation());
  }
  if (DirectionalLight) DirectionalLight->transform().setLocalEulerAngles(closedLightRotation_);
  for (size_t k = 0; k < showcaseAnimals.size(); ++k) {
    // Without a reference object, or without a child for this index, the model stays where it is.
    if (!showcaseAnimals[k] || !showcase ||
        static_cast<int>(k) >= showcase->transform().childCount())
      continue;
    const engine::Transform& place = showcase->transform().child(static_cast<int>(k));
    showcaseAnimals[k]->transform().setLocalPosition(place.localPosition());
    showcaseAnimals[k]->transform().setLocalScale(place.localScale());
  }
  // Hiding comes before showing: when the current animal is itself the Leopard, the other order
  // would leave the start page without a model.
  ShowShowcase(CurrentAnimal(), false);
  ShowShowcase(Animals::Leopard, true);
  co_await engine::WaitForSeconds{kMoveWait};
  if (isFoodManagerOpen) co_return;  // opened again meanwhile
  // The start page returns only now, after the closing panel has had time to shrink.
  SetActive(foodPanel.get(), false);
  if (const engine::Ref<UIManager> ui = UIManager::Instance())
    SetActive(ui->mainPagePanel.get(), true);
}
