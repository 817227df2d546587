// --now: the platform's local date and time for a run. The clock starts at the given time and runs
// on with the engine's real-time clock (the manual one when headless), so a run of many levels
// sees its hours go by as the game does.
#pragma once

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/services/AppServices.h"
#include "engine/services/LocalTime.h"

inline void StartLocalClockAt(engine::Engine& engine, const engine::LocalDateTime& start) {
  const std::int64_t from = engine::utcSeconds(start);
  engine.system<engine::AppServices>().setClock([&engine, from, offset = start.utcOffsetSeconds] {
    return engine::fromUtcSeconds(from + static_cast<std::int64_t>(engine.time().unscaledTime),
                                  offset);
  });
}
