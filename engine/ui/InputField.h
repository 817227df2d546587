// A one-line text box. A press focuses it; while focused it takes the typed text and the editing
// keys (backspace, delete, arrows, home, end), Enter ends the edit and Escape ends it with the text
// it had before. Its text element shows the text (as asterisks for passwords), its placeholder
// shows while the text is empty, and a caret blinks while it is focused.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class InputField : public Selectable {
 public:
  enum class ContentType { standard, password };

  const std::string& text() const { return text_; }
  // Cut to the character limit; listeners hear of a change.
  void setText(std::string text);
  void setTextWithoutNotify(std::string text);
  void clear() { setText({}); }

  Text* textComponent() const { return textComponent_.get(); }
  void setTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.get(); }
  void setPlaceholder(Graphic* placeholder);
  ContentType contentType() const { return contentType_; }
  void setContentType(ContentType type);
  // 0 for no limit; counted in characters.
  int characterLimit() const { return characterLimit_; }
  void setCharacterLimit(int limit);
  float caretBlinkRate() const { return caretBlinkRate_; }
  void setCaretBlinkRate(float blinksPerSecond) { caretBlinkRate_ = blinksPerSecond; }
  float caretWidth() const { return caretWidth_; }
  void setCaretWidth(float width) { caretWidth_ = width; }

  bool isFocused() const { return focused_; }
  void activate();
  // Ends the edit: onEndEdit hears the text.
  void deactivate();
  // Caret position in characters, 0..length.
  int caretPosition() const { return caret_; }
  // Whether the caret shows at this real time (seconds): focused and in the lit half of a blink.
  bool caretVisible(double realTime) const;
  // What the text element shows.
  std::string displayText() const;

  UiEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onPointerDown(PointerEventData& data) override;
  void onDeselect() override;

 private:
  void edit(std::u32string text, int caret);
  void refresh();
  void restartBlink();

  std::string text_;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  ContentType contentType_ = ContentType::standard;
  int characterLimit_ = 0;
  float caretBlinkRate_ = 0.85f;
  float caretWidth_ = 3;
  bool focused_ = false;
  int caret_ = 0;
  double blinkStart_ = 0;
  std::string textAtFocus_;
  UiEvent<const std::string&> onValueChanged_;
  UiEvent<const std::string&> onEndEdit_;
};

}  // namespace engine::ui
