/*
 * Creates the race canvas, then lets each panel builder hang its objects on the canvas root and
 * store what is needed later in the HUD and level flow controllers. The builders depend on their
 * order: the coin shower looks up the balance's coin picture, and the popups look up the result
 * screen, so both must come after the panels they read.
 */
#include "game/scenes/GameCanvas.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiObjects.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/scenes/DevPanels.h"
#include "game/scenes/GameCanvasPanels.h"

namespace scenes {

engine::GameObject& BuildGameCanvas(engine::Engine& engine, GameManager& game, UIManager& ui,
                                    AudioManager& audio) {
  engine::GameObject& canvas = engine::ui::createCanvas(engine, "MainGameCanvas");
  auto& scaler = *canvas.getComponent<engine::ui::CanvasScaler>();
  scaler.setReferenceResolution({1080, 1920});
  scaler.setMatchWidthOrHeight(0.5f);
  ui.mainCanvas = canvas;

  engine::Transform& root = canvas.transform();
  panels::RaceHud(engine, root, ui);
  panels::StartPage(engine, root, game, ui, audio);
  panels::TopBar(engine, root, ui);
  panels::ResultScreen(engine, root, game, ui);
  panels::GameOver(engine, root, game, ui);
  panels::BonusPanels(engine, root, game, ui);
  panels::CoinBalance(engine, root, ui);
  panels::CoinShower(engine, root, ui);
  panels::Popups(engine, root, game, ui);
  panels::DeveloperTools(engine, root, ui);

  // These two are created without a parent, so they are handed over as templates instead of being
  // built as panels under the root.
  game._notificationTemplate = panels::NotificationTemplate();
  ui.upgradeEffectTemplate = panels::UpgradeEffectTemplate();
  return canvas;
}

}  // namespace scenes
