// The recipes behind SoundBank, one group per source file.
#pragma once

#include "engine/audio/ClipLibrary.h"

namespace engine::sounds {

void addEffects(ClipLibrary& library);
void addCreatureVoices(ClipLibrary& library);
void addThemes(ClipLibrary& library);

}  // namespace engine::sounds
