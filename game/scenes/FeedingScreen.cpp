/*
 * Builds the feeding feature: painted food sprites, a FoodManager with its per-animal data, the 3D
 * showcase, the start page's button and the feeding panel. BuildFeeding runs these steps in order,
 * and they communicate through the FoodManager, whose lists and references they fill. The sprites
 * must come first because the later steps look them up by name. Per-animal lists are appended in
 * the order of the Animals enum, and food cards in the order of their index, so position is what
 * ties the entries together. Input goes the other way, from buttons through guarded callbacks into
 * FoodManager.
 */
#include "game/scenes/FeedingScreen.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/render/Light.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/art/Palette.h"
#include "engine/ui/art/Raster.h"
#include "engine/ui/art/Shapes.h"
#include "game/flow/UIManager.h"
#include "game/progression/FoodManager.h"
#include "game/progression/MystryFoods.h"
#include "game/race/models/CreatureModels.h"
#include "game/scenes/UiKit.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::ui::rgb;
using glm::vec2;
using kit::Box;
using namespace kit::colors;
using namespace engine::ui::shapes;
using engine::ui::Shape;

// Asset path of the animator controller loaded for the mystery food's picture.
constexpr const char* kMysteryController = "ui/MystryFood";
// Name of the canvas child that BuildFeeding looks up to place the panel in the drawing order.
constexpr const char* kCoinBalance = "Gold";

// The start page: the leopard stands beside the right lane, ahead of the start line, turned
// towards the start camera, which sees it between the title and the upgrade panel.
const glm::vec3 kStartPlace{3.9f, 0, 1};
const glm::vec3 kStartTurn{0, 200, 0};
constexpr float kStartScale = 1.3f;
// The screen: the camera turns to look sideways over the track; the animal stands in front of
// it, a little above the middle of the picture, turned three-quarters towards it.
const glm::vec3 kOpenPlace{6.4f, 6.3f, -19};
const glm::vec3 kOpenTurn{0, -120, 0};
constexpr float kOpenScale = 1.5f;
// The light of the screen comes from behind the camera's right.
const glm::vec3 kOpenLight{35, 60, 0};

// The three foods side by side below the bar; a bought one rises this far to the animal.
constexpr float kCardSpacing = 340;
// Added to a food's height in its flight, for the bought foods and the mystery food alike.
constexpr float kFlightRise = 560;

// What each animal eats: two bought foods and its favourite, which the mystery food brings.
struct Diet {
  const char* food0;
  const char* food1;
  const char* favourite;
};
// Rows must follow the Animals enum, because FirstRun reads them by the animal's number. A row
// left out at the end would still compile and hold null names. Each name must be one that
// PaintFoodSprites registers.
constexpr Diet kDiets[kAnimalCount] = {
    {"food_meat", "food_fish", "food_meat"},       // Leopard
    {"food_leaf", "food_apple", "food_banana"},    // Elephant
    {"food_fish", "food_meat", "food_fish"},       // Shark
    {"food_acorn", "food_apple", "food_banana"},   // Bird
    {"food_apple", "food_banana", "food_banana"},  // Monkey
    {"food_meat", "food_fish", "food_meat"},       // Snake
    {"food_meat", "food_leaf", "food_meat"},       // Spider
    {"food_leaf", "food_apple", "food_leaf"},      // Bull
    {"food_fish", "food_fish", "food_fish"},       // Penguin
    {"food_banana", "food_apple", "food_banana"},  // Gorilla
    {"food_leaf", "food_apple", "food_leaf"},      // Camel
    {"food_apple", "food_acorn", "food_apple"},    // Pig
    {"food_acorn", "food_apple", "food_acorn"},    // Squirrel
    {"food_leaf", "food_apple", "food_leaf"},      // Turtle
    {"food_leaf", "food_fish", "food_acorn"},      // Duck
};

