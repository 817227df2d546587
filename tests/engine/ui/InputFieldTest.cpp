/*
 * Drives a text field through simulated taps, typed text and key presses, and checks what it
 * stores, what it shows and which events it raises. A small record builds the field with its text
 * and placeholder inside a scene and logs the change and end events. Input is queued and then a
 * frame is run, so the checks after a helper see the field once it has handled that input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiScene.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Declare it after its scene: locals are destroyed in reverse order, so the references it holds
// stay valid for its whole life.
struct Field {
  explicit Field(test::UiScene& scene)
      : box(scene.image("field", {540, 960}, {600, 100})),
        field(box.gameObject().addComponent<InputField>()),
        shown(scene.element("text", {0, 0}, {0, 0}, &box.transform()).addComponent<Text>()),
        placeholder(scene.element("hint", {0, 0}, {0, 0}, &box.transform()).addComponent<Text>()) {
    field.setTextComponent(&shown);
    field.setPlaceholder(&placeholder);
    // The listeners keep this record's address, which is why copying it is deleted below.
    field.onValueChanged().addListener([this](const std::string& t) { changes.push_back(t); });
    field.onEndEdit().addListener([this](const std::string& t) { ended.push_back(t); });
  }
  // The scene outlives this record and ends a running edit as it goes, calling the listeners.
  ~Field() {
    field.onValueChanged().removeAllListeners();
    field.onEndEdit().removeAllListeners();
  }
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;
  Image& box;
  InputField& field;
  Text& shown;
  Text& placeholder;
  std::vector<std::string> changes;
  std::vector<std::string> ended;
};

void type(test::UiScene& scene, const char* text) {
  scene.input().text(text);
  scene.engine.runFrame();
}

void press(test::UiScene& scene, Key key) {
  scene.input().keyDown(key);
  scene.input().keyUp(key);
  scene.engine.runFrame();
}

}  // namespace

TEST(InputField, TakesTypingOnlyWhileFocused) {
  test::UiScene scene;
  Field f(scene);
  type(scene, "ignored");
  EXPECT_EQ(f.field.text(), "");
  EXPECT_TRUE(f.placeholder.enabled());

  scene.tap({540, 960});
  EXPECT_TRUE(f.field.isFocused());
  type(scene, "p\xC3\xA4ss");
  EXPECT_EQ(f.field.text(), "p\xC3\xA4ss");
  EXPECT_EQ(f.shown.text(), "p\xC3\xA4ss");
  EXPECT_FALSE(f.placeholder.enabled());
  // Backspace leaves three characters with the caret at 3, and two steps left put it at 1, between
  // p and the two-byte letter. The steps go by characters: two bytes back from the end would land
  // inside that letter.
  press(scene, Key::backspace);
  press(scene, Key::left);
  press(scene, Key::left);
  type(scene, "X");
  EXPECT_EQ(f.field.text(), "pX\xC3\xA4s");
  EXPECT_EQ(f.field.caretPosition(), 2);
  EXPECT_EQ(f.changes.back(), "pX\xC3\xA4s");

  press(scene, Key::enter);
  EXPECT_FALSE(f.field.isFocused());
  // Comparing the whole list also proves that the edit ended exactly once.
  EXPECT_EQ(f.ended, std::vector<std::string>{"pX\xC3\xA4s"});
  type(scene, "more");
  EXPECT_EQ(f.field.text(), "pX\xC3\xA4s");
}

TEST(InputField, EscapeGivesBackTheTextItHad) {
  test::UiScene scene;
  Field f(scene);
  f.field.setText("keep");
  scene.tap({540, 960});
  type(scene, "lost");
  press(scene, Key::escape);
  EXPECT_EQ(f.field.text(), "keep");
  EXPECT_FALSE(f.field.isFocused());
}

TEST(InputField, APressElsewhereEndsTheEdit) {
  test::UiScene scene;
  Field f(scene);
  scene.tap({540, 960});
  type(scene, "abc");
  // The field covers x 240 to 840 and y 910 to 1010, so this point misses it.
  scene.tap({100, 100});
  EXPECT_FALSE(f.field.isFocused());
  EXPECT_EQ(f.ended, std::vector<std::string>{"abc"});
}

TEST(InputField, PasswordsShowAsAsterisksAndTheLimitHolds) {
  test::UiScene scene;
  Field f(scene);
  f.field.setContentType(InputField::ContentType::password);
  f.field.setCharacterLimit(4);
  f.field.setText("se\xC3\xA7ret");
  // The limit counts characters, not bytes: four characters remain here, although they take five
  // bytes, and four asterisks stand for them.
  EXPECT_EQ(f.field.text(), "se\xC3\xA7r");
  EXPECT_EQ(f.shown.text(), "****");
  scene.tap({540, 960});
  type(scene, "x");
  EXPECT_EQ(f.field.text(), "se\xC3\xA7r");
  f.field.clear();
  EXPECT_EQ(f.shown.text(), "");
  // The hint comes back as soon as the text is empty, even after the tap on the field.
  EXPECT_TRUE(f.placeholder.enabled());
}

TEST(InputField, ControlCharactersAndMarkupStayPlainText) {
  test::UiScene scene;
  Field f(scene);
  scene.tap({540, 960});
  type(scene, "<b>\t\x01x");
  // The tab and the control byte are dropped while the angle brackets stay. Rich text has to be
  // off on the shown text, or the typed tag would be taken as markup and vanish from view.
  EXPECT_EQ(f.field.text(), "<b>x");
  EXPECT_FALSE(f.shown.richText());
}

TEST(InputField, TheCaretBlinksWhileFocused) {
  test::UiScene scene;
  Field f(scene);
  EXPECT_FALSE(f.field.caretVisible(0));
  f.field.activate();
  const double start = scene.engine.time().unscaledTime;
  const double period = 1.0 / f.field.caretBlinkRate();
  // The caret shows in the first half of a period and hides in the second, so a quarter, three
  // quarters and one and a quarter periods give on, off and on.
  EXPECT_TRUE(f.field.caretVisible(start + period * 0.25));
  EXPECT_FALSE(f.field.caretVisible(start + period * 0.75));
  EXPECT_TRUE(f.field.caretVisible(start + period * 1.25));
}

TEST(InputField, ANonInteractableFieldTakesNoFocus) {
  test::UiScene scene;
  Field f(scene);
  f.field.setInteractable(false);
  scene.tap({540, 960});
  EXPECT_FALSE(f.field.isFocused());
}
