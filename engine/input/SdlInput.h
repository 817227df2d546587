// Turns SDL's events into calls on the engine's Input: the mouse and fingers as pointers, the keys
// the game uses, game controllers (opened as they are plugged in) and typed text. Window size
// changes update the Screen. Events it has no use for are left alone.
#pragma once

#include <SDL.h>

namespace engine {

class Input;

// Returns true when the event was input this function handled.
bool feedSdlEvent(Input& input, const SDL_Event& event);

}  // namespace engine
