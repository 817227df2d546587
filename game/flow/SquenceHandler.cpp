/*
 * Fetches the sequence asset once, on awake, and keeps the returned pointer.
 */
#include "game/flow/SquenceHandler.h"

#include "engine/assets/Assets.h"
#include "game/content/LevelDataJson.h"

void SquenceHandler::awake() {
  _SequenceManager = engine::Assets::load<KALDOR::SequenceManager>("Sequence/Sequence 1");
}
