/*
 * Hides the control on enabling unless the mediation configuration names the detailed consent
 * flow, and on a press asks the same ad system to show that flow.
 */
#include "game/settings/PrivacyButton.h"

#include "engine/core/Engine.h"
#include "engine/services/AdMediation.h"

void PrivacyButton::onEnable() {
  const auto& ads = engine().system<engine::AdMediation>();
  if (ads.configuration().consentFlowType != engine::ConsentFlowType::detailed)
    gameObject().setActive(false);
}

// The flow's outcome, completed or not, is only noted.
void PrivacyButton::OnPressPrivacyButton() {
  engine().system<engine::AdMediation>().showConsentFlow(
      [](const engine::ConsentFlowResult&) { engine::Log::info("Flow Completed"); });
}
