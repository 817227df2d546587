// A small race world for the racer tests: the player racer (or an opponent) with its fifteen
// creature models, a floor, the finish counter, and bare level flow and HUD components that hold
// only the flags and buttons the racers read. Stored settings live in a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/core/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/race/Enemy.h"
#include "game/race/Player.h"
#include "game/race/hazards/LevelFinishManager.h"
#include "game/race/models/CreatureModels.h"
#include "game/race/models/ModelControllers.h"
#include "tests/support/TempFolder.h"

// The constructor builds the whole world between beginBuild and endBuild and points the static
// instance members at its own objects, so the racers find the flow, HUD, wallet and finish counter
// there. Tests then change creatures through Become, hand contacts straight to the racers'
// handlers with Trigger and Hit, or let time pass with RunSeconds.
class RaceFixture : public ::testing::Test {
 protected:
  // Every creature gets this same pair of speeds, so a racer's speed alone tells which of the two
  // the rules picked.
  static constexpr float kFast = 12;
  static constexpr float kSlow = 5;

  RaceFixture() {
    store.open(folder.path());
    engine::Prefs::use(&store);
    engine.beginBuild();
    flow = &Inactive("GameManager").addComponent<GameManager>();
    GameManager::instance = flow;
    ui = &Inactive("UIManager").addComponent<UIManager>();
    UIManager::instance = ui;
    // The buttons are created in Animals order, so a creature's enum value is also its button
    // index: 2 is the shark and 7 the bull.
    for (int i = 0; i < kAnimalCount; ++i) {
      engine::GameObject& button =
          engine.createObject(std::string(AnimalName(static_cast<Animals>(i))) + "Button");
      ui->animalButtons.emplace_back(button.addComponent<engine::ui::Button>());
    }
    wallet = &engine.createObject("Wallet").addComponent<Wallet>();
    Wallet::instance = wallet;
    finish = &engine.createObject("FinishLine").addComponent<LevelFinishManager>();
    LevelFinishManager::instance = finish;
    player = &Racer<Player>("Player", -2.5f);
    Player::instance = player;
    player->handImage = engine.createObject("Hand").addComponent<engine::ui::Image>();
    player->huntingText = engine.createObject("HuntingText").addComponent<engine::ui::Text>();
    engine::GameObject& marker = engine.createObject("Marker", &player->transform());
    engine.createObject("Arrow", &marker.transform());
    player->playerTag = marker;
    // A height of 1 centred at -0.5 puts the top of the floor at y = 0, where the racers stand.
    floor = &Box("Floor", "Ground", {0, -0.5f, 50}, {20, 1, 200});
    engine.endBuild();
  }
  // This body runs before any member is destroyed, so the global preferences let go of the store
  // while it still exists.
  ~RaceFixture() override { engine::Prefs::use(nullptr); }

  engine::GameObject& Inactive(const std::string& name) {
    engine::GameObject& object = engine.createObject(name);
    object.setActive(false);
    return object;
  }

  // A racer at the start of its lane, standing on the floor, the leopard shown.
  template <class T>
  T& Racer(const std::string& tag, float lane) {
    engine::GameObject& object = engine.createObject(tag);
    object.setTag(tag);
    object.transform().setPosition({lane, 0, 0});
    T& racer = object.addComponent<T>();
    // The tag decides the kind of racer: any tag other than "Player" makes an opponent.
    racer._CharacterType = tag == "Player" ? CharacterType::player : CharacterType::enemy;
    auto& body = object.addComponent<engine::Rigidbody>();
    body.setConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto& capsule = object.addComponent<engine::CapsuleCollider>();
    capsule.setRadius(0.4f);
    // A height of 1.4 centred at 0.7 spans y = 0 to 1.4, so the racer's origin lies at its feet.
    capsule.setHeight(1.4f);
    capsule.setCenter({0, 0.7f, 0});
    auto& animator = object.addComponent<engine::Animator>();
    animator.setController(&models::RacerController());
    racer.rb = body;
    racer._Animator = animator;
    engine::GameObject& holder = engine.createObject("Creatures", &object.transform());
    for (int i = 0; i < kAnimalCount; ++i) {
      const auto animal = static_cast<Animals>(i);
      engine::GameObject& model = models::BuildCreatureModel(animal, holder, {}, animator);
      // Rows are added in enum order, so the index of a row equals its Animals value.
      racer._Creatures.push_back({model, kFast, kSlow, 1, i, std::string(AnimalName(animal))});
    }
    racer._Creatures[0].animalObject->setActive(true);
    racer.speed = kFast;
    racer.monkeyAnimator = racer.Model(Animals::Monkey)->template getComponent<engine::Animator>();
    racer.trunkMaterial = std::make_shared<engine::Material>();
    return racer;
  }

  engine::GameObject& Box(const std::string& name, const std::string& tag, glm::vec3 position,
                          glm::vec3 size, bool trigger = false) {
    engine::GameObject& object = engine.createObject(name);
    object.setTag(tag);
    object.transform().setPosition(position);
    auto& box = object.addComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setIsTrigger(trigger);
    return object;
  }

  // A trigger volume the racer's handlers can be handed directly.
  engine::Collider& Trigger(const std::string& tag) {
    return *Box(tag + " trigger", tag, {0, 50, 0}, {1, 1, 1}, true)
                .getComponent<engine::BoxCollider>();
  }

  // Only the collider is filled in, so this suits handlers that need nothing else from a
  // collision.
  static engine::Collision Hit(engine::GameObject& other) {
    engine::Collision collision;
    collision.collider = other.getComponent<engine::Collider>();
    return collision;
  }

  // Shows a creature as the player taps its button would.
  void Become(Character& racer, Animals animal) {
    racer.OnChangeCreatrue(std::string(AnimalName(animal)));
  }

  // Also false when the creature has no controller, so only a true result proves that the
  // parameter was read.
  bool Param(Character& racer, Animals animal, const char* name) {
    engine::Animator* controller = racer.Controller(animal);
    return controller && controller->getBool(name);
  }

  // Counts 60 frames to the second; adding 0.5 rounds to the nearest frame, so 0.45 seconds gives
  // 27 frames.
  void RunSeconds(double seconds) { engine.runFrames(static_cast<int>(seconds * 60 + 0.5)); }

  // Members are destroyed in reverse order: the engine goes first, then the store, then the folder
  // the store was opened on.
  TempFolder folder;
  engine::PrefsStore store;
  engine::Engine engine;
  GameManager* flow = nullptr;
  UIManager* ui = nullptr;
  Wallet* wallet = nullptr;
  LevelFinishManager* finish = nullptr;
  Player* player = nullptr;
  engine::GameObject* floor = nullptr;
};