// Shapes are layered from back to front in a unit square with y pointing up. The grown bone gives
// a dark outline, the meat then covers the bone's upper end, and the smaller second ellipse leaves
// a rim of 0.05 around the meat.
void PaintMeat(engine::ui::Raster& r) {
  const Shape bone = unite({capsule({0.22f, 0.25f}, {0.36f, 0.38f}, 0.06f),
                            circle({0.18f, 0.2f}, 0.07f), circle({0.24f, 0.16f}, 0.06f)});
  r.fill(grow(bone, 0.025f), rgb(0x8C7B6A));
  r.fill(bone, rgb(0xF4EBDD));
  r.fill(ellipse({0.58f, 0.6f}, {0.3f, 0.24f}, 35), rgb(0x7A2A1C));
  r.fill(ellipse({0.58f, 0.61f}, {0.25f, 0.19f}, 35), rgb(0xC8452E));
  r.fill(ellipse({0.52f, 0.68f}, {0.08f, 0.04f}, 35), rgb(0xFFFFFF, 0.45f));
}

void PaintFish(engine::ui::Raster& r) {
  // The tail's point reaches x 0.34 while the body starts at 0.26, so the body painted next hides
  // the joint.
  r.fill(triangle({0.14f, 0.3f}, {0.14f, 0.7f}, {0.34f, 0.5f}), rgb(0x2C6FB5));
  r.fill(ellipse({0.56f, 0.5f}, {0.3f, 0.18f}), rgb(0x2C6FB5));
  r.fillGradient(ellipse({0.56f, 0.5f}, {0.26f, 0.14f}), rgb(0x8FD0FF), rgb(0x3C8FD8), 0.35f,
                 0.65f);
  r.fill(circle({0.73f, 0.54f}, 0.035f), rgb(0x15202B));
}

void PaintApple(engine::ui::Raster& r) {
  // The stem comes before the body so that the body overlaps its foot: the two outer circles meet
  // at height 0.69 in the middle, and the stem's rounded end reaches down to 0.675.
  r.fill(capsule({0.5f, 0.7f}, {0.54f, 0.86f}, 0.025f), rgb(0x6B4423));
  r.fill(ellipse({0.64f, 0.8f}, {0.1f, 0.05f}, 25), rgb(0x3FA34D));
  r.fill(unite({circle({0.4f, 0.45f}, 0.26f), circle({0.6f, 0.45f}, 0.26f)}), rgb(0x9E1B1B));
  // The inner circles are smaller by 0.03 and raised by 0.01, so the dark rim is 0.04 wide at the
  // bottom and 0.02 at the top, like a shadow below.
  r.fill(unite({circle({0.4f, 0.46f}, 0.23f), circle({0.6f, 0.46f}, 0.23f)}), rgb(0xE0392B));
  r.fill(ellipse({0.36f, 0.56f}, {0.05f, 0.08f}, -20), rgb(0xFFFFFF, 0.5f));
}

void PaintBanana(engine::ui::Raster& r) {
  // The wider dark curve lies under the yellow one and shows as its edge; the final circle covers
  // the right tip.
  r.fill(curve({0.18f, 0.66f}, {0.42f, 0.12f}, {0.82f, 0.5f}, 0.1f), rgb(0xB8860B));
  r.fill(curve({0.2f, 0.64f}, {0.42f, 0.16f}, {0.8f, 0.5f}, 0.075f), rgb(0xFFD43B));
  r.fill(circle({0.82f, 0.52f}, 0.04f), rgb(0x5C3D0E));
}

void PaintLeaf(engine::ui::Raster& r) {
  r.fill(capsule({0.22f, 0.2f}, {0.36f, 0.34f}, 0.025f), rgb(0x3E6B1F));
  r.fill(ellipse({0.56f, 0.56f}, {0.32f, 0.17f}, 45), rgb(0x2F7A2C));
  r.fill(ellipse({0.56f, 0.56f}, {0.28f, 0.13f}, 45), rgb(0x58B947));
  // The vein follows the blade's 45 degree axis. The inner ellipse reaches 0.28 along it from
  // 0.56, which is about 0.2 in x and y, hence the ends at 0.36 and 0.76.
  r.fill(capsule({0.36f, 0.36f}, {0.76f, 0.76f}, 0.012f), rgb(0x2F7A2C));
}

