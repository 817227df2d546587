// Skin previews of one animal's upgrade button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

struct UnlockManager {
  std::string name;  // a label
  std::vector<const engine::ui::Sprite*> _Sprite;
  engine::Ref<engine::ui::Image> _Image;
};
