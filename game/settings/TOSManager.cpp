/*
 * Treats the mere presence of the stored key as acceptance, whatever its value, and uses the
 * object's active state to show or hide the notice.
 */
#include "game/settings/TOSManager.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoredKeys.h"

void TOSManager::ShowTOS() {
  if (engine::Prefs::hasKey(StoredKeys::AcceptTOS)) {
    gameObject().setActive(false);
    return;
  }
  // Resets to the short notice, even if the long text was open before.
  shortPanel->setActive(true);
  longPanel->setActive(false);
  gameObject().setActive(true);
}

void TOSManager::PressInfo() {
  shortPanel->setActive(false);
  longPanel->setActive(true);
}

void TOSManager::AcceptTOS() {
  engine::Prefs::setInt(StoredKeys::AcceptTOS, 1);
  engine::Prefs::flush();
  gameObject().setActive(false);
}
