/*
 * Turns the running game into JSON for the page. frameDone() gathers the frame count and race
 * timings, while json() reads the rest afresh from the stored level, the engine and the
 * GameManager, Player and UIManager singletons, leaving defaults where one of these is absent. The
 * constructor registers the object in a file-wide pointer, through which the exported C function
 * reaches it; with none registered that function answers with an empty object.
 */
#include "app/web/PageState.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "app/ScreenControls.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoredKeys.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/race/Animals.h"
#include "game/race/Player.h"

namespace {

// The one instance the exported call reads.
PageState* current = nullptr;

// Drawable pixels from the top-left corner, as the page measures.
nlohmann::json place(engine::Engine& engine, const engine::ui::Button& button) {
  // Button centres are measured from the bottom, so y is flipped: on a screen 800 high, a centre
  // at 200 becomes 600.
  const glm::vec2 centre = buttonCentre(button);
  const glm::vec2 screen = engine.system<engine::Screen>().size();
  return {{"x", centre.x}, {"y", screen.y - centre.y}};
}

bool racing() {
  const engine::Ref<GameManager> flow = GameManager::Instance();
  return flow && flow->isGameStart && !flow->isLevelComplete;
}

}  // namespace

PageState::PageState(engine::Engine& engine) : engine_(engine) {
  current = this;
}

PageState::~PageState() {
  current = nullptr;
}

void PageState::frameDone(double milliseconds) {
  ++frames_;
  // Asked after the frame has run, so a frame that ends with the level complete is not sampled.
  if (racing()) raceFrames_.add(milliseconds);
}

std::string PageState::json() const {
  nlohmann::json state = {
      {"frames", frames_},
      {"scene", engine_.activeScene()},
      {"level", engine::Prefs::getInt(StoredKeys::LevelCounter, 1)},
      {"racing", racing()},
      {"raceFrameMs",
       {{"count", raceFrames_.count()},
        {"median", raceFrames_.median()},
        {"p99", raceFrames_.p99()}}},
  };
  const engine::Ref<GameManager> flow = GameManager::Instance();
  state["complete"] = flow && flow->isLevelComplete;
  const engine::Ref<Player> player = Player::Instance();
  state["creature"] =
      player ? std::string(AnimalName(static_cast<Animals>(player->activeCreatureIndex))) : "";
  const engine::Ref<UIManager> ui = UIManager::Instance();
  state["shownLevel"] = ui && ui->currentLevel ? ui->currentLevel->text() : "";
  nlohmann::json controls = nlohmann::json::object();
  nlohmann::json animals = nlohmann::json::array();
  if (ui) {
    if (engine::GameObject* play = engine_.find("TapToPlayButton"))
      if (auto* button = shownButton(engine_, play->getComponent<engine::ui::Button>()))
        controls["TapToPlayButton"] = place(engine_, *button);
    // The position in animalButtons is taken as the Animals value, so the two orders must agree.
    // Hidden buttons are skipped: with only 0 and 2 shown the array has two entries, so each entry
    // names its creature.
    for (size_t i = 0; i < ui->animalButtons.size(); ++i)
      if (auto* button = shownButton(engine_, ui->animalButtons[i].get())) {
        nlohmann::json entry = place(engine_, *button);
        entry["creature"] = AnimalName(static_cast<Animals>(i));
        animals.push_back(entry);
      }
  }
  controls["animals"] = animals;
  state["controls"] = controls;
  return state.dump();
}

// The state as JSON text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wildshift_page_state() {
  static std::string text;
  text = current ? current->json() : "{}";
  return text.c_str();
}
