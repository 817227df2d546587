// The framework's widget for unlocking items one after another: each award of progress points
// fills a bar drawn as the item's picture (a black silhouette that fills with colour from the
// bottom); at 100 points the item is announced, the bar gets a punch and OnItemUnlocked is raised.
//
//   items._items = {{"Shark", "Shark", sharkSprite}, {"Bird", "Bird", birdSprite}};
//   items._autoCreateItem = true;      // or set _itemSlider, _titleText, _progressText
//   ItemManager::OnItemUnlocked.add([](const KALDOR::Item& item) { ... });
//   items.UnlockItem(25);              // to the first item that is not unlocked yet
//
// Progress is kept in the stored settings under each item's _name, capped at 100; an item whose
// stored progress is 100 or more is unlocked. A stored value that is not a whole number of points
// (text, negative) is logged and read as 0. An award made while the bar is still filling finishes
// that fill at once (with its event, if it completes the item), so every award counts and every
// event names the item that was completed.
// With _autoCreateItem the widgets are built under the scene's canvas (created with an event
// system when the scene has none); they are rebuilt when the award goes to another item.
// Traps:
// - OnItemUnlocked is static and outlives scenes: a handler that uses an object must be removed
//   (with the id add returned) when that object goes, as the scene's own listeners do on disable.
// - Item names are stored keys: two lists must not share a name, nor use a key the game keeps.
// - Change _items only between awards; the current item is kept as its place in the list.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"
#include "engine/services/SdkEvent.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

namespace KALDOR {

struct Item {
  // The item's key in the stored settings, and its name.
  std::string _name;
  std::string _title;
  const engine::ui::Sprite* _itemImage = nullptr;
  bool _isUnlocked = false;
};

class ItemManager : public Singleton<ItemManager> {
 public:
  // Raised when an item's bar becomes full, with that item. Raising it with no handlers is fine.
  static inline engine::SdkEvent<const Item&> OnItemUnlocked;

  // In unlock order.
  std::vector<Item> _items;
  // The title reads "<NAME> UNLOCKED" instead of "NEW ITEM UNLOCKED".
  bool _useItemNameAsTitle = false;
  // Build the bar and the texts instead of using the scene's.
  bool _autoCreateItem = false;
  // Optional celebration shown behind the bar when an item is unlocked.
  engine::Template _backgroundParticles;
  engine::Ref<engine::ui::Slider> _itemSlider;
  engine::Ref<engine::ui::Text> _titleText;
  engine::Ref<engine::ui::Text> _progressText;
  // Index into _items of the item being worked on; -1 before the first award.
  int currentItemToUnlock = -1;
  // The canvas of the built widgets and the celebration.
  engine::Ref<engine::GameObject> _canvas;
  static constexpr std::string_view PROGRESS = "PROGRESS : {0}%";

  // Stored progress at which an item counts as unlocked.
  static constexpr int kFull = 100;

  // Adds progress to the first item that is not unlocked yet; logs when there is none.
  void UnlockItem(int progress);
  // Adds progress to the named item; logs an error when it is unknown or already unlocked.
  void UnlockItem(std::string_view itemName, int progress);

  // The item being worked on, nullptr before the first award.
  const Item* CurrentItemToUnlock() const;
  // The item's stored progress, 0 to 100 (see the top of this file for bad stored values; each
  // is logged once per manager).
  int StoredProgress(std::string_view itemName);

  // Each step of the bar's fill, and its end.
  void UnlockProgress(float newValue);
  void ProgressComplete();

  // Builds the widgets for an item under the canvas of SetUpCanvas.
  void CreateItem(const Item& i);
  // The scene's "Canvas" or any canvas, else a new one; makes sure an "EventSystem" exists.
  engine::GameObject& SetUpCanvas();

 private:
  void DressSceneBar(const Item& item);
  void ShowTitle(const Item& item);
  void FinishRunningFill();
  void DestroyCreatedWidgets();

  // The fill under way, finished early by the next award.
  engine::TweenId fill_ = 0;
  bool filling_ = false;
  float fillTarget_ = 0;
  // The item the built widgets show (index into _items), -1 when none are built.
  int createdFor_ = -1;
  std::vector<engine::Ref<engine::GameObject>> created_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace KALDOR
