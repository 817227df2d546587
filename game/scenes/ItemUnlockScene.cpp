/*
 * Builds a small scene with a heading, a list of unlocked names, an item manager with three items
 * and an award button. Showcase and the button both reach the manager through its Instance. The
 * manager's unlock event comes back to Showcase, which adds the name to the list on screen. The
 * builder hands Showcase its text and fills the manager's items and flags only after adding each
 * component.
 */
#include "game/scenes/ItemUnlockScene.h"

#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiObjects.h"
#include "game/progression/ItemManager.h"
#include "game/scenes/UiKit.h"

namespace scenes {
namespace {

constexpr int kAward = 25;

// Opens on the next item's bar as stored (an award of nothing), and lists the items unlocked
// while the scene runs, as OnItemUnlocked names them.
class Showcase : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _text;

  void start() override {
    if (auto manager = KALDOR::ItemManager::Instance()) manager->UnlockItem(0);
  }

  void onEnable() override {
    subscription_ = KALDOR::ItemManager::OnItemUnlocked.add([this](const KALDOR::Item& item) {
      // The first name stands alone and later ones follow a comma: Shark and then Bird give
      // "Shark, Bird".
      names_ += names_.empty() ? item._name : ", " + item._name;
      if (_text) _text->setText("Unlocked: " + names_);
    });
  }
  // The handler captures this and the event is static, so the handler must come off when the
  // component is disabled. names_ is kept, so enabling again continues the same list.
  void onDisable() override { KALDOR::ItemManager::OnItemUnlocked.remove(subscription_); }

 private:
  int subscription_ = 0;
  std::string names_;
};

}  // namespace

void buildItemUnlockScene(engine::Engine& engine) {
  using kit::Box;
  engine::GameObject& canvas = engine::ui::createCanvas(engine, "Canvas");
  engine.createObject("EventSystem").addComponent<engine::ui::EventSystem>();
  kit::Backdrop(engine, canvas.transform(), kit::colors::kCream);
  kit::Label(engine, "Heading", canvas.transform(),
             Box::Centered({0.5f, 1}, {0, -200}, {1000, 120}), "ITEM UNLOCK", 72,
             kit::colors::kInk);
  engine::ui::Text& list =
      kit::Label(engine, "Unlocked", canvas.transform(),
                 Box::Centered({0.5f, 1}, {0, -320}, {1000, 80}), "", 40, kit::colors::kInk);
  engine.createObject("Showcase").addComponent<Showcase>()._text = list;

  auto& items = engine.createObject("ItemManager").addComponent<KALDOR::ItemManager>();
  // One string fills the first two fields and is also the key the sprite is looked up by.
  for (const char* name : {"Shark", "Bird", "Duck"})
    items._items.push_back({name, name, engine::ui::Sprites::get(name), false});
  items._autoCreateItem = true;
  items._useItemNameAsTitle = true;

  kit::Label(engine, "Hint", canvas.transform(), Box::Centered({0.5f, 0}, {0, 480}, {1000, 80}),
             "Tap to fill the next item by " + std::to_string(kAward), 40, kit::colors::kInk);
  kit::Confirm(kit::TextButton(engine, "Award", canvas.transform(),
                               Box::Centered({0.5f, 0}, {0, 300}, {420, 150}),
                               "+" + std::to_string(kAward), kit::colors::kGreen, [] {
                                 if (auto manager = KALDOR::ItemManager::Instance())
                                   manager->UnlockItem(kAward);
                               }));
}

}  // namespace scenes
