/*
 * Translates one SDL event at a time into calls on Input or Screen. feedSdlEvent branches on the
 * event type, and the helpers first turn SDL's key codes, buttons, coordinates and axis values
 * into the engine's own. A key or button with no counterpart gives nullopt, and the event is then
 * returned as not handled. Nothing is remembered here between events: an opened controller is
 * found again through SDL by its instance id. Pointer positions use the Screen's size at that
 * moment, so a size change has to be fed before the pointer events that follow it.
 */
#include "engine/input/SdlInput.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine {
namespace {

std::optional<Key> keyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_SPACE:
      return Key::space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::enter;
    case SDLK_ESCAPE:
    // Android's back button arrives as this key, so it does what escape does.
    case SDLK_AC_BACK:
      return Key::escape;
    case SDLK_BACKSPACE:
      return Key::backspace;
    case SDLK_DELETE:
      return Key::del;
    case SDLK_TAB:
      return Key::tab;
    case SDLK_LEFT:
      return Key::left;
    case SDLK_RIGHT:
      return Key::right;
    case SDLK_UP:
      return Key::up;
    case SDLK_DOWN:
      return Key::down;
    case SDLK_HOME:
      return Key::home;
    case SDLK_END:
      return Key::end;
    case SDLK_F2:
      return Key::f2;
    case SDLK_F3:
      return Key::f3;
    case SDLK_F11:
      return Key::f11;
    default:
      break;
  }
  // Works by offset, so the digits in Key must stay in a row: SDLK_3 is 3 past SDLK_0 and gives
  // digit0 + 3, digit3.
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::digit0) + (code - SDLK_0));
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::digit1) + (code - SDLK_KP_1));
  // SDL numbers the keypad's 0 after its 9, so it cannot join the range above.
  if (code == SDLK_KP_0) return Key::digit0;
  return std::nullopt;
}

std::optional<GamepadButton> buttonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::a;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::b;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::x;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::leftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::rightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::dpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::dpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::dpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::dpadRight;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::back;
    default:
      return std::nullopt;
  }
}

// SDL reports the mouse in window points from the top-left corner; the game measures in drawable
// pixels from the bottom-left corner. Without a window (synthetic events) points are pixels.
glm::vec2 mousePixel(const Input& input, Uint32 windowId, int x, int y) {
  const glm::vec2 screen = input.engine().system<Screen>().size();
  glm::vec2 scale(1);
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    // A window 400 points wide with 800 drawable pixels gives a scale of 2. If any size is zero
    // the scale stays 1, which also avoids dividing by zero.
    if (w > 0 && h > 0 && pw > 0 && ph > 0) scale = {float(pw) / w, float(ph) / h};
  }
  // Flips y: at scale 2 on a screen 1600 high, a point 100 from the top lands at 1600 - 200 =
  // 1400.
  return {x * scale.x, screen.y - y * scale.y};
}

// SDL gives finger positions as fractions of the window from its top-left corner, so no window
// lookup is needed: (0.5, 0.25) on 1080 x 1920 becomes (540, 1440).
glm::vec2 fingerPixel(const Input& input, float x, float y) {
  const glm::vec2 screen = input.engine().system<Screen>().size();
  return {x * screen.x, (1 - y) * screen.y};
}

// SDL's finger ids are 64 bits wide; keeping the low 31 makes an int that is never negative.
int fingerId(SDL_FingerID finger) {
  return static_cast<int>(finger & 0x7fffffff);
}

float stick(Sint16 value) {
  return value / 32767.0f;
}

// Takes a device index, not an instance id. The handle is not stored, as SDL keeps the open
// controller until closeController looks it up. Joysticks SDL has no controller mapping for are
// passed over.
void openController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (SDL_GameControllerOpen(deviceIndex)) return;
  Log::warning(std::string("Input: a game controller could not be opened: ") + SDL_GetError());
}

// The lookup gives null for a device that was never opened, and nothing is closed then.
void closeController(SDL_JoystickID instance) {
  if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(instance))
    SDL_GameControllerClose(pad);
}

}  // namespace

bool feedSdlEvent(Input& input, const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL can also report a touch as a mouse event. Those are dropped, or one finger would press
      // twice: once as itself and once as the mouse.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      const glm::vec2 p = mousePixel(input, e.button.windowID, e.button.x, e.button.y);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        input.pointerDown(Input::mousePointerId, p);
      } else {
        input.pointerUp(Input::mousePointerId, p);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      input.pointerMove(Input::mousePointerId,
                        mousePixel(input, e.motion.windowID, e.motion.x, e.motion.y));
      return true;
    case SDL_FINGERDOWN:
      input.pointerDown(fingerId(e.tfinger.fingerId), fingerPixel(input, e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      input.pointerMove(fingerId(e.tfinger.fingerId), fingerPixel(input, e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      input.pointerUp(fingerId(e.tfinger.fingerId), fingerPixel(input, e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const std::optional<Key> key = keyOf(e.key.keysym.sym);
      if (!key) return false;
      // Holding a key makes SDL send further presses; they are passed on marked as repeats, so
      // Input can tell them from the first.
      if (e.type == SDL_KEYDOWN) {
        input.keyDown(*key, e.key.repeat != 0);
      } else {
        input.keyUp(*key);
      }
      return true;
    }
    case SDL_TEXTINPUT:
      input.text(e.text.text);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const std::optional<GamepadButton> button = buttonOf(e.cbutton.button);
      if (!button) return false;
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        input.gamepadButtonDown(*button);
      } else {
        input.gamepadButtonUp(*button);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        input.gamepadAxis(GamepadAxis::leftX, stick(e.caxis.value));
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's y axis grows downwards, so the sign is turned to make up positive: -32767 becomes
        // 1.
        input.gamepadAxis(GamepadAxis::leftY, -stick(e.caxis.value));
      } else {
        return false;
      }
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      // For this event the field holds a device index; for the removal below it holds an instance
      // id.
      openController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      closeController(e.cdevice.which);
      // Lets go of whatever the controller held, so that no button or stick stays active once it
      // is unplugged.
      input.releaseGamepad();
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys and buttons let go while another window has the focus may not be reported here, so
        // everything is released now.
        input.releaseAll();
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The event carries the size in window points; it is replaced by the drawable size when
        // the window exists and stands as it is for a synthetic event.
        int w = e.window.data1, h = e.window.data2;
        if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID))
          SDL_GL_GetDrawableSize(window, &w, &h);
        input.engine().system<Screen>().setSize(w, h);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace engine
