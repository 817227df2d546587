/*
 * Keeps the authored content in function-local statics, keyed by asset root, and hands out
 * references into it. Content and BonusCourse each hold their own lock through the load, so a
 * second caller waits for the first and does not read again. Prop and Material draw on Content,
 * but finished materials live in the engine's library and not in these statics.
 */
#include "game/scenes/LevelLayouts.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/render/MaterialLibrary.h"
#include "game/scenes/LayoutBuilder.h"

const ContentSet& LevelLayouts::Content() {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::unique_ptr<const ContentSet>> loaded;
  const std::filesystem::path root = engine::Assets::root();
  std::lock_guard lock(mutex);
  auto& content = loaded[root];
  if (!content) content = std::make_unique<const ContentSet>(ContentSet::LoadForPlay(root));
  // Entries are not replaced once loaded, so templates may keep pointers into this set.
  return *content;
}

const LayoutNode* LevelLayouts::BonusCourse(int number) {
  static std::mutex mutex;
  static std::map<std::pair<std::filesystem::path, int>, std::optional<LayoutNode>> loaded;
  const std::filesystem::path root = engine::Assets::root();
  std::lock_guard lock(mutex);
  auto [entry, first] = loaded.try_emplace({root, number});
  // A course that cannot be read is said by the reader, and only once: the miss is kept too.
  std::string error;
  if (first) entry->second = ContentSet::LoadBonusCourse(root, number, error);
  // A std::map does not move its entries when others are added, so this pointer outlasts later
  // loads.
  return entry->second ? &*entry->second : nullptr;
}

engine::Template LevelLayouts::Prop(const std::string& name) {
  const LayoutNode* prop = Content().Prop(name);
  if (!prop) {
    engine::Log::error("No prop named \"" + name + "\"");
    return {};
  }
  return LayoutBuilder::MakeTemplate(name, *prop);
}

std::shared_ptr<engine::Material> LevelLayouts::Material(engine::Engine& engine,
                                                         std::string_view name) {
  auto& library = engine.system<engine::MaterialLibrary>();
  if (auto found = library.find(name)) return found;
  const ContentSet& content = Content();
  const MaterialTable::Material* entry =
      content.materials ? content.materials->Find(name) : nullptr;
  if (!entry) return library.get(name);
  using Shader = engine::Material::Shader;
  auto material = std::make_shared<engine::Material>(
      entry->name, entry->color.a < 1 ? Shader::transparent : Shader::lit, entry->color);
  // Later calls find this same object, so recolouring it shows wherever the material is shared.
  library.add(material);
  return material;
}
