// Makes the links of a rich text clickable: a click on a <link="id"> opens the URL of the first
// entry with that id in the system browser. Only http and https links open (the browser service
// refuses and logs any other); a click beside every link, or on an id with no entry, does nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/IPointerClickHandler.h"

struct LinkData {
  std::string LinkID;
  std::string LinkURL;
};

class HandleTMPLinks : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  // The camera that draws the text's canvas. The game's canvases are drawn over the screen, where
  // window pixels are canvas points already, so none is needed there.
  engine::Ref<engine::Camera> UICamera;
  std::vector<LinkData> linksToOpen;
  // The rich text on the same object.
  engine::Ref<engine::ui::Text> lblLink;

  // The URL for a link id: the first entry with that id, or nothing.
  const std::string* UrlFor(const std::string& linkId) const;

  void awake() override;
  void onPointerClick(engine::ui::PointerEventData& data) override;
};
