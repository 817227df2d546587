/*
 * Holds the text as UTF-8 but counts the caret in decoded characters, so an edit decodes the text,
 * changes it and encodes it again. While focused, update() passes first the typed characters and
 * then the key strokes to edit(), which stores the result, refreshes the display and notifies;
 * setText() is the way in for code. activate() starts an edit, and deactivate() ends it and fires
 * onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/text/Utf8.h"

namespace engine::ui {
namespace {

bool printable(char32_t c) {
  return c >= 0x20 && c != 0x7F;
}

}  // namespace

void InputField::setText(std::string text) {
  const std::string before = text_;
  setTextWithoutNotify(std::move(text));
  if (text_ != before) onValueChanged_.invoke(text_);
}

void InputField::setTextWithoutNotify(std::string text) {
  std::u32string chars = utf8::decode(text);
  // Control characters are dropped, so a line break cannot get into the one-line text: "a\nb"
  // becomes "ab".
  std::erase_if(chars, [](char32_t c) { return !printable(c); });
  if (characterLimit_ > 0 && static_cast<int>(chars.size()) > characterLimit_)
    chars.resize(characterLimit_);
  text_ = utf8::encode(chars);
  caret_ = std::clamp(caret_, 0, static_cast<int>(chars.size()));
  // Without focus the caret follows the end of the text; with focus it keeps its place, clamped
  // above in case the text got shorter.
  if (!focused_) caret_ = static_cast<int>(chars.size());
  refresh();
}

void InputField::setTextComponent(Text* text) {
  textComponent_ = Ref<Text>(text);
  if (text) text->setRichText(false);
  refresh();
}

void InputField::setPlaceholder(Graphic* placeholder) {
  placeholder_ = Ref<Graphic>(placeholder);
  refresh();
}

void InputField::setContentType(ContentType type) {
  contentType_ = type;
  refresh();
}

void InputField::setCharacterLimit(int limit) {
  characterLimit_ = std::max(limit, 0);
  // Puts the present text through the new limit; listeners hear of it only if that cut something.
  setText(text_);
}

std::string InputField::displayText() const {
  if (contentType_ == ContentType::standard) return text_;
  // One asterisk per character, not per byte, so caret positions also fit the masked text.
  return std::string(utf8::length(text_), '*');
}

void InputField::refresh() {
  if (Text* t = textComponent_.get()) t->setText(displayText());
  if (Graphic* p = placeholder_.get()) p->setEnabled(text_.empty());
}

void InputField::restartBlink() {
  blinkStart_ = engine().time().unscaledTime;
}

bool InputField::caretVisible(double realTime) const {
  if (!focused_ || !isActiveAndEnabled()) return false;
  if (caretBlinkRate_ <= 0) return true;
  const double period = 1.0 / caretBlinkRate_;
  // At a rate of 0.85 a period lasts about 1.18 s, and the caret is lit for the first 0.59 s of
  // it.
  return std::fmod(std::max(0.0, realTime - blinkStart_), period) < period * 0.5;
}

void InputField::activate() {
  if (focused_ || !interactable() || !isActiveAndEnabled()) return;
  focused_ = true;
  textAtFocus_ = text_;
  caret_ = static_cast<int>(utf8::length(text_));
  restartBlink();
}

void InputField::deactivate() {
  if (!focused_) return;
  // Cleared before the listeners run, so one that calls deactivate() again does not fire onEndEdit
  // twice.
  focused_ = false;
  onEndEdit_.invoke(text_);
}

void InputField::edit(std::u32string chars, int caret) {
  // An edit that would exceed the limit is refused whole, leaving text and caret as they were.
  if (characterLimit_ > 0 && static_cast<int>(chars.size()) > characterLimit_) return;
  caret_ = std::clamp(caret, 0, static_cast<int>(chars.size()));
  restartBlink();
  const std::string now = utf8::encode(chars);
  // Caret moves arrive here with the text unchanged: they restart the blink but notify nobody.
  if (now == text_) return;
  text_ = now;
  refresh();
  onValueChanged_.invoke(text_);
}

void InputField::update() {
  if (!focused_) return;
  if (!interactable()) {
    deactivate();
    return;
  }
  const Input& input = engine().system<Input>();
  for (char32_t c : utf8::decode(input.typedText())) {
    if (!printable(c)) continue;
    // Decoded anew for each character, since a listener called by the previous edit() may have
    // replaced the text.
    std::u32string chars = utf8::decode(text_);
    chars.insert(chars.begin() + caret_, c);
    edit(std::move(chars), caret_ + 1);
  }
  for (Key key : input.keyStrokes()) {
    // Enter, Escape or a listener may have ended the edit; the strokes left over are then ignored.
    if (!focused_) return;
    std::u32string chars = utf8::decode(text_);
    const int n = static_cast<int>(chars.size());
    switch (key) {
      case Key::backspace:
        if (caret_ > 0) {
          chars.erase(chars.begin() + caret_ - 1);
          edit(std::move(chars), caret_ - 1);
        }
        break;
      case Key::del:
        if (caret_ < n) {
          chars.erase(chars.begin() + caret_);
          edit(std::move(chars), caret_);
        }
        break;
      case Key::left:
        edit(std::move(chars), caret_ - 1);
        break;
      case Key::right:
        edit(std::move(chars), caret_ + 1);
        break;
      case Key::home:
        edit(std::move(chars), 0);
        break;
      case Key::end:
        edit(std::move(chars), n);
        break;
      case Key::enter:
        deactivate();
        break;
      case Key::escape:
        // Restored before the edit ends, so onEndEdit hears the old text.
        setText(textAtFocus_);
        deactivate();
        break;
      default:
        break;
    }
  }
}

void InputField::onEnable() {
  Selectable::onEnable();
  refresh();
}

void InputField::onDisable() {
  deactivate();
  Selectable::onDisable();
}

void InputField::onPointerDown(PointerEventData& data) {
  Selectable::onPointerDown(data);
  activate();
}

void InputField::onDeselect() {
  Selectable::onDeselect();
  deactivate();
}

}  // namespace engine::ui
