// The terms-of-service notice: shown until the player accepts it, which is remembered under
// "AcceptTOS".
#pragma once

#include "engine/core/Component.h"

class TOSManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> shortPanel;
  engine::Ref<engine::GameObject> longPanel;

  void ShowTOS();
  // The information control: the full text in place of the short notice.
  void PressInfo();
  void AcceptTOS();
};
