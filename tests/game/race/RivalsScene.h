// A test fixture for the race against the opponents: the real game scene on the manual clock, with
// helpers to make the track contacts the racers meet (trigger volumes, branches) and to give a
// racer a body that stays where it is put.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/Enemy.h"
#include "game/race/Player.h"
#include "tests/game/flow/FlowScene.h"

class RivalsScene : public FlowScene {
 protected:
  Player& ThePlayer() { return *Player::Instance(); }
  Enemy& Opponent(int enemyIndex) {
    for (Enemy* enemy : engine.findObjectsOfType<Enemy>())
      if (enemy->enemyIndex == enemyIndex) return *enemy;
    throw std::runtime_error("no opponent " + std::to_string(enemyIndex));
  }

  // A trigger volume far from the racers, so that only the calls of a test make it touch them.
  engine::BoxCollider& Trigger(const std::string& tag, int children = 0) {
    engine::GameObject& object = engine.createObject(tag + " trigger");
    object.setTag(tag);
    object.transform().setPosition({0, -500, 0});
    for (int i = 0; i < children; ++i)
      engine.createObject("Pole " + std::to_string(i), &object.transform());
    auto& box = object.addComponent<engine::BoxCollider>();
    box.setIsTrigger(true);
    return box;
  }

  // The racer's own body, without gravity, so that it stays where a test puts it.
  engine::Rigidbody& Body(Character& racer) {
    if (!racer.rb) racer.rb = &racer.gameObject().addComponent<engine::Rigidbody>();
    racer.rb->setUseGravity(false);
    return *racer.rb;
  }

  engine::Collider& RacerCollider(Character& racer) {
    return *racer.gameObject().getComponent<engine::Collider>();
  }

  // Makes the level being played offer the creature or not, as its level data would, and shows or
  // hides its button to match.
  void OfferInLevel(Animals animal, bool offered) {
    std::vector<Animals>& creatures = Hud()._AnimalButtonManager.at(Game().levelManager)._Animals;
    std::erase(creatures, animal);
    if (offered) creatures.push_back(animal);
    Hud().animalButtons[static_cast<int>(animal)]->gameObject().setActive(offered);
  }

  Animals Shown(const Character& racer) { return static_cast<Animals>(racer.activeCreatureIndex); }

  // Runs frames until the condition holds; returns the game seconds it took, or -1.
  double SecondsUntil(const std::function<bool()>& done, double limit = 5) {
    const double start = engine.time().time;
    for (int frame = 0; frame < limit * 60 + 1; ++frame) {
      engine.runFrame();
      if (done()) return engine.time().time - start;
    }
    return -1;
  }
};