void PaintAcorn(engine::ui::Raster& r) {
  r.fill(ellipse({0.5f, 0.42f}, {0.2f, 0.26f}), rgb(0x8A4B16));
  r.fill(ellipse({0.5f, 0.42f}, {0.16f, 0.22f}), rgb(0xC9762E));
  // Painted over the nut, whose top is at 0.68, the cap spans 0.52 to 0.76 and hides it.
  r.fill(ellipse({0.5f, 0.64f}, {0.26f, 0.12f}), rgb(0x5E3A1A));
  r.fill(capsule({0.5f, 0.72f}, {0.56f, 0.86f}, 0.025f), rgb(0x5E3A1A));
}

// The speech balloon: a round cloud with its tail to the lower left.
void PaintBalloon(engine::ui::Raster& r) {
  // The ellipse and the tail are united before the shape is grown, so the outline runs around both
  // with no line across the joint.
  const Shape cloud = unite({ellipse({0.55f, 0.58f}, {0.42f, 0.34f}),
                             triangle({0.22f, 0.36f}, {0.08f, 0.06f}, {0.42f, 0.3f})});
  r.fill(grow(cloud, 0.03f), rgb(0x3A2A1A));
  r.fill(cloud, rgb(0xFFFFFF));
}

// A tall round drop for the hungry badge.
void PaintAlert(engine::ui::Raster& r) {
  // The darker, larger circle leaves a rim of 0.05, and the capsule with the dot below it forms an
  // exclamation mark.
  r.fill(circle({0.5f, 0.5f}, 0.46f), rgb(0x7A1010));
  r.fill(circle({0.5f, 0.5f}, 0.41f), rgb(0xEE3833));
  r.fill(capsule({0.5f, 0.44f}, {0.5f, 0.74f}, 0.07f), rgb(0xFFFFFF));
  r.fill(circle({0.5f, 0.26f}, 0.07f), rgb(0xFFFFFF));
}

// Registers the painted sprites under the names that kDiets and the pictures in this screen use.
// The static initialiser runs the lambda on the first call, and later calls skip it.
void PaintFoodSprites() {
  // Painted once per process: every scene load builds the screen again.
  static const bool painted = [] {
    struct Art {
      const char* name;
      void (*paint)(engine::ui::Raster&);
    };
    for (const Art& art : {Art{"food_meat", PaintMeat}, Art{"food_fish", PaintFish},
                           Art{"food_apple", PaintApple}, Art{"food_banana", PaintBanana},
                           Art{"food_leaf", PaintLeaf}, Art{"food_acorn", PaintAcorn},
                           Art{"food_balloon", PaintBalloon}, Art{"food_alert", PaintAlert}})
      engine::ui::Sprites::add(art.name, {128, 128}, glm::vec4(0), art.paint);
    return true;
  }();
  (void)painted;
}

// The showcase's own animator, resting in "Idle": the models stand still as a resting racer's.
engine::AnimatorController& Resting() {
  // Static because Showcase hands its address to an animator in each newly built scene. The check
  // on states keeps a later call from adding "Idle" again.
  static engine::AnimatorController controller;
  if (controller.states().empty()) controller.addState("Idle");
  return controller;
}

