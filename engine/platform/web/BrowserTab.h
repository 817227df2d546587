// Links in the browser build: the page opens them in a new tab, with no way back to the game's
// page (noopener). There are no processes to start there.
#pragma once

#include <string>

namespace engine {

void openInNewTab(const std::string& url);

}  // namespace engine
