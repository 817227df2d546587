// Holds the first level sequence, loaded at creation; nothing else in the game reads it.
#pragma once

#include "engine/core/Engine.h"
#include "game/flow/SequenceManager.h"

class SquenceHandler : public engine::Component {
 public:
  KALDOR::SequenceManager* _SequenceManager = nullptr;

  void awake() override;
};
