/*
 * Turns awards of points into stored progress and an animated bar. An award is written to the
 * settings first; then a tween walks the bar to the new sum through UnlockProgress, and
 * ProgressComplete announces the item if the bar ends at its maximum. The bar and texts come
 * either from the scene or from CreateItem, and the later steps treat both alike. The fields
 * filling_, fill_ and fillTarget_ describe the running fill, which must be settled before
 * currentItemToUnlock moves, because the announcement finds its item through that index.
 */
#include "game/progression/ItemManager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

namespace KALDOR {
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;

constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
const glm::vec3 kPunch{1.2f, 1.2f, 1.2f};
// The fill takes this long whatever the award: 5 points and 80 points both need one second.
constexpr float kFillSeconds = 1;
constexpr float kPunchSeconds = 1;
// The built texts: a line of 40-point capitals, 40 units clear of the picture.
const glm::vec2 kTextSize{512, 80};
constexpr float kTextGap = 40;
constexpr float kFontSize = 40;
const glm::vec2 kReferenceResolution{1080, 1920};

std::string Capitals(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 may have.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Drawn as the item's picture, filled from the bottom.
void ShowPicture(Image& image, const engine::Color& color, const engine::ui::Sprite* picture) {
  image.setColor(color);
  image.setSprite(picture);
  image.setType(Image::Type::filled);
  image.setFillMethod(Image::FillMethod::vertical);
  image.setFillOrigin(Image::originBottom);
}

engine::ui::Text& AddText(engine::GameObject& object) {
  auto& text = object.addComponent<engine::ui::Text>();
  text.setColor(kBlack);
  text.setAlignment(engine::ui::TextAnchor::middleCenter);
  text.setFontSize(kFontSize);
  return text;
}

}  // namespace

int ItemManager::StoredProgress(std::string_view itemName) {
  const int stored = engine::Prefs::getInt(itemName, 0);
  if (stored < 0) {
    // The insertion succeeds only the first time a name is seen, so a bad value read again at each
    // award is logged once.
    if (reported_.emplace(itemName).second)
      engine::Log::error("Stored progress of item \"" + std::string(itemName) + "\" is " +
                         std::to_string(stored) + "; read as 0");
    return 0;
  }
  // Older versions stored sums beyond 100; those items are unlocked.
  return std::min(stored, kFull);
}

const Item* ItemManager::CurrentItemToUnlock() const {
  // Covers an index left past the end of a shortened list as well as the initial -1.
  if (currentItemToUnlock < 0 || currentItemToUnlock >= static_cast<int>(_items.size()))
    return nullptr;
  return &_items[static_cast<size_t>(currentItemToUnlock)];
}

void ItemManager::UnlockItem(int progress) {
  const Item* next = nullptr;
  // The loop runs on after the first locked item is found because it also refreshes _isUnlocked of
  // the rest. An item whose bar is still filling towards 100 already counts as unlocked here, as
  // its sum was stored when the award was made.
  for (Item& item : _items) {
    item._isUnlocked = StoredProgress(item._name) >= kFull;
    if (!next && !item._isUnlocked) next = &item;
  }
  if (!next) {
    engine::Log::info("All items are unlocked.");
    return;
  }
  UnlockItem(next->_name, progress);
}

void ItemManager::UnlockItem(std::string_view itemName, int progress) {
  const auto found = std::find_if(_items.begin(), _items.end(),
                                  [&](const Item& item) { return item._name == itemName; });
  if (found == _items.end()) {
    engine::Log::error("No item of name " + std::string(itemName) +
                       " found. Please check your item list.");
    return;
  }
  // Must run before the index changes: if the old fill completes its item, ProgressComplete raises
  // the event for whatever currentItemToUnlock points at.
  FinishRunningFill();
  currentItemToUnlock = static_cast<int>(found - _items.begin());
  Item& item = *found;
  const int from = StoredProgress(item._name);
  item._isUnlocked = from >= kFull;
  if (item._isUnlocked) {
    engine::Log::error(std::string(itemName) + " is already unlocked.");
    return;
  }

  if (_autoCreateItem) {
    // Widgets already built for this item are reused from award to award, unless the slider no
    // longer exists.
    if (createdFor_ != currentItemToUnlock || !_itemSlider) CreateItem(item);
  } else {
    DressSceneBar(item);
  }
  if (_titleText) {
    _titleText->setText(_useItemNameAsTitle ? Capitals(item._name) + " UNLOCKED"
                                            : "NEW ITEM UNLOCKED");
    // Stays hidden until ProgressComplete finds the bar full.
    _titleText->gameObject().setActive(false);
  }

  // Kept within 0..100 whatever the award, so the sum can neither overflow nor pass the mark.
  const int to = from + std::clamp(progress, -from, kFull - from);
  // Stored before the bar moves, so the points do not depend on the animation reaching its end.
  engine::Prefs::setInt(item._name, to);
  fillTarget_ = static_cast<float>(to);
  filling_ = true;
  fill_ = engine::tween::value(gameObject(), static_cast<float>(from), fillTarget_, kFillSeconds)
              .setOnUpdate([self = engine::Ref<ItemManager>(this)](float value) {
                if (self) self->UnlockProgress(value);
              })
              .setOnComplete([self = engine::Ref<ItemManager>(this)] {
                if (!self) return;
                // Cleared before the announcement, so a handler that makes a new award does not
                // finish this same fill a second time.
                self->filling_ = false;
                self->ProgressComplete();
              })
              .id();
}

// Brings a running fill to the state its normal end would have left: the tween is cancelled, the
// bar jumps to the target and the completion check runs. Does nothing when no fill is under way.
void ItemManager::FinishRunningFill() {
  if (!filling_) return;
  filling_ = false;
  engine::tween::cancel(gameObject(), fill_);
  UnlockProgress(fillTarget_);
  ProgressComplete();
}

void ItemManager::DressSceneBar(const Item& item) {
  if (!_itemSlider) return;
  engine::ui::Slider& bar = *_itemSlider;
  if (engine::Transform* background = bar.transform().find("Background"))
    if (auto* image = background->gameObject().getComponent<Image>())
      ShowPicture(*image, kBlack, item._itemImage);
  // The range is set in points, so the stored sums can go to the bar unscaled and a full bar
  // equals kFull.
  bar.setMinValue(0);
  bar.setMaxValue(kFull);
  if (RectTransform* fill = bar.fillRect())
    if (auto* image = fill->gameObject().getComponent<Image>())
      ShowPicture(*image, kWhite, item._itemImage);
}

void ItemManager::UnlockProgress(float newValue) {
  if (!_itemSlider) return;
  _itemSlider->setValue(newValue);
  if (_progressText) {
    // The cast drops the fraction, so 99.6 still reads 99 and the text shows 100 only when the bar
    // is really there.
    const int shown = static_cast<int>(_itemSlider->value());
    std::string line(PROGRESS);
    // PROGRESS must keep its "{0}": without it find returns npos and replace throws.
    line.replace(line.find("{0}"), 3, std::to_string(shown));
    _progressText->setText(line);
  }
}

void ItemManager::ProgressComplete() {
  // A fill that ends at 65 leaves here; only a value equal to the maximum of 100 counts as
  // completion.
  if (!_itemSlider || _itemSlider->value() != _itemSlider->maxValue()) return;
  if (_titleText) _titleText->gameObject().setActive(true);
  engine::GameObject& bar = _itemSlider->gameObject();
  if (_backgroundParticles) {
    engine::Transform* parent = _canvas ? &_canvas->transform() : bar.transform().parent();
    _backgroundParticles.instantiate(engine(), parent);
    // The count is read after the celebration was added, so the bar becomes the last sibling and
    // is drawn over it when both share a parent.
    if (engine::Transform* barParent = bar.transform().parent())
      bar.transform().setSiblingIndex(barParent->childCount() - 1);
  }
  if (const Item* item = CurrentItemToUnlock()) {
    const Item unlocked = *item;  // handlers may change the list
    OnItemUnlocked.raise(unlocked);
  }
  engine::tween::punchScale(bar, kPunch, kPunchSeconds);
}

void ItemManager::DestroyCreatedWidgets() {
  for (const engine::Ref<engine::GameObject>& object : created_)
    if (object) engine().destroy(*object);
  created_.clear();
  // No list index equals -1, so the next award with _autoCreateItem builds the widgets again.
  createdFor_ = -1;
}

void ItemManager::CreateItem(const Item& i) {
  DestroyCreatedWidgets();
  _canvas = SetUpCanvas();
  engine::Transform& canvas = _canvas->transform();
  // Without a picture the bar has no size, and the texts sit 40 units above and below the centre.
  const glm::vec2 size = i._itemImage ? glm::vec2(i._itemImage->size) : glm::vec2(0);

  engine::GameObject& newItem = engine::ui::createUiObject(engine(), "NewItem", &canvas);
  newItem.getComponent<RectTransform>()->setSizeDelta(size);
  auto& slider = newItem.addComponent<engine::ui::Slider>();

  engine::GameObject& background =
      engine::ui::createUiObject(engine(), "Background", &newItem.transform());
  background.getComponent<RectTransform>()->setSizeDelta(size);
  ShowPicture(background.addComponent<Image>(), kBlack, i._itemImage);

  engine::GameObject& fill =
      engine::ui::createUiObject(engine(), "FillImage", &newItem.transform());
  fill.getComponent<RectTransform>()->set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ShowPicture(fill.addComponent<Image>(), kWhite, i._itemImage);

  // Measured to the centres of the texts: a picture 300 high gives 150 + 40 = 190, so the title
  // sits at 190 and the progress text at -190.
  const float textOffset = size.y / 2 + kTextGap;
  engine::GameObject& title = engine::ui::createUiObject(engine(), "TitleText", &canvas);
  title.getComponent<RectTransform>()->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {0, textOffset}, kTextSize);
  engine::ui::Text& titleText = AddText(title);
  titleText.setText(Capitals(i._name));

