/*
 * Checks which button a key press reaches when buttons carry shortcuts, either a place in a row
 * chosen by digit keys or a list of their own keys. The fixture builds buttons on one canvas, and
 * each click adds the button's name to a shared list, so the tests compare who was pressed and in
 * what order. Keys go in through the engine's Input and take effect when frames run.
 */
#include "engine/ui/ButtonShortcut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ButtonShortcutTest : public ::testing::Test {
 protected:
  Button& button(const std::string& name, float x, Transform* parent = nullptr) {
    GameObject& o = createUiObject(engine, name, parent ? parent : &canvas.transform());
    o.getComponent<RectTransform>()->setAnchoredPosition({x, 0});
    o.addComponent<Image>();
    auto& b = o.addComponent<Button>();
    // The name is captured by copy because the listener outlives this call and its parameter.
    b.onClick().addListener([this, name] { pressed.push_back(name); });
    return b;
  }
  ButtonShortcut& shortcut(Button& b) { return b.gameObject().addComponent<ButtonShortcut>(); }
  // Down and up each get a frame of their own, so a repeated tap of the same key counts as a new
  // press.
  void tap(Key key) {
    engine.system<Input>().keyDown(key);
    engine.runFrame();
    engine.system<Input>().keyUp(key);
    engine.runFrame();
  }

  Engine engine;
  // Created from the engine, so it has to be declared after it.
  GameObject& canvas = createCanvas(engine, "Canvas");
  std::vector<std::string> pressed;
};

TEST_F(ButtonShortcutTest, DigitsPressTheVisibleRowFromLeftToRight) {
  // From left to right the visible buttons are leopard at -300, shark at 200 and bird at 500,
  // whatever their order of creation. The inactive one at 0 takes no number: otherwise digit 3
  // would press shark and digit 4 bird.
  for (auto [name, x] :
       {std::pair{"shark", 200.0f}, {"leopard", -300.0f}, {"bird", 500.0f}, {"hidden", 0.0f}}) {
    Button& b = button(name, x);
    shortcut(b).row = 0;
    if (std::string(name) == "hidden") b.gameObject().setActive(false);
  }
  tap(Key::digit1);
  tap(Key::digit3);
  tap(Key::digit4);
  EXPECT_EQ(pressed, (std::vector<std::string>{"leopard", "bird"}));
}

TEST_F(ButtonShortcutTest, OwnKeysGoToTheTopmostInteractableButton) {
  Button& play = button("play", 0);
  shortcut(play).keys = {Key::space, Key::enter};
  Button& under = button("close under", 0);
  shortcut(under).keys = {Key::escape};
  // The panel is a later sibling of "close under", so the button inside it is drawn above and gets
  // Escape first.
  GameObject& panel = createUiObject(engine, "panel", &canvas.transform());
  Button& over = button("close over", 0, &panel.transform());
  shortcut(over).keys = {Key::escape};
  tap(Key::enter);
  tap(Key::escape);
  // A button that can't be used is passed over, and the key goes to the next one below.
  over.setInteractable(false);
  tap(Key::escape);
  EXPECT_EQ(pressed, (std::vector<std::string>{"play", "close over", "close under"}));
}

TEST_F(ButtonShortcutTest, KeysTypedIntoAFocusedFieldPressNothingUntilEnterEndsTheEdit) {
  auto& events = engine.createObject("EventSystem").addComponent<EventSystem>();
  Button& login = button("login", 0);
  shortcut(login).keys = {Key::space, Key::enter};
  Button& animal = button("animal", 300);
  shortcut(animal).row = 0;
  GameObject& plate = createUiObject(engine, "field", &canvas.transform());
  plate.addComponent<Image>();
  auto& field = plate.addComponent<InputField>();
  engine.runFrame();
  events.setSelected(&plate);
  field.activate();

  for (Key key : {Key::space, Key::digit1, Key::escape}) {
    // Activated again so that Escape, too, meets a field that is being edited.
    if (key == Key::escape) field.activate();
    tap(key);
  }
  EXPECT_TRUE(pressed.empty());
  field.activate();
  // Enter does two things in one tap: it ends the edit and also presses login. The keys before it
  // stayed with the field.
  tap(Key::enter);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(pressed, std::vector<std::string>{"login"});
  // With the field no longer focused, the digit reaches the row again.
  tap(Key::digit1);
  EXPECT_EQ(pressed, (std::vector<std::string>{"login", "animal"}));
}

}  // namespace
