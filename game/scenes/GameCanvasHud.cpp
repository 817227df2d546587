/*
 * Builds the start page, the top bar, the coin balance and the in-race HUD, and stores references
 * to the parts that change in UIManager, GameManager and AudioManager. Parts that are needed only
 * at times are created up front and switched off, so that later code has only to toggle them.
 * Presses meant for the managers come back through handlers that hold an engine::Ref and test it
 * first, so a press after the target is gone does nothing. The HUD's lists are filled in the order
 * of the Animals enum, which lets one index stand for the same creature in each.
 */
#include <array>
#include <functional>
#include <string>

#include "engine/services/AnalyticsSuite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchPad.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/scenes/ButtonRow.h"
#include "game/scenes/GameCanvasPanels.h"
#include "game/scenes/UiKit.h"
#include "game/settings/AudioManager.h"

namespace scenes::panels {
namespace {

using engine::GameObject;
using engine::Transform;
using kit::Box;
using namespace kit::colors;

// The red wash over an animal button whose creature is the wrong one where the racer is.
constexpr glm::vec4 kWrongMark{0.95f, 0.2f, 0.15f, 0.65f};

// An invisible surface that still takes presses.
void Catcher(GameObject& object) {
  auto& image = object.addComponent<engine::ui::Image>();
  image.setColor({1, 1, 1, 0});
}

// A switch shown as two pictures: [0] while on, [1] while off. A press flips the setting and the
// picture; the service shows the right picture when it starts.
void Switch(engine::Engine& engine, Transform& parent, glm::vec2 position, const char* name,
            const char* onSprite, const char* offSprite, glm::vec4 offColor,
            std::array<engine::Ref<GameObject>, 2>& pictures, std::function<void()> toggle) {
  const Box box = Box::At({0, 1}, position, {120, 120});
  const char* sprites[2] = {onSprite, offSprite};
  // Both faces are laid over the same box, so whichever one is active takes the press. The
  // references go straight into the caller's array, which is how the service later reaches them.
  for (int i = 0; i < 2; ++i) {
    auto& face = kit::Picture(engine, std::string(name) + (i == 0 ? "On" : "Off"), parent, box,
                              "circle", kCard);
    kit::Picture(engine, "Icon", face.transform(), Box::Fill(18), sprites[i],
                 i == 0 ? kWhite : offColor)
        .setRaycastTarget(false);
    face.gameObject().setActive(false);
    pictures[i] = face.gameObject();
  }
  // A second loop is needed because each handler captures the other face too, and that reference
  // exists only once both faces have been created.
  for (int i = 0; i < 2; ++i) {
    auto& button = pictures[i]->addComponent<engine::ui::Button>();
    // The swap follows the press itself and does not read the setting back, so toggle must flip
    // the setting exactly once per call for picture and setting to stay in step.
    button.onClick().addListener([toggle, self = pictures[i], other = pictures[1 - i]] {
      toggle();
      if (self) self->setActive(false);
      if (other) other->setActive(true);
    });
  }
}

// Makes one hidden button per animal, five to a row, and appends its button, price label and
// unlock entry to three HUD lists. The lists must grow together, one entry each per pass, or an
// index would no longer mean the same animal in all three.
void UpgradeButtons(engine::Engine& engine, Transform& panel, UIManager& ui) {
  constexpr int kColumns = 5;
  constexpr glm::vec2 kCell{200, 180};
  for (int i = 0; i < kAnimalCount; ++i) {
    const std::string animal(AnimalName(static_cast<Animals>(i)));
    // Column and row come from the remainder and the quotient by five. Index 0 lands at x = -400,
    // y = -90; index 6 is column 1 of row 1, so x = -200, y = -270. The extra half cell keeps the
    // first row wholly below the panel's top edge.
    const glm::vec2 at{(i % kColumns - 2) * kCell.x, -(i / kColumns) * kCell.y - kCell.y / 2};
    auto& face =
        kit::Picture(engine, "Upgrade" + animal, panel,
                     Box::Centered({0.5f, 1}, at, kCell - glm::vec2(16)), "button", kCream);
    face.gameObject().addComponent<engine::ui::Button>();
    auto& preview = kit::Picture(engine, "Preview", face.transform(),
                                 Box::Centered({0.5f, 0.5f}, {0, 22}, {110, 110}), animal);
    preview.setRaycastTarget(false);

    GameObject& price = kit::Element(engine, "Price", face.transform(),
                                     Box::Centered({0.5f, 0}, {0, 28}, {170, 44}));
    // Both marks take the same place beside the price and start hidden, so one of them can be
    // shown without moving the label. The comparison goes through std::string because comparing
    // two const char pointers would compare addresses, not text.
    for (const char* icon : {"coin", "play"}) {
      auto& picture = kit::Picture(engine, icon == std::string("coin") ? "Coin" : "Free",
                                   price.transform(), Box::Centered({0, 0.5f}, {22, 0}, {40, 40}),
                                   icon, icon == std::string("coin") ? kWhite : kGreen);
      picture.setRaycastTarget(false);
      picture.gameObject().setActive(false);
    }
    auto& label = kit::Label(engine, "Label", price.transform(),
                             Box::Centered({0.5f, 0.5f}, {22, 0}, {120, 44}), "", 34, kInk);

    face.gameObject().setActive(false);
    ui.animalUpgradeButtons.push_back(face.gameObject());
    ui.animalUpgradePrice.push_back(label);
    ui._UnlockManager.push_back({animal, {}, preview});
  }
}

}  // namespace

// Builds the page the player sees before a race: title, large tap area, setting switches, two
// hidden service buttons and the upgrade panel. Everything hangs under one MainPage object, so
// hiding that object removes the whole page at once.
void StartPage(engine::Engine& engine, Transform& canvas, GameManager& game, UIManager& ui,
               AudioManager& audio) {
  GameObject& page = kit::Element(engine, "MainPage", canvas, Box::Fill());
  ui.mainPagePanel = page;
  Transform& root = page.transform();

  kit::Label(engine, "Title", root, Box::Centered({0.5f, 1}, {0, -470}, {1000, 150}), "WILDSHIFT",
             128, kCream);
  kit::Label(engine, "Subtitle", root, Box::Centered({0.5f, 1}, {0, -580}, {1000, 70}),
             "Pick the right animal for every stretch!", 44, kCream);

  GameObject& tap = kit::Element(engine, "TapToPlayButton", root,
                                 Box::Centered({0.5f, 0.5f}, {0, 0}, {1080, 900}));
  Catcher(tap);
  auto& tapButton = tap.addComponent<engine::ui::Button>();
  // The button's own picture is fully transparent, so a press tint would have nothing to show on.
  tapButton.setTransition(engine::ui::Selectable::Transition::none);
  tapButton.onClick().addListener([game = engine::Ref<GameManager>(game)] {
    if (game) game->OnTapToStart();
  });
  kit::Confirm(tapButton);
  ui.tapToPlayButton = tap;
  auto& badge = kit::Picture(engine, "TapToPlay", tap.transform(),
                             Box::Centered({0.5f, 0.5f}, {0, 40}, {680, 200}), "button", kGreen);
  // The badge is only decoration on a much larger press surface, so it leaves presses to the tap
  // area it sits on.
  badge.setRaycastTarget(false);
  kit::Label(engine, "Caption", badge.transform(), Box::Fill(10), "TAP TO PLAY", 84);
  kit::Picture(engine, "Hand", badge.transform(), Box::Centered({1, 0}, {-40, -30}, {130, 130}),
               "hand")
      .setRaycastTarget(false);
  game.tapToPlay = badge.gameObject();

  Switch(engine, root, {36, -230}, "Sound", "sound_on", "sound_off", kWhite, audio.soundButtons,
         [audio = engine::Ref<AudioManager>(audio)] {
           if (audio) audio->MuteToggle();
         });
  // One sprite serves both states here; the off face is told apart only by its icon's alpha of
  // 0.35.
  Switch(engine, root, {170, -230}, "Vibration", "vibrate", "vibrate", {1, 1, 1, 0.35f},
         audio.vibrationButtons, [audio = engine::Ref<AudioManager>(audio)] {
           if (audio) audio->VibrateToggle();
         });

  auto& privacy = kit::TextButton(engine, "PrivacyButton", root,
                                  Box::At({0, 1}, {36, -380}, {250, 90}), "PRIVACY", kGrey, {});
  privacy.gameObject().setActive(false);
  ui.privacyButton = privacy;

  auto& debugger =
      kit::TextButton(engine, "VornDebugger", root, Box::At({0, 1}, {36, -490}, {250, 90}), "DEBUG",
                      kRed, [&engine] {
                        // The suite is looked up at each press, not while building. The handler
                        // keeps a plain reference to the engine, so the engine has to outlive this
                        // button.
                        auto& suite = engine.system<engine::AnalyticsSuite>();
                        suite.setDebuggerShown(!suite.debuggerShown());
                      });
  debugger.gameObject().setActive(false);
  ui.vornDebugger = debugger.gameObject();

  GameObject& upgrades = kit::Element(engine, "UpgradePanel", root,
                                      {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {1040, 560}});
  ui.upgradePanel = upgrades;
  UpgradeButtons(engine, upgrades.transform(), ui);
}

// Lays out the current level, the progress track and the next level from left to right. Their
// spans are 30 to 170, 180 to 600 and 610 to 750, ten units apart, which on a 1080-wide canvas
// leaves 760 to 1050 for the coin balance; widening one part means moving the others.
void TopBar(engine::Engine& engine, Transform& canvas, UIManager& ui) {
  GameObject& bar =
      kit::Element(engine, "TopBar", canvas, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {0, 150}});
  Transform& root = bar.transform();

