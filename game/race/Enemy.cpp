#include "game/race/Enemy.h"

void Enemy::Move() {}
