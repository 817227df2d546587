#include "game/race/Character.h"

// Until the full table of surface rules arrives, every creature runs at its default speed; a
// transformation still ends with the camera-shake request, as the rules do.
void Character::OnChangeSurface(bool isTriggerSurface) {
  if (activeCreatureIndex >= 0 && activeCreatureIndex < static_cast<int>(_Creatures.size())) {
    currentAnimal = static_cast<Animals>(activeCreatureIndex);
    speed = _Creatures[activeCreatureIndex].defaultSpeed;
  }
  if (isTriggerSurface) ShakeCamera();
}
