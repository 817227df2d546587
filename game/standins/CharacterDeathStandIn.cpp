// Until the racers' falling, death and revive have their own source, a death leaves the racer
// where it stopped. CMake leaves this file out once game/race/CharacterDeath.cpp exists.
#include "game/race/Character.h"

engine::Routine Character::OnGameOver() {
  co_return;
}

engine::Routine Character::OnDeadAnimal() {
  co_return;
}
