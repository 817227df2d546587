// The recipes behind SoundBank, one group per source file.
#pragma once

#include "engine/audio/ClipLibrary.h"

namespace sound::recipes {

void addEffects(engine::ClipLibrary& library);
void addCreatureVoices(engine::ClipLibrary& library);
void addThemes(engine::ClipLibrary& library);

}  // namespace sound::recipes
