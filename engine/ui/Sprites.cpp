/*
 * Holds one registry of sprites, filled with the built-in ones on first use through ready().
 * Sprites are heap-allocated once and later changed in place, so pointers handed out earlier stay
 * good and show the new picture.
 */
#include "engine/ui/Sprites.h"

#include <map>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/ui/art/AnimalArt.h"
#include "engine/ui/art/UiArt.h"

namespace engine::ui {
namespace {

struct Registry {
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> byName;
  std::vector<const Sprite*> ordered;
  std::set<std::string, std::less<>> reported;
  int revision = 0;
  bool builtinsAdded = false;
};

Registry& registry() {
  static Registry r;
  return r;
}

Registry& ready() {
  Registry& r = registry();
  if (!r.builtinsAdded) {
    // Set before the adds, because they call Sprites::add, which comes back through ready() and
    // would otherwise recurse without end.
    r.builtinsAdded = true;
    addUiSprites();
    addAnimalSprites();
  }
  return r;
}

}  // namespace

const Sprite* Sprites::get(std::string_view name) {
  Registry& r = ready();
  auto it = r.byName.find(name);
  if (it != r.byName.end()) return it->second.get();
  // insert reports true only for a name not yet in the set, which limits the warning to once.
  if (r.reported.insert(std::string(name)).second)
    Log::warning("UI: no sprite named \"" + std::string(name) + "\"");
  return nullptr;
}

const Sprite& Sprites::add(std::string name, glm::ivec2 size, glm::vec4 border,
                           SpritePainter paint) {
  Registry& r = ready();
  auto it = r.byName.find(name);
  if (it == r.byName.end()) {
    auto owned = std::make_unique<Sprite>();
    // Copied here because the name is moved into the map next.
    owned->name = name;
    it = r.byName.emplace(std::move(name), std::move(owned)).first;
    r.ordered.push_back(it->second.get());
  }
  Sprite& s = *it->second;
  s.size = glm::max(size, glm::ivec2(1));
  s.border = border;
  s.paint = std::move(paint);
  ++r.revision;
  return s;
}

std::vector<const Sprite*> Sprites::all() {
  return ready().ordered;
}

int Sprites::revision() {
  return ready().revision;
}

}  // namespace engine::ui
