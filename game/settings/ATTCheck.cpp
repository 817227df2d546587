/*
 * Logs on awake that tracking authorization is not requested, naming the platform; on iOS it
 * returns before writing anything.
 */
#include "game/settings/ATTCheck.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/services/AppServices.h"

void ATTCheck::awake() {
  const engine::Platform platform = engine().system<engine::AppServices>().platform();
  if (platform == engine::Platform::ios) return;
  engine::Log::info(std::string("App tracking authorization status is not requested: the platform "
                                "is ") +
                    engine::toString(platform) + ", not iOS");
}
