// The privacy control: it reopens the ad mediation SDK's consent flow for an existing user. It
// only shows where the SDK runs the detailed consent flow; anywhere else it hides when enabled.
#pragma once

#include "engine/core/Component.h"

class PrivacyButton : public engine::Component {
 public:
  void OnPressPrivacyButton();

  void onEnable() override;
};
