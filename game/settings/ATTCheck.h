// A start-up note: the game asks for no app-tracking authorization, which only iOS has; off iOS
// it says so in the log once, when it is created.
#pragma once

#include "engine/core/Component.h"

class ATTCheck : public engine::Component {
 public:
  void awake() override;
};