// Sets up two objects at the same place: reference holds one empty marker per animal with its
// start-page position and scale, and showcase holds the models themselves. The lists are appended
// to, so this runs once for a new FoodManager.
void Showcase(engine::Engine& engine, FoodManager& food) {
  GameObject& reference = engine.createObject("DefaultAniamalReference");
  reference.transform().setLocalPosition(kStartPlace);
  reference.transform().setLocalEulerAngles(kStartTurn);
  GameObject& showcase = engine.createObject("ShowcaseAnimals");
  showcase.transform().setLocalPosition(kStartPlace);
  showcase.transform().setLocalEulerAngles(kStartTurn);
  auto& resting = showcase.addComponent<engine::Animator>();
  resting.setController(&Resting());
  for (int i = 0; i < kAnimalCount; ++i) {
    const auto animal = static_cast<Animals>(i);
    // Height of the standing model at scale 1. It is multiplied by the same factor as the model's
    // scale, so the feet stay on the ground: a rest height of 0.5 becomes 0.65 on the start page
    // and 0.75 on the feeding screen.
    const glm::vec3 standing{0, models::RestHeight(animal), 0};
    // Created in enum order under reference, because buildShowcase finds an animal's marker by its
    // child index.
    GameObject& place =
        engine.createObject(std::string(AnimalName(animal)), &reference.transform());
    place.transform().setLocalPosition(standing * kStartScale);
    place.transform().setLocalScale(glm::vec3(kStartScale));
    // An empty slot; models are made through buildShowcase rather than all at once here.
    food.showcaseAnimals.emplace_back();
    food._AnimalsPosition.push_back(standing * kOpenScale);
    food._AnimalsScale.push_back(glm::vec3(kOpenScale));
  }
  // Builds one animal's model on request, placed like its marker and driven by the shared resting
  // animator. It returns the model inactive, so the caller decides when it is seen. The holder and
  // marker objects must still exist when it is called.
  food.buildShowcase =
      [holder = engine::Ref<GameObject>(showcase), places = engine::Ref<GameObject>(reference),
       animator = engine::Ref<engine::Animator>(resting)](Animals animal) -> GameObject& {
    GameObject& model = models::BuildCreatureModel(animal, *holder, {kGold}, animator);
    const Transform& place = places->transform().child(static_cast<int>(animal));
    model.transform().setLocalPosition(place.localPosition());
    model.transform().setLocalScale(place.localScale());
    model.setActive(false);
    return model;
  };
  // Comes after the per-animal lists and buildShowcase are filled in, so they are ready when the
  // first animal is shown.
  food.ShowShowcase(Animals::Leopard, true);
  food.DefaultAniamalReference = reference;
  food.openShowcasePosition = kOpenPlace;
  food.openShowcaseRotation = kOpenTurn;
  food.openLightRotation = kOpenLight;
  // If the scene has no object of this name, cameraObject is left as it was; the light below is
  // handled the same way.
  if (GameObject* camera = engine.find("CameraRig")) food.cameraObject = *camera;
  if (auto* light = engine.findObjectOfType<engine::Light>())
    food.DirectionalLight = light->gameObject();
}

// Appends one feeding record and one food list per animal, so it expects a FoodManager whose lists
// are still empty. Both are named through AnimalName and share the animal's index.
void FirstRun(FoodManager& food) {
  for (int i = 0; i < kAnimalCount; ++i) {
    const std::string name(AnimalName(static_cast<Animals>(i)));
    // The feeding record takes its limit from kFull, the same constant that sets the level bar's
    // maximum.
    food._FeedAnimals.push_back({name, 0, 0, 0, static_cast<int>(FoodManager::kFull), 0, ""});
    const Diet& diet = kDiets[i];
    // The sprites are fetched here by name, so PaintFoodSprites must already have run. The order
    // is first food, second food, favourite.
    food._AnimalFood.push_back(
        {name,
         {engine::ui::Sprites::get(diet.food0), engine::ui::Sprites::get(diet.food1),
          engine::ui::Sprites::get(diet.favourite)}});
  }
}

// Wraps a FoodManager method without arguments as a click handler that checks its Ref first.
// Methods that take a flag use their own lambdas below.
std::function<void()> Call(FoodManager& food, void (FoodManager::*operation)()) {
  return [food = engine::Ref<FoodManager>(food), operation] {
    if (food) (food.get()->*operation)();
  };
}

