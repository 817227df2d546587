/*
 * Hands the address to JavaScript, whose window.open starts the new tab.
 */
#include "engine/platform/web/BrowserTab.h"

#include <emscripten.h>

namespace engine {

void openInNewTab(const std::string& url) {
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

}  // namespace engine
