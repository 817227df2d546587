/*
 * Reads the stored level sequence at start, and AB_Operation replaces it, locks the matching
 * button and asks the game to restart.
 */
#include "game/ads/Custom_AB_Test.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AdMediation.h"
#include "game/ads/AdGameLink.h"
#include "game/core/StoredKeys.h"

void Custom_AB_Test::awake() {
  instance = this;
  if (vornDebugger) vornDebugger->setActive(isDebugMode);
}

void Custom_AB_Test::start() {
  sequenceNumber = engine::Prefs::getString(StoredKeys::SequenceNumber, "1");
  MarkChosen(sequenceNumber);
}

void Custom_AB_Test::MarkChosen(const std::string& number) {
  for (size_t i = 0; i < testingButtons.size(); ++i) {
    if (!testingButtons[i]) continue;
    // Index 0 belongs to "1": with "3" chosen, the button at index 2 is locked and the others can
    // be pressed.
    testingButtons[i]->setInteractable(number != std::to_string(i + 1));
  }
}

void Custom_AB_Test::AB_Operation(const std::string& testString) {
  sequenceNumber = testString;
  engine::Prefs::setString(StoredKeys::SequenceNumber, testString);
  MarkChosen(testString);
  engine::Log::info("Custom_AB_Test: level sequence " + testString);
  // Last, so the new sequence is already stored when the game restarts; without a hook the choice
  // is only saved.
  if (const auto& restart = AdGameLink::Get().restartGame) restart();
}

void Custom_AB_Test::ApplyValues() {
  engine::Prefs::setString(StoredKeys::SequenceNumber, "1");
  OnFireCustomEvent();
}

void Custom_AB_Test::OnFireCustomEvent() {
  if (engine().system<engine::AdMediation>().isInitialized()) isABEventFired = true;
}
