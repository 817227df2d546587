// The level-sequence test switch: four controls on the debug panel choose which of the four level
// sequences ("1" to "4", stored as "sequenceNumber") the game plays; the chosen one's control is
// not interactive. Choosing restarts the game with that sequence.
#pragma once

#include <array>
#include <string>

#include "engine/ui/Button.h"
#include "game/core/LazyInstance.h"

class Custom_AB_Test : public engine::Component {
 public:
  static inline engine::Ref<Custom_AB_Test> instance;
  static engine::Ref<Custom_AB_Test> Instance() { return LazyInstance(instance); }

  std::string debugLogString;
  std::string sequenceNumber = "1";
  bool isABEventFired = false;
  std::array<engine::Ref<engine::ui::Button>, 4> testingButtons;  // sequences 1 to 4; the scene's
  bool isDebugMode = false;                                       // set in the scene
  engine::Ref<engine::GameObject> vornDebugger;  // the suite's debugger control of the HUD

  void AB_Operation(const std::string& testString);
  void OnApplyValues() { ApplyValues(); }
  void ApplyValues();
  void OnFireCustomEvent();

  void awake() override;
  void start() override;

 private:
  // Every control interactive but the one of the sequence ("1" … "4"; none for other texts).
  void MarkChosen(const std::string& number);
};
