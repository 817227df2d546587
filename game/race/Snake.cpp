/*
 * Turns its object about the cylinder's position; without one, it stays still.
 */
#include "game/race/Snake.h"

void Snake::update() {
  if (cylinder) transform().rotateAround(cylinder->transform().position(), {0, 0, -1}, speed);
}