// The start page's way in: a round control with a food picture, its hungry badge and the
// tutorial's hand, on the right below the testers' hidden controls.
void Entry(engine::Engine& engine, UIManager& ui, FoodManager& food) {
  // Without a start page nothing is built, and notificationIcon and tutorialHand stay unset.
  Transform* page = ui.mainPagePanel ? &ui.mainPagePanel->transform() : nullptr;
  if (!page) return;
  auto& button =
      kit::TextButton(engine, "FoodButton", *page, Box::At({1, 1}, {-36, -620}, {190, 190}), "",
                      kOrange, Call(food, &FoodManager::OnClickFood));
  // The icon, badge and hand are no raycast targets, so a press on them reaches the button
  // underneath.
  kit::Picture(engine, "Icon", button.transform(), Box::Centered({0.5f, 0.5f}, {0, 14}, {120, 120}),
               "food_meat")
      .setRaycastTarget(false);
  kit::Label(engine, "Caption", button.transform(), Box::Centered({0.5f, 0}, {0, 30}, {190, 50}),
             "FEED", 40)
      .setWrap(false);
  auto& badge = kit::Picture(engine, "NotificationIcon", button.transform(),
                             Box::Centered({0, 1}, {10, -10}, {80, 80}), "food_alert");
  badge.setRaycastTarget(false);
  // The badge and the hand start hidden, and FoodManager receives their objects to switch on.
  badge.gameObject().setActive(false);
  food.notificationIcon = badge.gameObject();
  auto& hand = kit::Picture(engine, "TutorialHand", button.transform(),
                            Box::Centered({0.5f, 0}, {-30, -80}, {150, 150}), "hand");
  hand.setRaycastTarget(false);
  hand.gameObject().setActive(false);
  food.tutorialHand = hand.gameObject();
}

// Creates an effect that waits to be played and then emits all its 28 particles at time 0, with no
// steady rate. At speed 380 for 0.9 seconds a particle covers about 342 units. Position is left to
// the caller.
engine::ParticleSystem& Burst(engine::Engine& engine, Transform& parent, std::string name,
                              glm::vec4 color, float size) {
  GameObject& object =
      kit::Element(engine, std::move(name), parent, Box::Centered({0.5f, 0.5f}, {0, 0}, {10, 10}));
  auto& effect = object.addComponent<engine::ParticleSystem>();
  effect.playOnAwake = false;
  effect.loop = false;
  effect.duration = 0.6f;
  effect.startLifetime = 0.9f;
  effect.startSpeed = 380;
  effect.startSize = size;
  effect.startColor = color;
  effect.rateOverTime = 0;
  effect.bursts = {{0, 28}};
  return effect;
}

// One food: a card with its picture and what it costs.
engine::ui::Button& FoodCard(engine::Engine& engine, Transform& parent, FoodManager& food,
                             int index, float x, const std::string& price,
                             std::function<void()> onClick) {
  // The card is itself the button. The picture and the button are appended to FoodManager's lists,
  // so the cards must be built in the order of their index.
  auto& card =
      kit::TextButton(engine, "Food" + std::to_string(index), parent,
                      Box::Centered({0.5f, 0}, {x, 400}, {300, 320}), "",
                      index == FoodManager::kMysteryFood ? kBlue : kCream, std::move(onClick));
  auto& picture = kit::Picture(engine, "Picture", card.transform(),
                               Box::Centered({0.5f, 0.5f}, {0, 40}, {190, 190}), "food_meat");
  picture.setRaycastTarget(false);
  food.foodImage.emplace_back(picture);
  GameObject& tag =
      kit::Element(engine, "Price", card.transform(), Box::Centered({0.5f, 0}, {0, 55}, {260, 80}));
  // The mystery food is paid for with a video, so its tag shows a play sign instead of a coin.
  const bool mystery = index == FoodManager::kMysteryFood;
  kit::Picture(engine, mystery ? "Video" : "Coin", tag.transform(),
               Box::Centered({0, 0.5f}, {40, 0}, {70, 70}), mystery ? "play" : "coin")
      .setRaycastTarget(false);
  // The label is 80 narrower than the 260 wide tag and shifted right by 35, so it spans 75 to 255
  // and begins exactly where the icon ends, at 40 + 35.
  kit::Label(engine, "Amount", tag.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {35, 0}, {-80, 0}},
             price, 54, mystery ? kWhite : kInk)
      .setWrap(false);
  food.foodButtons.emplace_back(card);
  return card;
}