  auto& current = kit::Picture(engine, "CurrentLevel", root,
                               Box::Centered({0, 0.5f}, {100, 0}, {140, 140}), "badge", kOrange);
  ui.currentLevel = kit::Label(engine, "Number", current.transform(), Box::Fill(), "1", 60);
  auto& next = kit::Picture(engine, "NextLevel", root,
                            Box::Centered({0, 0.5f}, {680, 0}, {140, 140}), "badge", kGrey);
  ui.nextLevel = kit::Label(engine, "Number", next.transform(), Box::Fill(), "2", 60);

  auto& track =
      kit::Picture(engine, "Progress", root, Box::Centered({0, 0.5f}, {390, 0}, {420, 46}),
                   "progress_bg", {0, 0, 0, 0.45f});
  auto& slider = track.gameObject().addComponent<engine::ui::Slider>();
  // The slider only displays progress. Turning interaction off puts it in the disabled state, and
  // the missing transition keeps that state from tinting it.
  slider.setInteractable(false);
  slider.setTransition(engine::ui::Selectable::Transition::none);
  GameObject& area = kit::Element(engine, "FillArea", track.transform(), Box::Fill(6));
  auto& fill = kit::Picture(engine, "Fill", area.transform(), Box::Fill(), "progress_fill", kGreen);
  slider.setFillRect(fill.gameObject().getComponent<engine::ui::RectTransform>());
  ui._Slider = slider;
}

