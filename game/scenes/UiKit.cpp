/*
 * Builds interface elements in layers. Element creates the object and places it by its Box,
 * Picture and Label add an image or a text to such an element, and TextButton puts a Label inside
 * a Picture. Confirm, Dismiss and InRow attach shortcuts to a finished button and hand the same
 * button back, so calls can be nested around TextButton.
 */
#include "game/scenes/UiKit.h"

#include "engine/ui/ButtonShortcut.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiObjects.h"

namespace scenes::kit {

// The anchor doubles as the pivot: with anchor (1, 1) and position (-20, -20) the element's own
// (1, 1) corner lies 20 units in from the parent's on both axes.
Box Box::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return {anchor, anchor, anchor, position, size};
}

Box Box::Centered(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return {anchor, anchor, glm::vec2(0.5f), position, size};
}

// Between spread anchors the size is added to the parent's span. Fill(12) gives -24, so in a
// parent 200 wide the element is 176 wide, 12 less on each side.
Box Box::Fill(float inset) {
  return {glm::vec2(0), glm::vec2(1), glm::vec2(0.5f), glm::vec2(0), glm::vec2(-2 * inset)};
}

engine::GameObject& Element(engine::Engine& engine, std::string name, engine::Transform& parent,
                            const Box& box) {
  engine::GameObject& object = engine::ui::createUiObject(engine, std::move(name), &parent);
  object.getComponent<engine::ui::RectTransform>()->set(box.anchorMin, box.anchorMax, box.pivot,
                                                        box.position, box.size);
  return object;
}

engine::ui::Image& Picture(engine::Engine& engine, std::string name, engine::Transform& parent,
                           const Box& box, std::string_view sprite, const glm::vec4& color) {
  auto& image = Element(engine, std::move(name), parent, box).addComponent<engine::ui::Image>();
  if (!sprite.empty()) {
    image.setSprite(sprite);
    const engine::ui::Sprite* picture = image.sprite();
    // A sprite with any border is sliced and may stretch freely, while one without a border keeps
    // its proportions. If the name finds no sprite, neither applies.
    if (picture && picture->border != glm::vec4(0)) image.setType(engine::ui::Image::Type::sliced);
    image.setPreserveAspect(picture && picture->border == glm::vec4(0));
  }
  image.setColor(color);
  return image;
}

engine::ui::Text& Label(engine::Engine& engine, std::string name, engine::Transform& parent,
                        const Box& box, std::string text, float fontSize, const glm::vec4& color,
                        engine::ui::TextAnchor alignment) {
  auto& label = Element(engine, std::move(name), parent, box).addComponent<engine::ui::Text>();
  label.setText(std::move(text));
  label.setFontSize(fontSize);
  label.setBold(true);
  label.setColor(color);
  label.setAlignment(alignment);
  // The text lets presses through, so a click on a button's caption reaches the button's face
  // beneath it.
  label.setRaycastTarget(false);
  return label;
}

engine::ui::Button& TextButton(engine::Engine& engine, std::string name, engine::Transform& parent,
                               const Box& box, std::string caption, const glm::vec4& color,
                               std::function<void()> onClick) {
  engine::ui::Image& face = Picture(engine, std::move(name), parent, box, "button", color);
  auto& button = face.gameObject().addComponent<engine::ui::Button>();
  // The caption's size comes from the box's height: 100 units give 42. The box therefore needs a
  // real height; one from Fill has a size of zero or less.
  Label(engine, "Caption", face.transform(), Box::Fill(12), std::move(caption), box.size.y * 0.42f);
  // An empty function is not added, as calling one would throw at the press.
  if (onClick) button.onClick().addListener(std::move(onClick));
  return button;
}

engine::ui::Image& Backdrop(engine::Engine& engine, engine::Transform& parent,
                            const glm::vec4& color) {
  return Picture(engine, "Backdrop", parent, Box::Fill(), "", color);
}

engine::ui::Button& Confirm(engine::ui::Button& button) {
  auto& keys = button.gameObject().addComponent<engine::ui::ButtonShortcut>();
  keys.keys = {engine::Key::space, engine::Key::enter};
  // Start on the pad confirms as well as A.
  keys.padButtons = {engine::GamepadButton::a, engine::GamepadButton::start};
  return button;
}

engine::ui::Button& Dismiss(engine::ui::Button& button) {
  auto& keys = button.gameObject().addComponent<engine::ui::ButtonShortcut>();
  keys.keys = {engine::Key::escape};
  // Back on the pad dismisses as well as B.
  keys.padButtons = {engine::GamepadButton::b, engine::GamepadButton::back};
  return button;
}

engine::ui::Button& InRow(engine::ui::Button& button) {
  button.gameObject().addComponent<engine::ui::ButtonShortcut>().row = 0;
  return button;
}

}  // namespace scenes::kit
