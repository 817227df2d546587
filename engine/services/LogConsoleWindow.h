// The log console's window on the screen: shown while the console is open, it lists the console's
// latest lines in rows (newest at the bottom, coloured by level), scrolls back through older ones
// and runs the command typed into its field (Enter or the run control) through the console.
// Screens build its panel, rows and field and hand them over; it keeps them in step every frame.
// Rows show each line on one line, cut to rowCharacters; the whole line stays in the console.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine {

class LogConsole;

class LogConsoleWindow : public Component {
 public:
  // Shown while the console is open; a child of this component's object, so that it can hide.
  Ref<GameObject> window;
  // Top row first.
  std::vector<Ref<ui::Text>> rows;
  Ref<ui::InputField> commandField;
  size_t rowCharacters = 80;

  // Lines between the newest and the bottom row; 0 follows new lines as they come.
  size_t scrollBack() const { return scrollBack_; }
  // Positive goes back to older lines; held within the console's lines.
  void scroll(int lines);
  // Runs the field's text as a command line, then empties the field and goes back to the newest
  // lines. An empty field runs nothing.
  void runCommand();
  void close();

  void awake() override;
  void update() override;

 private:
  LogConsole& console() const;
  void showLines();

  size_t scrollBack_ = 0;
};

}  // namespace engine
