/*
 * Adds up frame time and raises isShowIntertitial once the sum passes timeToShow;
 * MediationAdProvider reads that flag before it shows a result-screen interstitial. The SDK's
 * close event, subscribed in onEnable, sets the sum back to 0.
 */
#include "game/ads/IntertitialTimer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/services/AdMediation.h"

namespace {

// An app-open interstitial counts as this many seconds more of the period.
constexpr float kAfterInterOpen = -14;

}  // namespace

void IntertitialTimer::OnAwake() {
  gameObject().dontDestroyOnLoad();
}

void IntertitialTimer::start() {
  timer = 0;
}

void IntertitialTimer::update() {
  timer += engine().time().deltaTime;
  if (!isShowIntertitial && timer > timeToShow) isShowIntertitial = true;
}

void IntertitialTimer::ResetTimer() {
  isShowIntertitial = false;
  timer = 0;
  engine().system<engine::AudioSystem>().setPaused(false);
}

// With timeToShow at 60, the count climbs from -14 and the flag opens after just over 74 s. The
// flag is lowered too, since one already open would ignore the new count.
void IntertitialTimer::AfterInterOpenShowed() {
  timer = kAfterInterOpen;
  isShowIntertitial = false;
}

void IntertitialTimer::OnDisplayed(const std::string&, const engine::AdInfo&) {
  timer = 0;
}

void IntertitialTimer::onEnable() {
  closedHandler_ = engine()
                       .system<engine::AdMediation>()
                       .events(engine::AdFormat::interstitial)
                       .hidden.add([self = engine::Ref<IntertitialTimer>(this)](
                                       const std::string& unit, const engine::AdInfo& info) {
                         if (self) self->OnDisplayed(unit, info);
                       });
}

void IntertitialTimer::onDisable() {
  engine()
      .system<engine::AdMediation>()
      .events(engine::AdFormat::interstitial)
      .hidden.remove(closedHandler_);
}
