// Builds the three racers of a race in their lanes: the player's (tag "Player", with its marker)
// and the two opponents (tag "Enemy"). Each racer is a dynamic body with an upright capsule, the
// body controller ("Idle"), its effects, and as its first child "Creatures", the fifteen creature
// models in Animals order with the leopard shown. Speeds, scales, lanes and the player's marker
// heights come from the racer tuning.
#pragma once

#include "engine/core/Engine.h"
#include "game/race/Enemy.h"
#include "game/race/Player.h"
#include "game/race/RacerTuning.h"

struct Racers {
  engine::Ref<Player> player;
  engine::Ref<Enemy> enemy1;
  engine::Ref<Enemy> enemy2;
};

class RacerFactory {
 public:
  // Where the racers line up, along the race direction (the start area's marks).
  static constexpr float kStartZ = -6;

  static Racers Build(engine::Engine& engine, engine::Transform* parent = nullptr,
                      float startZ = kStartZ);

 private:
  static void Equip(Character& racer, const RacerTuning::Racer* tuning, const glm::vec4& collar);
};