void CoinBalance(engine::Engine& engine, Transform& canvas, UIManager& ui) {
  GameObject& coins =
      kit::Element(engine, "Gold", canvas, {{1, 1}, {1, 1}, {1, 1}, {-30, -70}, {290, 110}});
  // The name "Coin" must stay: CoinShower finds this child by it, through ui.goldGO, as the point
  // where the flying coins land.
  kit::Picture(engine, "Coin", coins.transform(), Box::Centered({0, 0.5f}, {55, 0}, {100, 100}),
               "coin")
      .setRaycastTarget(false);
  // The label stretches over the parent but is 120 narrower and held to the right edge, so its
  // text begins at 120, just past the coin, which ends at 105.
  ui.goldText = kit::Label(engine, "Amount", coins.transform(),
                           {{0, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-120, 0}}, "0", 56, kGold,
                           engine::ui::TextAnchor::middleLeft);
  // A balance of five digits or more runs on past the label rather than onto a second line.
  ui.goldText->setWrap(false);
  ui.goldGO = coins;
}

// Builds two hidden layers that are siblings under the canvas: the InGame object with the animal
// buttons, tutorial text and hands, and the steering pad. Because the pad is not a child of
// InGame, each layer has to be shown and hidden on its own.
void RaceHud(engine::Engine& engine, Transform& canvas, UIManager& ui) {
  GameObject& hud = kit::Element(engine, "InGame", canvas, Box::Fill());
  hud.setActive(false);
  ui.inGame = hud;
  Transform& root = hud.transform();

  GameObject& row = kit::Element(engine, "AnimalButtons", root,
                                 {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 150}, {1040, 220}});
  row.addComponent<ButtonRow>();
  const engine::Ref<UIManager> hudRef(ui);
  for (int i = 0; i < kAnimalCount; ++i) {
    const auto animal = static_cast<Animals>(i);
    const std::string name(AnimalName(animal));
    // No place in the row is chosen here: every button starts at the row's centre.
    auto& face = kit::Picture(engine, name, row.transform(),
                              Box::Centered({0.5f, 0.5f}, {0, 0}, {200, 200}), "button", kCream);
    kit::Picture(engine, "Icon", face.transform(), Box::Fill(20), name).setRaycastTarget(false);
    // Shown for a moment when the racer is this creature where it is the wrong one.
    auto& wrong =
        kit::Picture(engine, "WrongMark", face.transform(), Box::Fill(0), "button", kWrongMark);
    wrong.setRaycastTarget(false);
    wrong.gameObject().setActive(false);
    auto& button = face.gameObject().addComponent<engine::ui::Button>();
    engine::ui::Selectable::ColorBlock tints = button.colors();
    // The creature in use has its button disabled, so the disabled tint is only a slight dimming
    // and stays opaque; the button should still read as the selected one.
    tints.disabled = {0.85f, 0.85f, 0.85f, 1};
    button.setColors(tints);
    button.onClick().addListener([hudRef, name, self = engine::Ref<engine::ui::Button>(button)] {
      if (!hudRef || !self) return;
      // One press makes three HUD calls in a fixed order: the transform by creature name, the
      // click with the button itself, then the tutorial's completion.
      hudRef->OnTransformPlayer(name);
      hudRef->OnButtonClick(*self);
      hudRef->OnCompleteTutorial();
    });
    kit::InRow(button);
    // The starting state treats the leopard as the creature in use: its button is enlarged to
    // 1.05, cannot be pressed and is recorded as the current one, while the others wait at 0.75.
    // Scale, interactable flag and currentAnimalButton have to agree.
    const bool current = animal == Animals::Leopard;
    face.transform().setLocalScale(glm::vec3(current ? 1.05f : 0.75f));
    button.setInteractable(!current);
    if (current) ui.currentAnimalButton = button;
    face.gameObject().setActive(false);
    ui.animalButtons.push_back(button);
  }

  ui.tutorialText = kit::Label(engine, "TutorialText", root,
                               Box::Centered({0.5f, 0}, {0, 460}, {1040, 120}), "", 66, kCream);
  ui.tutorialText->gameObject().setActive(false);
  auto& hand =
      kit::Picture(engine, "Hand", root, Box::Centered({0.5f, 0.5f}, {0, 0}, {150, 150}), "hand");
  hand.setRaycastTarget(false);
  hand.gameObject().setActive(false);
  ui.handImage = hand.gameObject();

  auto& hintHand = kit::Picture(engine, "HintHand", root,
                                Box::Centered({0.5f, 0}, {200, 340}, {150, 150}), "hand");
  hintHand.setRaycastTarget(false);
  hintHand.gameObject().setActive(false);
  kit::Label(engine, "HintText", root, Box::Centered({0.5f, 0.5f}, {0, 300}, {1000, 120}), "", 60,
             kCream)
      .gameObject()
      .setActive(false);

  GameObject& pad =
      kit::Element(engine, "TouchPad", canvas, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 1100}});
  // The pad has no picture of its own, so it needs a transparent one to catch drags over its full
  // width and 1100 units of height.
  Catcher(pad);
  pad.addComponent<engine::ui::TouchPad>();
  kit::Label(engine, "Hint", pad.transform(), Box::Centered({0.5f, 0}, {0, 160}, {1000, 90}),
             "< DRAG TO STEER >", 54, {1, 1, 1, 0.7f});
  pad.setActive(false);
  ui.touchPad = pad;
}

}  // namespace scenes::panels
