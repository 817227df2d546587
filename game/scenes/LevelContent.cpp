#include "game/scenes/LevelContent.h"

#include <string>

#include "engine/physics/BoxCollider.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/progression/UpgradeManager.h"
#include "game/race/Enemy.h"
#include "game/race/Player.h"
#include "game/race/hazards/LevelFinishManager.h"

namespace scenes {
namespace {

constexpr int kBonusCourses = 3;
constexpr float kLanes[3] = {-2.5f, 0, 2.5f};

// One holder per creature, in Animals order, under the racer's first child.
void Creatures(engine::Engine& engine, Character& racer) {
  engine::GameObject& holder = engine.createObject("Creatures", &racer.transform());
  for (int i = 0; i < kAnimalCount; ++i) {
    const std::string name(AnimalName(static_cast<Animals>(i)));
    engine::GameObject& model = engine.createObject(name, &holder.transform());
    model.setActive(i == 0);
    racer._Creatures.push_back({model, 6, 3, 1, i, name});
  }
  racer.gameObject().addComponent<engine::BoxCollider>().setSize({1, 1.4f, 1});
}

}  // namespace

void BuildLevelContent(engine::Engine& engine, GameManager& game, UIManager& ui) {
  (void)ui;
  game.levels = engine.createObject("levels");
  engine::GameObject& bonus = engine.createObject("BonusLevels");
  for (int i = 0; i < kBonusCourses; ++i)
    engine.createObject("Bonus" + std::to_string(i), &bonus.transform());
  game.bonusLevels = bonus;

  engine::GameObject& finish = engine.createObject("FinishLine");
  finish.addComponent<LevelFinishManager>();
  game.finishLine = finish;

  engine::GameObject& playerObject = engine.createObject("Player");
  playerObject.setTag("Player");
  playerObject.transform().setPosition({kLanes[0], 0, 0});
  auto& player = playerObject.addComponent<Player>();
  player._CharacterType = CharacterType::player;
  Creatures(engine, player);

  for (int i = 1; i <= 2; ++i) {
    engine::GameObject& object = engine.createObject("Enemy" + std::to_string(i));
    object.setTag("Enemy");
    object.transform().setPosition({kLanes[i], 0, 0});
    auto& enemy = object.addComponent<Enemy>();
    enemy._CharacterType = CharacterType::enemy;
    enemy.enemyIndex = i;
    Creatures(engine, enemy);
    auto& upgrades = object.addComponent<UpgradeManager>();
    enemy._UpgradeManager = upgrades;
    (i == 1 ? game._Enemy1UpgradeManager : game._Enemy2UpgradeManager) = upgrades;
  }
}

}  // namespace scenes
