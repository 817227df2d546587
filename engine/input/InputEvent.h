// One thing fed to the input between frames, as a value: what a recording of a run keeps and its
// replay feeds again (Input::feed), in the order the platform delivered them.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {

struct InputEvent {
  enum class Kind {
    pointerDown,
    pointerMove,
    pointerUp,
    keyDown,
    keyUp,
    buttonDown,
    buttonUp,
    stick,
    text,
    releaseAll,
    releaseGamepad,
  };

  Kind kind = Kind::releaseAll;
  int code = 0;           // the pointer id, or the Key, GamepadButton or GamepadAxis as a number
  glm::vec2 position{0};  // of a pointer event
  float value = 0;        // of a stick
  bool repeat = false;    // of a key press
  std::string text;       // typed
};

}  // namespace engine
