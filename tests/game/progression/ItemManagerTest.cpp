/*
 * Drives the item manager through awards and checks the stored percentage, the bar and the unlock
 * event. UnlockItem picks an item, saves its new percentage at once and starts a fill of the bar
 * lasting one second; when a fill ends at 100, OnItemUnlocked names the item. The fixture puts an
 * in-memory store under engine::Prefs, records those names, and builds a small scene with three
 * items whose widgets are either wired by hand or made by the manager. Progress is read from the
 * store at each award, so a test may set it after the scene is built. Frames have to be run for
 * the bar to move, but not for the stored value to change.
 */
#include "game/progression/ItemManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiObjects.h"

namespace {

using engine::LogLevel;
using engine::ui::Image;
using engine::ui::RectTransform;
using KALDOR::Item;
using KALDOR::ItemManager;

constexpr int kFillFrames = 60;  // a fill lasts 1 s

// The name does triple duty: it identifies the item, is the key of its stored percentage, and here
// also names its picture.
Item MakeItem(const std::string& name) {
  return {name, name + " title", engine::ui::Sprites::get(name), false};
}

// Three items, and either the scene's own bar and texts or none (for the built widgets).
class ItemManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's store has to be in place before a scene is built, so that the manager reads and
    // writes memory.
    engine::Prefs::use(&store);
    // The event is static and outlives each manager, so one subscription serves all the scenes a
    // test builds.
    subscription = ItemManager::OnItemUnlocked.add(
        [this](const Item& item) { unlocked.push_back(item._name); });
  }
  void TearDown() override {
    // The listener holds a pointer to this fixture. Left in the static event, it would be called
    // by later tests after the fixture is gone.
    ItemManager::OnItemUnlocked.remove(subscription);
    engine::Prefs::use(nullptr);
  }

  // A fresh scene: the manager with three items and, unless autoCreate, a canvas holding the bar
  // "Bar" (its "Background" picture and its fill) and the title and progress texts, wired to it.
  ItemManager& Build(bool autoCreate = false,
                     const std::function<void(engine::Engine&)>& extras = {}) {
    // The scene function keeps its own copy of extras, as the parameter may refer to a temporary
    // that ends with the call. Extras run first, so their objects are already in the scene when
    // the manager is added.
    engine.registerScene(0, [autoCreate, extras](engine::Engine& e) {
      if (extras) extras(e);
      auto& items = e.createObject("ItemManager").addComponent<ItemManager>();
      items._items = {MakeItem("Shark"), MakeItem("Bird"), MakeItem("Duck")};
      items._autoCreateItem = autoCreate;
      if (!autoCreate) SceneWidgets(e, items);
    });
    engine.loadSceneNow(0);
    // Run here so that a test's first own frame is the first frame of its award. A later Build()
    // loads the scene again, so the reference from an earlier one must not be used after it.
    engine.runFrame();
    return *ItemManager::Instance();
  }

  static void SceneWidgets(engine::Engine& e, ItemManager& items) {
    engine::GameObject& canvas = engine::ui::createCanvas(e, "Canvas");
    engine::GameObject& bar = engine::ui::createUiObject(e, "Bar", &canvas.transform());
    // No field of the manager points to this picture; it has to be reached from the bar, which is
    // why it is the bar's child and carries this name.
    engine::ui::createUiObject(e, "Background", &bar.transform()).addComponent<Image>();
    engine::GameObject& fill = engine::ui::createUiObject(e, "Fill", &bar.transform());
    fill.addComponent<Image>();
    auto& slider = bar.addComponent<engine::ui::Slider>();
    slider.setFillRect(fill.getComponent<RectTransform>());
    items._itemSlider = slider;
    items._titleText = engine::ui::createUiObject(e, "Title", &canvas.transform())
                           .addComponent<engine::ui::Text>();
    items._progressText = engine::ui::createUiObject(e, "Progress", &canvas.transform())
                              .addComponent<engine::ui::Text>();
  }

  // The bar's value after each frame of one award's fill (and one frame more).
  std::vector<float> Award(ItemManager& items, int progress) {
    items.UnlockItem(progress);
    std::vector<float> values;
    // Runs 61 frames: values[0] follows the first frame, values[59] marks the full second, and
    // values[60] shows the bar once the fill is over.
    for (int i = 0; i <= kFillFrames; ++i) {
      engine.runFrame();
      values.push_back(items._itemSlider->value());
    }
    return values;
  }

  // Paths start below the canvas named "Canvas", so widgets under a canvas of another name are not
  // found. A missing canvas and a missing path both give null.
  engine::GameObject* Find(const std::string& path) const {
    engine::GameObject* canvas = engine.find("Canvas");
    engine::Transform* found = canvas ? canvas->transform().find(path) : nullptr;
    return found ? &found->gameObject() : nullptr;
  }

  // Declared before the engine, so it is destroyed after it and is still there while the engine
  // shuts down.
  engine::PrefsStore store;  // in memory
  engine::Engine engine;
  std::vector<std::string> unlocked;  // the items OnItemUnlocked named, in order
  int subscription = 0;
};

