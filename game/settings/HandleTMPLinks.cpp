/*
 * Turns a click into a link id through the text component fetched on awake, then looks up its URL
 * and passes it on. Without a text on the object, clicks are ignored.
 */
#include "game/settings/HandleTMPLinks.h"

#include "engine/core/Engine.h"
#include "engine/services/AppServices.h"
#include "engine/ui/PointerEventData.h"

void HandleTMPLinks::awake() {
  lblLink = getComponent<engine::ui::Text>();
}

// The pointer leads into linksToOpen, so use it before that list changes.
const std::string* HandleTMPLinks::UrlFor(const std::string& linkId) const {
  for (const LinkData& link : linksToOpen)
    if (link.LinkID == linkId) return &link.LinkURL;
  return nullptr;
}

void HandleTMPLinks::onPointerClick(engine::ui::PointerEventData& data) {
  if (!lblLink) return;
  const std::string id = lblLink->findLinkAt(data.position);
  if (id.empty()) return;
  if (const std::string* url = UrlFor(id)) engine().system<engine::AppServices>().openUrl(*url);
}