  engine::GameObject& progress = engine::ui::createUiObject(engine(), "ProgressText", &canvas);
  progress.getComponent<RectTransform>()->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                              {0, -textOffset}, kTextSize);
  engine::ui::Text& progressText = AddText(progress);

  // The bar only displays progress; the player must not be able to drag it.
  slider.setInteractable(false);
  slider.setTransition(engine::ui::Selectable::Transition::none);
  slider.setFillRect(fill.getComponent<RectTransform>());
  slider.setDirection(engine::ui::Slider::Direction::bottomToTop);
  slider.setMinValue(0);
  slider.setMaxValue(kFull);
  slider.setValue(0);

  _itemSlider = slider;
  _titleText = titleText;
  _progressText = progressText;
  // Background and FillImage are children of NewItem, so listing the three top objects is enough
  // for the later clean-up.
  created_ = {newItem, title, progress};
  // Compared by address, not by name, so a copy or an item from outside the list gives -1 and is
  // not taken for a list entry.
  const auto index =
      std::find_if(_items.begin(), _items.end(), [&](const Item& item) { return &item == &i; });
  createdFor_ = index == _items.end() ? -1 : static_cast<int>(index - _items.begin());
}

engine::GameObject& ItemManager::SetUpCanvas() {
  engine::GameObject* canvas = engine().find("Canvas");
  if (!canvas)
    if (auto* any = engine().findObjectOfType<engine::ui::Canvas>()) canvas = &any->gameObject();
  if (!canvas) {
    canvas = &engine::ui::createCanvas(engine(), "Canvas");
    // Only a canvas made here gets this resolution; one found in the scene keeps its own scaling.
    canvas->getComponent<engine::ui::CanvasScaler>()->setReferenceResolution(kReferenceResolution);
  }
  if (!engine().find("EventSystem"))
    engine().createObject("EventSystem").addComponent<engine::ui::EventSystem>();
  return *canvas;
}

}  // namespace KALDOR
