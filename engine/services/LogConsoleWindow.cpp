/*
 * Draws the log console in a fixed set of text rows and passes typed commands to it. The open flag
 * and the lines belong to LogConsole; update() polls them each time, so opening the console from
 * elsewhere shows the window too. The window's own state is scrollBack_, the distance in lines
 * from the newest, which scroll() keeps in range.
 */
#include "engine/services/LogConsoleWindow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/services/LogConsole.h"
#include "engine/ui/text/Utf8.h"

namespace engine {
namespace {

glm::vec4 colorOf(LogLevel level) {
  switch (level) {
    case LogLevel::info:
      return {0.86f, 0.88f, 0.92f, 1};
    case LogLevel::warning:
      return {1, 0.8f, 0.3f, 1};
    case LogLevel::error:
      return {1, 0.42f, 0.38f, 1};
  }
  return glm::vec4(1);
}

// One row's text: the line up to its first line break, cut to the row's width.
std::string rowText(const std::string& message, size_t characters) {
  // Without a line break find() gives npos, and substr() then keeps the whole message.
  std::u32string chars = ui::utf8::decode(message.substr(0, message.find('\n')));
  // Length is counted in decoded characters, so a multi-byte one is never split. At width 10, a
  // 12-character line becomes 9 characters and the ellipsis; a width of 0 turns cutting off.
  if (chars.size() > characters && characters > 0) {
    chars.resize(characters - 1);
    chars += U'\u2026';
  }
  return ui::utf8::encode(chars);
}

}  // namespace

LogConsole& LogConsoleWindow::console() const {
  return engine().system<LogConsole>();
}

void LogConsoleWindow::awake() {
  if (!commandField) return;
  // Enter ends the field's edit; leaving the field any other way runs nothing.
  commandField->onEndEdit().addListener([self = Ref<LogConsoleWindow>(this)](const std::string&) {
    // self is tested first because the field's event may come after this window is gone.
    if (self && self->engine().system<Input>().keyPressed(Key::enter)) self->runCommand();
  });
}

void LogConsoleWindow::scroll(int lines) {
  const size_t count = console().lines().size();
  // The limit keeps the top row on the oldest line: 30 lines in 10 rows allow 20 steps back, and
  // fewer lines than rows allow none.
  const size_t most = count > rows.size() ? count - rows.size() : 0;
  // Signed, because a negative step can go below zero before the clamp.
  const long back = static_cast<long>(scrollBack_) + lines;
  scrollBack_ = static_cast<size_t>(std::clamp<long>(back, 0, static_cast<long>(most)));
}

void LogConsoleWindow::runCommand() {
  if (!commandField || commandField->text().empty()) return;
  // Copied before the field is cleared; the view then returns to the newest line so the command's
  // output is in sight.
  const std::string line = commandField->text();
  commandField->clear();
  scrollBack_ = 0;
  console().run(line);
}

void LogConsoleWindow::close() {
  // The flag has to be cleared too, or the next update() would show the window again.
  console().close();
  if (window) window->setActive(false);
}

void LogConsoleWindow::update() {
  const bool open = console().isOpen();
  if (window && window->activeSelf() != open) window->setActive(open);
  if (open) showLines();
}

void LogConsoleWindow::showLines() {
  const std::vector<LogEntry> lines = console().lines();
  // A step of 0 just clamps again, since the console may have been cleared since the last scroll.
  scroll(0);
  // The bottom row shows the line scrollBack_ lines before the newest.
  const size_t end = lines.size() - std::min(scrollBack_, lines.size());
  const size_t shown = std::min(rows.size(), end);
  const size_t first = end - shown;
  const size_t blank = rows.size() - shown;
  for (size_t i = 0; i < rows.size(); ++i) {
    ui::Text* row = rows[i].get();
    if (!row) continue;
    if (i < blank) {
      row->setText({});
      continue;
    }
    const LogEntry& entry = lines[first + i - blank];
    row->setText(rowText(entry.message, rowCharacters));
    row->setColor(colorOf(entry.level));
  }
}

}  // namespace engine
