/*
 * Picks a template at random and returns a pointer into objects, valid until that list
 * reallocates.
 */
#include "game/core/ObjectBrush.h"

#include "game/core/Helper.h"

namespace KALDOR {

const engine::Template* ObjectBrush::RandomObject() const {
  if (objects.empty()) return nullptr;
  return &objects[static_cast<size_t>(Helper::RandomInt(0, static_cast<int>(objects.size())))];
}

}  // namespace KALDOR
