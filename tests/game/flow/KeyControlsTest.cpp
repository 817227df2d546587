// The keys a person at a keyboard or game pad uses reach the same controls as a tap.
#include "engine/input/Input.h"
#include "game/race/Player.h"
#include "tests/game/flow/FlowScene.h"

namespace {

class KeyControlsTest : public FlowScene {
 protected:
  void Key(engine::Key key) {
    engine.system<engine::Input>().keyDown(key);
    engine.runFrame();
    engine.system<engine::Input>().keyUp(key);
    engine.runFrame();
  }
  void Pad(engine::GamepadButton button) {
    engine.system<engine::Input>().gamepadButtonDown(button);
    engine.runFrame();
    engine.system<engine::Input>().gamepadButtonUp(button);
    engine.runFrame();
  }
};

TEST_F(KeyControlsTest, SpaceStartsTheRaceAndDigitsPressTheVisibleAnimalsLeftToRight) {
  Load();
  Key(engine::Key::digit2);
  EXPECT_FALSE(Game().isGameStart);
  Key(engine::Key::space);
  ASSERT_TRUE(Game().isGameStart);
  // The first level offers the leopard and the shark, in that order on screen.
  Key(engine::Key::digit2);
  EXPECT_EQ(Player::Instance()->activeCreatureIndex, static_cast<int>(Animals::Shark));
  Pad(engine::GamepadButton::x);
  EXPECT_EQ(Player::Instance()->activeCreatureIndex, static_cast<int>(Animals::Leopard));
}

TEST_F(KeyControlsTest, EscapeDismissesTheTopPanel) {
  Store(StoredKeys::LevelManager, 8);
  Load();
  ASSERT_TRUE(Hud().bonusLevelPlayPopup->activeInHierarchy());
  Key(engine::Key::escape);
  EXPECT_FALSE(Hud().bonusLevelPlayPopup->activeInHierarchy());
  EXPECT_FALSE(Game().isGameStart);
}

}  // namespace
