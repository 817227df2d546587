/*
 * Captures one chosen state of the game's UI as a PNG without showing a window. The first argument
 * is the output path and the second picks the state, with "start" as the default. The game scene
 * is loaded, pushed into that state by calling its managers directly and stepping frames, then
 * drawn once, read back from GL and saved. A mode that matches no branch gives the same shot as
 * "start".
 */
#include <GLES3/gl3.h>
#include <SDL.h>
#include <cstdlib>
#include <string>
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Image.h"
#include "engine/ui/draw/UiRenderer.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/scenes/GameScenes.h"
#include "engine/ui/Button.h"
int main(int argc, char** argv) {
  // Has to come before SDL_Init, which reads the variable to choose its driver; the final 1
  // replaces a value already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SDL_Init(SDL_INIT_VIDEO);
  // Context attributes only affect contexts created later, so they are set ahead of the window and
  // context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  const int W = 540, H = 960;
  SDL_Window* w = SDL_CreateWindow("x", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext c = SDL_GL_CreateContext(w);
  engine::Engine e;
  scenes::registerGameScenes(e);
  std::string mode = argc > 2 ? argv[2] : "start";
  // Written before the load so the scene's startup code already finds these values.
  if (mode == "bonus") { engine::Prefs::setInt("LevelManager", 8); }
  if (mode == "bonusvisit") { engine::Prefs::setInt("LevelManager", 8); engine::Prefs::setInt("IsBonusLevel", 1); }
  e.loadSceneNow(scenes::kGameScene);
  e.runFrames(3);
  auto& gm = *GameManager::Instance(); auto& ui = *UIManager::Instance();
  // These modes share a started run; "race" stops here, while the others build on it below.
  if (mode == "race" || mode == "tutorial" || mode == "over" || mode == "dead" || mode == "win") { gm.OnTapToStart(); e.runFrames(2);}
  if (mode == "tutorial") { ui.OnAnimateButton(*ui.animalButtons[2]); ui.tutorialText->setText("Tap To Turn Into Shark"); e.runFrames(10);}
  if (mode == "over") { ui.OnRaceComplete(false, "YOU LOSE", "LEVEL FAILED"); e.runFrames(40);}
  if (mode == "dead") { ui.tryAgainButton->setActive(false); ui.OnRaceComplete(false, "", "Continue?"); ui.gameOverSecondaryText->getComponent<engine::ui::RectTransform>()->setAnchoredPosition({0,-500}); ui.rewardButton->setActive(true); ui.gameover->transform().child(3).gameObject().setActive(true); gm.ReviveCountDown(); e.runFrames(100);}
  if (mode == "win") { ui.OnRaceComplete(true, "", ""); e.runFrames(40);}
  if (mode == "toast") { gm.Notification("NOT ENOUGH COINS"); e.runFrames(10);}
  if (mode == "bonusvisit") { e.runFrames(150); }
  // Instances are fetched again because gm and ui were bound before this reload.
  if (mode == "bonuspanel") { engine::Prefs::setInt("LevelManager", 8); engine::Prefs::setInt("IsBonusLevel", 1); e.loadSceneNow(1); e.runFrames(3); GameManager::Instance()->OnTapToStart(); UIManager::Instance()->OnCompleteBonusLevel(); e.runFrames(200);}
  if (mode == "terms") { engine::Prefs::setInt("LevelCounter", 4); engine::Prefs::deleteKey("AcceptTOS"); e.loadSceneNow(1); e.runFrames(3);}
  engine::ui::UiRenderer r;
  glViewport(0, 0, W, H); glClearColor(0.45f, 0.7f, 0.9f, 1); glClear(GL_COLOR_BUFFER_BIT);
  r.draw(e, W, H);
  engine::Image img; img.width = W; img.height = H; img.rgba.resize(W*H*4);
  std::vector<uint8_t> px(W*H*4); glReadPixels(0,0,W,H,GL_RGBA,GL_UNSIGNED_BYTE,px.data());
  // GL returns the bottom row first, so rows are flipped: y = 0 copies source row 959. Each row is
  // 540 * 4 = 2160 bytes, a multiple of the default pack alignment of 4, so there is no padding to
  // skip.
  for (int y=0;y<H;++y) memcpy(&img.rgba[y*W*4], &px[(H-1-y)*W*4], W*4);
  engine::writePng(argv[1], img);
  SDL_GL_DeleteContext(c); SDL_DestroyWindow(w); SDL_Quit();
}
