#include "engine/ui/ShortcutSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

constexpr Key kDigits[] = {Key::digit1, Key::digit2, Key::digit3, Key::digit4, Key::digit5,
                           Key::digit6, Key::digit7, Key::digit8, Key::digit9, Key::digit0};
// The first four places of the row on a game pad.
constexpr GamepadButton kRowPad[] = {GamepadButton::x, GamepadButton::y,
                                     GamepadButton::leftShoulder, GamepadButton::rightShoulder};

// Sibling indices from the root down: a later path is drawn over an earlier one.
std::vector<int> drawPath(const GameObject& object) {
  std::vector<int> path;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    path.push_back(t->siblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

float screenX(const GameObject& object) {
  if (auto* rect = object.getComponent<RectTransform>()) return rect->worldCorners()[0].x;
  return object.transform().position().x;
}

Button* pressable(ButtonShortcut& s) {
  if (!s.isActiveAndEnabled()) return nullptr;
  Button* b = s.getComponent<Button>();
  return b && b->isActiveAndEnabled() && b->interactable() ? b : nullptr;
}

// While a text field is being typed in, its keys are its own: a space or a digit typed into a
// password must not press tap to play or an animal button.
bool typingInField(Engine& engine) {
  const EventSystem* events = EventSystem::current(engine);
  const GameObject* selected = events ? events->selected() : nullptr;
  const InputField* field = selected ? selected->getComponent<InputField>() : nullptr;
  return field && field->isFocused();
}

}  // namespace

void ShortcutSystem::remove(ButtonShortcut& shortcut) {
  std::erase(shortcuts_, &shortcut);
}

void ShortcutSystem::animate(const Time&) {
  if (shortcuts_.empty()) return;
  const Input& input = engine_.system<Input>();
  // Most frames press nothing: then there is nothing to look up.
  if (!input.anyPressed() || typingInField(engine_)) return;
  std::vector<std::pair<ButtonShortcut*, Button*>> live;
  for (ButtonShortcut* s : shortcuts_)
    if (Button* b = pressable(*s)) live.emplace_back(s, b);

  std::vector<Button*> toPress;
  // Own keys: the topmost button answering a pressed key or pad button takes it.
  auto topmost = [&](auto answers) {
    Button* best = nullptr;
    std::vector<int> bestPath;
    for (auto& [s, b] : live) {
      if (!answers(*s)) continue;
      std::vector<int> path = drawPath(s->gameObject());
      if (!best || path > bestPath) {
        best = b;
        bestPath = std::move(path);
      }
    }
    if (best) toPress.push_back(best);
  };
  for (int k = 0; k < kKeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    if (!input.keyPressed(key)) continue;
    topmost([key](ButtonShortcut& s) {
      return std::find(s.keys.begin(), s.keys.end(), key) != s.keys.end();
    });
  }
  for (int p = 0; p < kGamepadButtonCount; ++p) {
    const GamepadButton pad = static_cast<GamepadButton>(p);
    if (!input.buttonPressed(pad)) continue;
    topmost([pad](ButtonShortcut& s) {
      return std::find(s.padButtons.begin(), s.padButtons.end(), pad) != s.padButtons.end();
    });
  }
  // Rows: places by left-to-right order of the row's visible buttons, pressable or not.
  std::vector<std::pair<float, ButtonShortcut*>> row;
  for (ButtonShortcut* s : shortcuts_)
    if (s->row == 0 && s->isActiveAndEnabled()) row.emplace_back(screenX(s->gameObject()), s);
  std::sort(row.begin(), row.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < row.size() && i < std::size(kDigits); ++i) {
    const bool asked =
        input.keyPressed(kDigits[i]) || (i < std::size(kRowPad) && input.buttonPressed(kRowPad[i]));
    if (Button* b = asked ? pressable(*row[i].second) : nullptr) toPress.push_back(b);
  }

  std::vector<Ref<Button>> refs(toPress.begin(), toPress.end());
  for (auto& ref : refs)
    if (Button* b = ref.get()) engine_.guarded("shortcut", [b] { b->press(); });
}

}  // namespace engine::ui