TEST_F(ItemManagerTest, FourAwardsOf25FillTheBarAQuarterPerSecondAndOnlyTheLastUnlocks) {
  ItemManager& items = Build();
  engine::ui::Slider& bar = *items._itemSlider;
  engine::GameObject& title = items._titleText->gameObject();
  for (int award = 1; award <= 4; ++award) {
    SCOPED_TRACE(award);
    // The third award, for instance, starts at 50 and ends at 75.
    const float from = 25.0f * static_cast<float>(award - 1);
    const std::vector<float> values = Award(items, 25);
    // The fill is linear: 25 / 60 is about 0.417 a frame, and 12.5 after 30 frames. The values on
    // the way are compared with a tolerance, as steps of a sixtieth do not add up exactly.
    EXPECT_NEAR(values[0], from + 25.0f / kFillFrames, 1e-3) << "moves from the first frame";
    EXPECT_NEAR(values[kFillFrames / 2 - 1], from + 12.5f, 1e-3);
    EXPECT_NEAR(values[kFillFrames - 1], from + 25, 1e-3) << "there after 1 s";
    // Compared without a tolerance: the finished fill must leave the exact target, so that
    // rounding errors do not build up from one award to the next.
    EXPECT_EQ(values[kFillFrames], from + 25) << "and exactly there once done";
    EXPECT_EQ(engine::Prefs::getInt("Shark"), 25 * award);
    // The fourth award unlocks the item, so the checks for a locked one do not apply to it.
    if (award == 4) continue;
    EXPECT_TRUE(unlocked.empty());
    EXPECT_FALSE(title.activeSelf()) << "no title while the item is locked";
    EXPECT_EQ(items._progressText->text(), "PROGRESS : " + std::to_string(25 * award) + "%");
  }
  // A single entry after four awards shows that the three fills that stopped below 100 raised no
  // event.
  EXPECT_EQ(unlocked, std::vector<std::string>{"Shark"});
  EXPECT_TRUE(title.activeSelf());
  EXPECT_EQ(items._titleText->text(), "NEW ITEM UNLOCKED");
  EXPECT_EQ(items._progressText->text(), "PROGRESS : 100%");

  // The bar was dressed as the item's picture: a black silhouette filling with colour.
  const engine::ui::Sprite* shark = engine::ui::Sprites::get("Shark");
  auto* background = bar.transform().find("Background")->gameObject().getComponent<Image>();
  auto* fill = bar.fillRect()->gameObject().getComponent<Image>();
  for (const auto& [image, color] : {std::pair{background, engine::Color(0, 0, 0, 1)},
                                     std::pair{fill, engine::Color(1, 1, 1, 1)}}) {
    EXPECT_EQ(image->sprite(), shark);
    EXPECT_EQ(image->color(), color);
    EXPECT_EQ(image->type(), Image::Type::filled);
    EXPECT_EQ(image->fillMethod(), Image::FillMethod::vertical);
  }
  EXPECT_EQ(bar.maxValue(), 100);
  // The fill amount is a share and not a percentage: 100 of a maximum of 100 gives 1.
  EXPECT_EQ(fill->fillAmount(), 1);

  // The punch: the bar swells and comes back to rest within its second.
  float largest = 1;
  for (int i = 0; i < kFillFrames; ++i) {
    // Measured before each frame, so the scale left by the unlocking frame is included.
    largest = std::max(largest, bar.transform().localScale().x);
    engine.runFrame();
  }
  EXPECT_GT(largest, 1.1f);
  // Exactly 1 again, since a small remainder would add up with each unlock.
  EXPECT_EQ(bar.transform().localScale(), glm::vec3(1));

  // The next award starts the next item from an empty bar.
  const std::vector<float> next = Award(items, 25);
  EXPECT_NEAR(next[0], 25.0f / kFillFrames, 1e-3);
  EXPECT_EQ(items.CurrentItemToUnlock()->_name, "Bird");
  EXPECT_EQ(engine::Prefs::getInt("Bird"), 25);
  EXPECT_FALSE(title.activeSelf());
}

