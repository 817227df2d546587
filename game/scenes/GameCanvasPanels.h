// The panels of the race screen, each built under the canvas by GameCanvas.cpp in drawing order
// (later panels are drawn over earlier ones).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Template.h"

class GameManager;
class UIManager;
class AudioManager;

namespace scenes::panels {

// The start page: tap-to-play, the upgrade panel, sound and vibration switches, the title.
void StartPage(engine::Engine& engine, engine::Transform& canvas, GameManager& game, UIManager& ui,
               AudioManager& audio);
// Level numbers and the progress bar along the top.
void TopBar(engine::Engine& engine, engine::Transform& canvas, UIManager& ui);
// The coin balance at the top right, drawn over the result and bonus screens that pay into it.
void CoinBalance(engine::Engine& engine, engine::Transform& canvas, UIManager& ui);
// The race HUD: the row of animal buttons, the tutorial hint, the steering pad.
void RaceHud(engine::Engine& engine, engine::Transform& canvas, UIManager& ui);
void GameOver(engine::Engine& engine, engine::Transform& canvas, GameManager& game, UIManager& ui);
void ResultScreen(engine::Engine& engine, engine::Transform& canvas, GameManager& game,
                  UIManager& ui);
void BonusPanels(engine::Engine& engine, engine::Transform& canvas, GameManager& game,
                 UIManager& ui);
// The coin shower over the screens: its spawn area (over the result screen's reward; the bonus
// reward moves it) and the animator that flies the coins to the balance.
void CoinShower(engine::Engine& engine, engine::Transform& canvas, UIManager& ui);
// The message popup with its OK control, the terms notice, the debug level panel.
void Popups(engine::Engine& engine, engine::Transform& canvas, GameManager& game, UIManager& ui);
// The toast: a short-lived banner with one text, destroyed after its "Notification" clip.
engine::Template NotificationTemplate();
// The burst over an upgraded animal's button.
engine::Template UpgradeEffectTemplate();

}  // namespace scenes::panels