// Builds the feeding screen under one full-canvas element and stores the parts that change in
// FoodManager. Later children are added over earlier ones, and the mystery food's extra parts
// depend on its card having been built just before.
void Panel(engine::Engine& engine, Transform& canvas, FoodManager& food) {
  GameObject& panel = kit::Element(engine, "FoodPanel", canvas, Box::Fill());
  food.foodPanel = panel;
  Transform& root = panel.transform();

  auto& name = kit::Label(engine, "AnimalName", root,
                          Box::Centered({0.5f, 1}, {0, -300}, {800, 120}), "", 96, kCream);
  name.setWrap(false);
  food.animalNameText = name;

  auto& balloon = kit::Picture(engine, "DialogueBalloon", root,
                               Box::Centered({0.5f, 0.5f}, {250, 430}, {260, 220}), "food_balloon");
  balloon.setRaycastTarget(false);
  food.dialogueBalloon = balloon;
  auto& wish = kit::Picture(engine, "DialogueImage", balloon.transform(),
                            Box::Centered({0.5f, 0.5f}, {14, 20}, {120, 120}), "food_meat");
  wish.setRaycastTarget(false);
  food.dialogueImage = wish;

  food.EatEffect = Burst(engine, root, "EatEffect", kCream, 30);
  food.StarEffect = Burst(engine, root, "StarEffect", kGold, 48);
  // Burst centres both effects on the screen; this lifts them to the animal's height in the
  // picture.
  for (const engine::Ref<engine::ParticleSystem>& effect : {food.EatEffect, food.StarEffect})
    effect->getComponent<engine::ui::RectTransform>()->setAnchoredPosition({0, 240});

  food.previousButton = kit::TextButton(engine, "PreviousButton", root,
                                        Box::Centered({0.5f, 0.5f}, {-420, 260}, {150, 150}), "<",
                                        kGrey, [f = engine::Ref<FoodManager>(food)] {
                                          // The flag gives the direction: false for the previous
                                          // animal, true for the next.
                                          if (f) f->OnChangeAnimal(false);
                                        });
  food.nextButton = kit::TextButton(engine, "NextButton", root,
                                    Box::Centered({0.5f, 0.5f}, {420, 260}, {150, 150}), ">", kGrey,
                                    [f = engine::Ref<FoodManager>(food)] {
                                      if (f) f->OnChangeAnimal(true);
                                    });

  auto& track =
      kit::Picture(engine, "LevelSlider", root, Box::Centered({0.5f, 0}, {-60, 700}, {720, 70}),
                   "progress_bg", {0, 0, 0, 0.55f});
  track.setRaycastTarget(false);
  auto& bar = track.gameObject().addComponent<engine::ui::Slider>();
  // The bar only displays the level, so it takes no input and has no pressed or disabled look.
  bar.setInteractable(false);
  bar.setTransition(engine::ui::Selectable::Transition::none);
  // The inset of 7 leaves the track visible as a border; the slider resizes the fill inside this
  // area.
  GameObject& area = kit::Element(engine, "FillArea", track.transform(), Box::Fill(7));
  auto& fill = kit::Picture(engine, "Fill", area.transform(), Box::Fill(), "progress_fill", kGreen);
  bar.setFillRect(fill.gameObject().getComponent<engine::ui::RectTransform>());
  // With kFull as the maximum, a food level can be set as the bar's value without conversion.
  bar.setMaxValue(FoodManager::kFull);
  food.levelSlider = bar;
  food.sliderValueText = kit::Label(
      engine, "Value", root, Box::Centered({0.5f, 0}, {385, 700}, {160, 90}), "0", 64, kCream);

  // Each bought food flies from its card to the animal's middle.
  food.foodFlightEnd[0] = {kCardSpacing, kFlightRise, 0};
  // These ends are offsets from each card's own place. Card 0 stands at -340 and needs +340 to
  // reach the middle, and card 1 is already at 0. The mystery food at +340 gets -340 further down.
  food.foodFlightEnd[1] = {0, kFlightRise, 0};
  FoodCard(engine, root, food, 0, -kCardSpacing, std::to_string(FoodManager::kFoodCost[0]),
           [f = engine::Ref<FoodManager>(food)] {
             // True stands for the first food and false for the second.
             if (f) f->OnFeedAnimal(true);
           });
  FoodCard(engine, root, food, 1, 0, std::to_string(FoodManager::kFoodCost[1]),
           [f = engine::Ref<FoodManager>(food)] {
             if (f) f->OnFeedAnimal(false);
           });
  auto& mystery = FoodCard(engine, root, food, FoodManager::kMysteryFood, kCardSpacing, "FREE",
                           Call(food, &FoodManager::OnSpecialFood));
  kit::Label(engine, "Mark", mystery.transform(), Box::Centered({1, 1}, {-40, -40}, {70, 70}), "?",
             64, kGold);
  // FoodCard has just appended the mystery picture, so back() is the right one only while no other
  // card is built in between.
  engine::ui::Image& treat = *food.foodImage.back();
  auto& eat = treat.gameObject().addComponent<MystryFoods>();
  // Read while the picture is still where the layout put it, before any animation can move it.
  eat.restPosition = treat.getComponent<engine::ui::RectTransform>()->anchoredPosition();
  eat.flight = {-kCardSpacing, kFlightRise};
  // The animator is on the picture and not on the card, so the price, the question mark and the
  // hand stay in place while the food moves.
  auto& animator = treat.gameObject().addComponent<engine::Animator>();
  animator.setController(engine::Assets::load<engine::AnimatorController>(kMysteryController));
  food.mystryFood = animator;
  auto& pointer = kit::Picture(engine, "TutorialHand", mystery.transform(),
                               Box::Centered({0.5f, 0}, {40, -60}, {150, 150}), "hand");
  pointer.setRaycastTarget(false);
  pointer.gameObject().setActive(false);
  food.tutorialHandFoodButton = pointer.gameObject();

  // Uses the same operation as the start page's FEED button, so OnClickFood serves both for
  // opening and for closing.
  kit::Dismiss(kit::TextButton(engine, "CloseFoodButton", root,
                               Box::Centered({0.5f, 0}, {0, 210}, {420, 120}), "BACK", kGreen,
                               Call(food, &FoodManager::OnClickFood)));
  // Hidden only after everything is built and stored, ready for FoodManager to show.
  panel.setActive(false);
}

}  // namespace

// Call once per scene, on a canvas that already holds the coin balance if the panel is to lie
// under it. The returned FoodManager belongs to the object created here.
FoodManager& BuildFeeding(engine::Engine& engine, GameObject& canvas) {
  PaintFoodSprites();
  auto& food = engine.createObject("FoodManager").addComponent<FoodManager>();
  FirstRun(food);
  Showcase(engine, food);
  // Without a UIManager the start page's button is left out, but the panel is still built.
  if (const engine::Ref<UIManager> ui = UIManager::Instance()) Entry(engine, *ui, food);
  Panel(engine, canvas.transform(), food);
  // Under the coin balance, which stays in sight while coins are spent.
  if (Transform* coins = canvas.transform().find(kCoinBalance))
    food.foodPanel->transform().setSiblingIndex(coins->siblingIndex());
  return food;
}

}  // namespace scenes