// Which item an award goes to and what it stores, from what earlier runs left in the store.
TEST_F(ItemManagerTest, AnAwardGoesToTheFirstItemBelow100AndStoresAtMost100) {
  struct Case {
    const char* what;
    std::function<void()> stored;
    int award;
    std::string goesTo;
    int storedAfter;
    std::string logLine;  // "" for none
  };
  // A sum past 100 is cut, so 60 + 60 stores 100. Adding INT_MAX to 1 would overflow an int, so
  // the cap has to hold without forming that sum. From -5 an award of 25 gives 25 and not 20,
  // since the start is read as 0.
  const Case cases[] = {
      {"nothing stored", [] {}, 25, "Shark", 25, ""},
      {"an overshoot is capped", [] { engine::Prefs::setInt("Shark", 60); }, 60, "Shark", 100, ""},
      {"a huge award cannot overflow", [] { engine::Prefs::setInt("Shark", 1); }, INT_MAX, "Shark",
       100, ""},
      {"older data past 100 is unlocked", [] { engine::Prefs::setInt("Shark", 130); }, 25, "Bird",
       25, ""},
      {"a negative value reads as 0", [] { engine::Prefs::setInt("Shark", -5); }, 25, "Shark", 25,
       "Stored progress of item \"Shark\" is -5; read as 0"},
      {"text reads as 0", [] { engine::Prefs::setString("Shark", "lots"); }, 25, "Shark", 25,
       "\"Shark\" is stored as"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the progress stored by one case would decide which item the next case's award
    // goes to.
    engine::Prefs::deleteAll();
    c.stored();
    ItemManager& items = Build();
    // Capturing starts after the scene is built, so the log holds just what the award itself
    // writes.
    engine::LogCapture log;
    items.UnlockItem(c.award);
    EXPECT_EQ(items.CurrentItemToUnlock()->_name, c.goesTo);
    // No frame has run, so the percentage is saved with the award and does not wait for the bar.
    EXPECT_EQ(engine::Prefs::getInt(c.goesTo), c.storedAfter);
    // The expected line may be an error or a warning, so both are counted. A case without a line
    // demands an empty log.
    if (!c.logLine.empty())
      EXPECT_GE(log.count(LogLevel::error, c.logLine) + log.count(LogLevel::warning, c.logLine), 1);
    else
      EXPECT_TRUE(log.entries().empty());
  }
}

// The surplus of an overshoot is lost: 60 + 60 leaves Shark at 100, and the third award puts Bird
// at 60, not 80.
TEST_F(ItemManagerTest, AnOvershootUnlocksOnceAndTheNextAwardMovesOn) {
  ItemManager& items = Build();
  Award(items, 60);
  const std::vector<float> second = Award(items, 60);
  EXPECT_EQ(second[kFillFrames], 100);
  EXPECT_EQ(engine::Prefs::getInt("Shark"), 100);
  EXPECT_EQ(unlocked, std::vector<std::string>{"Shark"});
  Award(items, 60);
  EXPECT_EQ(items.CurrentItemToUnlock()->_name, "Bird");
  EXPECT_EQ(engine::Prefs::getInt("Bird"), 60);
  EXPECT_EQ(engine::Prefs::getInt("Shark"), 100);
  EXPECT_EQ(unlocked, std::vector<std::string>{"Shark"});
}

// A name not in the list, or an unlocked item, is refused with an error and changes nothing.
TEST_F(ItemManagerTest, RefusedAwardsChangeNothing) {
  ItemManager& items = Build();
  // Set after the scene was built, and still seen by the award by name below.
  engine::Prefs::setInt("Bird", 100);
  Award(items, 25);
  struct Case {
    std::string name;
    std::string error;
    // An unknown name leaves the current item alone, but an item that is already unlocked becomes
    // the current one even though its award is refused.
    std::string currentAfter;
  };
  const Case cases[] = {
      {"Unicorn", "No item of name Unicorn found. Please check your item list.", "Shark"},
      {"Bird", "Bird is already unlocked.", "Bird"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    items.UnlockItem(c.name, 25);
    // Long enough for a whole fill, so one started by mistake would have moved the bar away from
    // 25 by the check below.
    engine.runFrames(kFillFrames + 1);
    EXPECT_EQ(log.count(LogLevel::error, c.error), 1);
    EXPECT_EQ(items.CurrentItemToUnlock()->_name, c.currentAfter);
    EXPECT_EQ(engine::Prefs::getInt("Shark"), 25);
    EXPECT_EQ(engine::Prefs::getInt("Bird"), 100);
    // Looking up a refused name must not leave an entry for it in the store.
    EXPECT_FALSE(engine::Prefs::hasKey("Unicorn"));
    EXPECT_EQ(items._itemSlider->value(), 25);
  }
  EXPECT_TRUE(unlocked.empty());
}

TEST_F(ItemManagerTest, WhenEveryItemIsUnlockedAnAwardOnlySaysSo) {
  ItemManager& items = Build();
  for (const char* name : {"Shark", "Bird", "Duck"}) engine::Prefs::setInt(name, 100);
  engine::LogCapture before;
  items.UnlockItem(25);
  EXPECT_EQ(before.count(LogLevel::info, "All items are unlocked."), 1);
  // The current item is set by an award that finds one, so it stays null when the first award
  // finds every item unlocked.
  EXPECT_EQ(items.CurrentItemToUnlock(), nullptr) << "no item was current before";
  // The fill is a tween tied to the manager's object; none running means that the award did not
  // touch the bar.
  EXPECT_FALSE(engine::tween::isTweening(items.gameObject()));

  // Unlocking the last item by awards keeps it current afterwards.
  engine::Prefs::setInt("Duck", 75);
  Award(items, 25);
  EXPECT_EQ(unlocked, std::vector<std::string>{"Duck"});
  engine::LogCapture after;
  items.UnlockItem(25);
  EXPECT_EQ(after.count(LogLevel::info, "All items are unlocked."), 1);
  EXPECT_EQ(items.CurrentItemToUnlock()->_name, "Duck");
  EXPECT_EQ(engine::Prefs::getInt("Duck"), 100);
}

// An award while the bar still fills finishes that fill first: its event names the item it
// completed, and the new item's fill runs on its own.
TEST_F(ItemManagerTest, AnAwardDuringAFillFinishesItFirst) {
  ItemManager& items = Build();
  engine::Prefs::setInt("Shark", 75);
  items.UnlockItem(25);
  engine.runFrames(10);
  items.UnlockItem(25);
  // No frame has run since the second award, so the event came from inside that call, before Bird
  // became the current item.
  EXPECT_EQ(unlocked, std::vector<std::string>{"Shark"});
  EXPECT_EQ(items.CurrentItemToUnlock()->_name, "Bird");
  engine.runFrame();
  // The bar starts from 0 for Bird, without a rest of Shark's fill.
  EXPECT_NEAR(items._itemSlider->value(), 25.0f / kFillFrames, 1e-3);
  engine.runFrames(kFillFrames);
  EXPECT_EQ(items._itemSlider->value(), 25);
  EXPECT_EQ(engine::Prefs::getInt("Bird"), 25);
  // Still one entry: the fill that was cut short does not raise its event a second time when its
  // second would have ended.
  EXPECT_EQ(unlocked, std::vector<std::string>{"Shark"});
}

// Built widgets go under the scene's "Canvas", else under any canvas, else under a new "Canvas";
// an "EventSystem" is made when the scene has none.
TEST_F(ItemManagerTest, BuiltWidgetsFindOrMakeTheirCanvasAndEventSystem) {
  struct Case {
    const char* what;
    std::function<void(engine::Engine&)> scene;
    std::string canvas;
    int eventSystems;
  };
  const Case cases[] = {
      {"empty scene", {}, "Canvas", 1},
      {"a canvas named Canvas, with an event system",
       [](engine::Engine& e) {
         engine::ui::createCanvas(e, "Canvas");
         e.createObject("EventSystem").addComponent<engine::ui::EventSystem>();
       },
       "Canvas", 1},
      {"another canvas", [](engine::Engine& e) { engine::ui::createCanvas(e, "HUD"); }, "HUD", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Prefs::deleteAll();
    ItemManager& items = Build(true, c.scene);
    // The checks follow without a frame between, so the widgets must exist by the time UnlockItem
    // returns.
    items.UnlockItem(25);
    engine::GameObject& newItem = items._itemSlider->gameObject();
    const auto canvases = engine.findObjectsOfType<engine::ui::Canvas>();
    // Exactly one canvas in each case shows that one already in the scene is used, whatever its
    // name, and that a second is not added beside it.
    ASSERT_EQ(canvases.size(), 1u);
    EXPECT_EQ(canvases[0]->gameObject().name(), c.canvas);
    EXPECT_EQ(canvases[0]->getComponent<engine::ui::CanvasScaler>()->referenceResolution(),
              glm::vec2(1080, 1920));
    EXPECT_EQ(items._canvas.get(), &canvases[0]->gameObject());
    // One in each case, whether the scene brought its own or the manager had to add it.
    EXPECT_EQ(engine.findObjectsOfType<engine::ui::EventSystem>().size(),
              static_cast<size_t>(c.eventSystems));
    EXPECT_EQ(newItem.name(), "NewItem");
    EXPECT_EQ(newItem.transform().parent(), &canvases[0]->transform());
  }
}

TEST_F(ItemManagerTest, BuiltWidgetsShowTheItemAndAreRebuiltOnlyForTheNextItem) {
  ItemManager& items = Build(true);
  items._useItemNameAsTitle = true;
  int celebrations = 0;
  // The template counts how often it is built, and it makes its object without a parent, so
  // putting it under the canvas is left to the manager.
  items._backgroundParticles = engine::Template(
      "Confetti", [&](engine::Engine & e) -> auto& {
        ++celebrations;
        return engine::ui::createUiObject(e, "Confetti", nullptr);
      });
  items.UnlockItem(25);
  engine.runFrame();

  // The expected sizes and text positions are worked out from the picture's own size, so they hold
  // for a picture of another size too.
  const glm::vec2 picture(engine::ui::Sprites::get("Shark")->size);
  auto rect = [&](const std::string& path) { return Find(path)->getComponent<RectTransform>(); };
  // An assertion, because rect() uses what Find() returns without testing it for null.
  ASSERT_NE(Find("NewItem"), nullptr);
  EXPECT_EQ(rect("NewItem")->size(), picture);
  auto* slider = Find("NewItem")->getComponent<engine::ui::Slider>();
  EXPECT_EQ(slider, items._itemSlider.get());
  EXPECT_FALSE(slider->interactable());
  EXPECT_EQ(slider->transition(), engine::ui::Selectable::Transition::none);
  EXPECT_EQ(slider->direction(), engine::ui::Slider::Direction::bottomToTop);
  EXPECT_EQ(slider->minValue(), 0);
  EXPECT_EQ(slider->maxValue(), 100);
  EXPECT_EQ(slider->fillRect(), rect("NewItem/FillImage"));
  EXPECT_EQ(rect("NewItem/Background")->size(), picture);
  // Anchors from 0 to 1 tie the fill to the bar's edges, so its size follows the bar's instead of
  // being set on its own.
  EXPECT_EQ(rect("NewItem/FillImage")->anchorMin(), glm::vec2(0));
  EXPECT_EQ(rect("NewItem/FillImage")->anchorMax(), glm::vec2(1));
  EXPECT_EQ(rect("NewItem/FillImage")->size(), picture) << "stretched over the bar";
  auto* background = Find("NewItem/Background")->getComponent<Image>();
  auto* fill = Find("NewItem/FillImage")->getComponent<Image>();
  EXPECT_EQ(background->color(), engine::Color(0, 0, 0, 1));
  EXPECT_EQ(fill->color(), engine::Color(1, 1, 1, 1));
  for (Image* image : {background, fill}) {
    EXPECT_EQ(image->sprite(), engine::ui::Sprites::get("Shark"));
    EXPECT_EQ(image->fillMethod(), Image::FillMethod::vertical);
  }
  // 40 is half of the text's height of 80, so a text box centred there ends flush with the
  // picture's edge. For a picture 400 high the title sits at 200 + 40 = 240 and the progress text
  // at -240.
  for (const auto& [path, y] : {std::pair{"TitleText", picture.y / 2 + 40},
                                std::pair{"ProgressText", -picture.y / 2 - 40}}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(rect(path)->anchoredPosition(), glm::vec2(0, y));
    EXPECT_EQ(rect(path)->size(), glm::vec2(512, 80));
    auto* text = Find(path)->getComponent<engine::ui::Text>();
    EXPECT_EQ(text->fontSize(), 40);
    EXPECT_EQ(text->color(), engine::Color(0, 0, 0, 1));
    EXPECT_EQ(text->alignment(), engine::ui::TextAnchor::middleCenter);
  }
  EXPECT_EQ(items._titleText.get(), Find("TitleText")->getComponent<engine::ui::Text>());
  EXPECT_EQ(items._progressText.get(), Find("ProgressText")->getComponent<engine::ui::Text>());

  // Three more awards use the same widgets; the unlock shows the celebration behind the bar.
  for (int i = 0; i < 3; ++i) {
    // Lets the previous fill run out before the next award: 25 from above and three more make 100.
    engine.runFrames(kFillFrames);
    items.UnlockItem(25);
  }
  // One frame more than the fill, so that the unlock at its end has happened too.
  engine.runFrames(kFillFrames + 1);
  EXPECT_EQ(unlocked, std::vector<std::string>{"Shark"});
  // With _useItemNameAsTitle set, the title is built from the item's name in capitals instead of
  // the general text.
  EXPECT_EQ(items._titleText->text(), "SHARK UNLOCKED");
  EXPECT_TRUE(Find("TitleText")->activeSelf());
  EXPECT_EQ(celebrations, 1);
  engine::Transform& canvas = engine.find("Canvas")->transform();
  ASSERT_NE(canvas.find("Confetti"), nullptr);
  // Later children are drawn on top, so the bar has to be the last one once the celebration has
  // been added.
  EXPECT_EQ(canvas.child(canvas.childCount() - 1).gameObject().name(), "NewItem")
      << "the bar is drawn over the celebration";
  int bars = 0;
  for (engine::Transform* child : canvas.children())
    bars += child->gameObject().name() == "NewItem";
  // Four awards to the same item still leave one bar, so widgets are not built anew for each
  // award.
  EXPECT_EQ(bars, 1);

  // The next item gets widgets of its own, in place of the old ones.
  items.UnlockItem(25);
  // The bars are counted a frame after the award; by then the old one must be gone and the new one
  // in place.
  engine.runFrame();
  bars = 0;
  for (engine::Transform* child : canvas.children())
    bars += child->gameObject().name() == "NewItem";
  EXPECT_EQ(bars, 1);
  EXPECT_EQ(Find("NewItem/Background")->getComponent<Image>()->sprite(),
            engine::ui::Sprites::get("Bird"));
  // The new item is still locked, so its title is hidden, although the last one was showing.
  EXPECT_FALSE(Find("TitleText")->activeSelf());
}

}  // namespace
