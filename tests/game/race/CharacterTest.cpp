// The racers as the factory builds them, and the transformation: models, effects, sound, haptic and
// the camera-shake requests; the finish notification; the frame's base part.
#include "game/race/Character.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/CameraShake.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/race/models/CreatureModels.h"
#include "game/scenes/RacerFactory.h"
#include "game/settings/AudioManager.h"

namespace {

// Builds an engine with only a sound manager and the three racers, without HUD or level, so the
// transformation can be tested on its own. Tests that need a race flow add a GameManager
// themselves.
class CharacterTest : public ::testing::Test {
 protected:
  CharacterTest() {
    // The sound manager and its list are built in a closed build step before the factory makes the
    // racers, so the sound exists by the first transformation.
    engine.beginBuild();
    auto& audio = engine.createObject("AudioManager").addComponent<AudioManager>();
    audio.sounds = {{"Transform",
                     std::make_shared<engine::AudioClip>("Transform", 1, std::vector<float>(22050)),
                     1,
                     1,
                     false,
                     {}}};
    engine.endBuild();
    racers = RacerFactory::Build(engine);
    // One frame runs before the test body, so the tests see racers that have been through their
    // first update.
    engine.runFrame();
  }

  // Index 0 is the "Transform" sound, the only entry of the list filled in the constructor.
  bool TransformSoundPlaying() { return AudioManager::Instance()->sounds[0].source->isPlaying(); }
  // Counts all haptics since the engine was created, so a test that transforms the player twice
  // expects 2, not 1.
  size_t Haptics() { return engine.system<engine::Haptics>().played().size(); }
  // Holds the shakes still running: one that has faded or been removed is gone from the list.
  const std::vector<engine::CameraShake::Shake>& Shakes() {
    return engine.system<engine::CameraShake>().shakeInstances();
  }
  engine::GameObject& Model(Character& racer, Animals animal) { return *racer.Model(animal); }

  // Declared before the racers, so it is created first and destroyed last, and outlives the
  // handles they hold.
  engine::Engine engine;
  Racers racers;
};

TEST_F(CharacterTest, RacersStartAsLeopardsInTheirLanes) {
  // The casts give the three pointers the common type that the braced list needs, as the player
  // and the opponents are different classes.
  for (Character* racer :
       {static_cast<Character*>(racers.player.get()), static_cast<Character*>(racers.enemy1.get()),
        static_cast<Character*>(racers.enemy2.get())}) {
    ASSERT_NE(racer, nullptr);
    EXPECT_EQ(racer->activeCreatureIndex, 0);
    EXPECT_EQ(racer->currentAnimal, Animals::Leopard);
    EXPECT_EQ(racer->currentSurface, SurfaceType::ground);
    EXPECT_EQ(racer->multiply, -1);
    ASSERT_EQ(racer->_Creatures.size(), static_cast<size_t>(kAnimalCount));
    // Creature number, table entry and child position under the holder must all agree, because
    // each is used to reach the same model. Adding a creature means adding it at the same place in
    // all three.
    engine::Transform& holder = racer->transform().child(0);
    for (int i = 0; i < kAnimalCount; ++i) {
      const Creatures& c = racer->_Creatures[i];
      EXPECT_EQ(c.index, i);
      EXPECT_EQ(c.name, AnimalName(static_cast<Animals>(i)));
      EXPECT_EQ(c.animalObject.get(), &holder.child(i).gameObject());
      // Only the leopard, creature 0, is shown at the start; a second active model would be drawn
      // on top of it.
      EXPECT_EQ(c.animalObject->activeSelf(), i == 0) << c.name;
      EXPECT_GT(c.defaultSpeed, c.decreaseSpeed) << c.name;
    }
    EXPECT_TRUE(racer->rb && racer->_Animator && racer->monkeyAnimator && racer->transformParticle);
    EXPECT_EQ(racer->trunkMaterial->name(), "Trunk");
    EXPECT_TRUE(racer->trunkTemplate);
  }
  EXPECT_EQ(racers.player->gameObject().tag(), "Player");
  EXPECT_EQ(racers.enemy1->gameObject().tag(), "Enemy");
  // The lanes are 2.5 apart, with the player on the left, the first opponent in the middle and the
  // second on the right.
  EXPECT_FLOAT_EQ(racers.player->transform().position().x, -2.5f);
  EXPECT_FLOAT_EQ(racers.enemy1->transform().position().x, 0);
  EXPECT_FLOAT_EQ(racers.enemy2->transform().position().x, 2.5f);
  EXPECT_EQ(racers.enemy2->enemyIndex, 2);
  EXPECT_TRUE(racers.player->playerTag);
  EXPECT_FALSE(racers.enemy1->playerTag);
  EXPECT_FLOAT_EQ(racers.player->pos[static_cast<int>(Animals::Elephant)], 4.2f);
}

TEST_F(CharacterTest, ModelsCarryTheStructureTheRaceReliesOn) {
  Player& player = *racers.player;
  engine::Transform& duck = Model(player, Animals::Duck).transform();
  // The ducklings are found by position: children 0 to 5 each carry an animator, and the duck's
  // own body must come after them as child 6.
  for (int i = 0; i < 6; ++i)
    EXPECT_NE(duck.child(i).gameObject().getComponent<engine::Animator>(), nullptr) << i;
  EXPECT_EQ(duck.child(6).gameObject().name(), "Body");
  engine::GameObject& spider = Model(player, Animals::Spider);
  EXPECT_NE(spider.transform().child(0).gameObject().getComponent<engine::Animator>(), nullptr);
  EXPECT_FLOAT_EQ(spider.transform().localPosition().y, 0.241f);
  for (Animals animal : {Animals::Snake, Animals::Spider}) {
    auto* capsule = Model(player, animal).getComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FALSE(capsule->enabled()) << "off until the race switches it on";
  }
  // Reads the materials of a model's first child, where the monkey and the gorilla keep their
  // mesh.
  auto materials = [&](Animals animal) {
    return Model(player, animal)
        .transform()
        .child(0)
        .gameObject()
        .getComponent<engine::SkinnedMeshRenderer>()
        ->sharedMaterials();
  };
  EXPECT_EQ(materials(Animals::Monkey).size(), 2u);
  ASSERT_EQ(materials(Animals::Gorilla).size(), 3u);
  EXPECT_EQ(materials(Animals::Gorilla)[0]->color(), glm::vec4(0.7521325f, 0, 0, 1));
  // Compares the material objects, not their look. If two racers shared one, a skin given to the
  // player would also show on the opponent.
  EXPECT_NE(materials(Animals::Monkey)[0], Model(*racers.enemy1, Animals::Monkey)
                                               .transform()
                                               .child(0)
                                               .gameObject()
                                               .getComponent<engine::SkinnedMeshRenderer>()
                                               ->sharedMaterials()[0])
      << "each racer dresses its own monkey";
  // Parameters are looked up by name, and a negative index means that the controller lacks one, so
  // a renamed parameter is caught here.
  for (const char* parameter : {"Dead", "Swimming", "Running", "Swing", "Hide", "Climbing", "Dive"})
    EXPECT_GE(player.monkeyAnimator->runtimeAnimatorController()->parameterIndex(parameter), 0)
        << parameter;
}

TEST_F(CharacterTest, TransformationSwapsModelsGrowsThemAndAsksForEffects) {
  Player& player = *racers.player;
  player.OnChangeCreatrue("Elephant");
  EXPECT_EQ(player.activeCreatureIndex, 1);
  EXPECT_EQ(player.previousIndex, 0);
  EXPECT_FALSE(Model(player, Animals::Leopard).activeSelf());
  EXPECT_TRUE(Model(player, Animals::Elephant).activeSelf());
  // The new model takes over the old one's scale, 1, at the moment of the change and only then
  // grows to its own size, which is 1.5 thirty frames later.
  EXPECT_EQ(Model(player, Animals::Elephant).transform().localScale(), glm::vec3(1))
      << "the growth starts from the leopard's size";
  EXPECT_TRUE(player.transformParticle->isPlaying());
  // The player is on the ground, so the water effect must stay off; OnWaterBothEffectsPlay covers
  // the other case.
  EXPECT_FALSE(player.transformInWaterParticles->isPlaying());
  EXPECT_TRUE(TransformSoundPlaying());
  EXPECT_EQ(Haptics(), 1u);
  engine.runFrames(30);
  EXPECT_NEAR(Model(player, Animals::Elephant).transform().localScale().x, 1.5f, 1e-4f);
  EXPECT_EQ(player.currentAnimal, Animals::Elephant);
}

TEST_F(CharacterTest, SameCreatureAgainRunsTheWholeTransformationAgain) {
  Player& player = *racers.player;
  player.OnChangeCreatrue("Leopard");
  // Lets the first shake fade completely, so that the single shake counted below can only be the
  // second one.
  engine.runFrames(60);
  player.OnChangeCreatrue("Leopard");
  EXPECT_EQ(player.previousIndex, 0);
  // Here the previous and the new model are the same object, so hiding the old one after showing
  // the new one would leave the player invisible.
  EXPECT_TRUE(Model(player, Animals::Leopard).activeSelf());
  EXPECT_TRUE(player.transformParticle->isPlaying());
  EXPECT_EQ(Haptics(), 2u);
  ASSERT_EQ(Shakes().size(), 1u) << "the first short shake has faded, a fresh one runs";
  EXPECT_FLOAT_EQ(Shakes()[0]->magnitude, 5);
}

TEST_F(CharacterTest, SpiderKeepsItsOwnScaleOthersStartFromThePreviousModel) {
  Player& player = *racers.player;
  player.OnChangeCreatrue("Elephant");
  engine.runFrames(30);
  // Sets a scale unlike the elephant's 1.5, so the check can tell a spider that keeps its own size
  // from one that took over the previous model's.
  Model(player, Animals::Spider).transform().setLocalScale(glm::vec3(0.4f));
  player.OnChangeCreatrue("Spider");
  EXPECT_EQ(Model(player, Animals::Spider).transform().localScale(), glm::vec3(0.4f));
  // The bull must now start at 0.7, the scale the spider has at this moment, which shows that the
  // value is read from the model being left.
  Model(player, Animals::Spider).transform().setLocalScale(glm::vec3(0.7f));
  player.OnChangeCreatrue("Bull");
  EXPECT_EQ(Model(player, Animals::Bull).transform().localScale(), glm::vec3(0.7f));
}

TEST_F(CharacterTest, OnWaterBothEffectsPlay) {
  Player& player = *racers.player;
  player.currentSurface = SurfaceType::water;
  player.OnChangeCreatrue("Shark");
  // Water adds its effect to the usual one and does not replace it.
  EXPECT_TRUE(player.transformParticle->isPlaying());
  EXPECT_TRUE(player.transformInWaterParticles->isPlaying());
}

TEST_F(CharacterTest, AnOpponentMakesNoSoundNoHapticAndNoShake) {
  racers.enemy1->OnChangeCreatrue("Elephant");
  EXPECT_EQ(racers.enemy1->activeCreatureIndex, 1);
  // The visible effect belongs to every racer, whereas sound, haptic and shake are kept for the
  // player.
  EXPECT_TRUE(racers.enemy1->transformParticle->isPlaying());
  EXPECT_FALSE(TransformSoundPlaying());
  EXPECT_EQ(Haptics(), 0u);
  EXPECT_TRUE(Shakes().empty());
  EXPECT_FALSE(racers.enemy1->isShake);
}

TEST_F(CharacterTest, TheElephantRumblesUntilThePlayerBecomesSomethingElse) {
  Player& player = *racers.player;
  player.OnChangeCreatrue("Elephant");
  EXPECT_TRUE(player.isShake);
  ASSERT_EQ(Shakes().size(), 1u);
  EXPECT_FLOAT_EQ(Shakes()[0]->magnitude, 0.8f) << "the sustained rumble";
  // No frame runs between the changes, so no shake can fade and the counts show only what is added
  // or removed. The bird removes the rumble and adds a short shake; the shark adds another, which
  // makes two.
  player.OnChangeCreatrue("Bird");
  EXPECT_FALSE(player.isShake);
  ASSERT_EQ(Shakes().size(), 1u) << "the rumble is removed before the short shake";
  EXPECT_FLOAT_EQ(Shakes()[0]->magnitude, 5);
  player.OnChangeCreatrue("Shark");
  ASSERT_EQ(Shakes().size(), 2u) << "no removal without the rumble";
  EXPECT_FLOAT_EQ(Shakes()[1]->magnitude, 5);
}

TEST_F(CharacterTest, AnUnknownNameIsLoggedAndTheCreatureStaysShown) {
  Player& player = *racers.player;
  player.OnChangeCreatrue("Shark");
  engine::LogCapture log;
  player.OnChangeCreatrue("Dragon");
  EXPECT_EQ(log.count(engine::LogLevel::warning, "Dragon"), 1);
  // The name has to be checked before the indices move: the shark stays active as creature 2, and
  // the leopard, 0, stays the previous one.
  EXPECT_EQ(player.activeCreatureIndex, 2);
  EXPECT_EQ(player.previousIndex, 0);
  EXPECT_TRUE(Model(player, Animals::Shark).activeSelf());
}

TEST_F(CharacterTest, TheSnakeSlithersBetweenTenDegreesEitherSide) {
  Player& player = *racers.player;
  player.OnChangeCreatrue("Snake");
  engine::GameObject& snake = Model(player, Animals::Snake);
  // Euler angles come back between 0 and 360, so 350 is the -10 degrees at which the swing starts.
  EXPECT_NEAR(snake.transform().localEulerAngles().y, 350, 1e-3f);
  // Both start beyond any possible angle on the wrong side, so the first frame replaces them.
  float low = 360, high = -360;
  for (int frame = 0; frame < 60; ++frame) {
    engine.runFrame();
    float y = snake.transform().localEulerAngles().y;
    // Brings the angle into the range around zero, so 350 counts as -10. Otherwise the low and
    // high marks would be meaningless.
    if (y > 180) y -= 360;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  EXPECT_NEAR(low, -10, 0.5f);
  EXPECT_NEAR(high, 10, 0.5f);
}

TEST_F(CharacterTest, TheFinishNotificationStopsEveryRacerOnce) {
  // The list is static and may have other subscribers, so the test compares with the count before
  // and not with a fixed number.
  const size_t subscribed = GameManager::OnGameFinish.size();
  GameManager::OnGameFinish.invoke();
  for (Character* racer :
       {static_cast<Character*>(racers.player.get()), static_cast<Character*>(racers.enemy1.get()),
        static_cast<Character*>(racers.enemy2.get())})
    EXPECT_FALSE(racer->enabled());
  EXPECT_TRUE(racers.enemy1->rb->isKinematic());
  EXPECT_TRUE(racers.enemy2->rb->isKinematic());
  // The finish disables all three racers but makes only the opponents' bodies kinematic; the
  // player's body stays under physics.
  EXPECT_FALSE(racers.player->rb->isKinematic());
  // Racers unsubscribe while the notification is being delivered, so the list must cope with
  // shrinking during invoke(). Having left, they are not stopped a second time by a later finish.
  EXPECT_EQ(GameManager::OnGameFinish.size(), subscribed - 3) << "each racer left on delivery";
}

TEST_F(CharacterTest, ADestroyedRacerLeavesTheNotification) {
  const size_t subscribed = GameManager::OnGameFinish.size();
  // Destroyed at once and not at the end of a frame, so the count can be read on the next line. A
  // racer that stayed subscribed would be called after its destruction, as the static list
  // outlives it.
  engine.destroyImmediate(racers.enemy2->gameObject());
  EXPECT_EQ(GameManager::OnGameFinish.size(), subscribed - 1);
}

TEST_F(CharacterTest, RacersStandUntilTheRaceStarts) {
  engine::GameObject& holder = engine.createObject("Level flow");
  // Switched off before the GameManager is added, so the component only carries the isGameStart
  // flag, and the test itself sets the static instance that the racers read.
  holder.setActive(false);
  GameManager& flow = holder.addComponent<GameManager>();
  GameManager::instance = flow;
  engine.runFrame();
  EXPECT_TRUE(racers.player->_Animator->getBool("Idle"));
  flow.isGameStart = true;
  engine.runFrame();
  EXPECT_FALSE(racers.player->_Animator->getBool("Idle"));
  EXPECT_FALSE(racers.enemy1->_Animator->getBool("Idle"));
  // The static handle would otherwise outlive this test's engine and be seen by the next test.
  GameManager::instance = nullptr;
}

TEST_F(CharacterTest, TheCoilingSnakeTurnsAboutItsPoleEveryFrame) {
  Player& player = *racers.player;
  player.OnChangeCreatrue("Snake");
  // A kinematic body keeps physics from moving the player, so the pole stays at the same distance
  // unless the coiling itself changes it.
  player.rb->setIsKinematic(true);
  engine::GameObject& pole = engine.createObject("Pole");
  pole.transform().setPosition(player.transform().position() + glm::vec3(0, 1, 0));
  player.snakeAirPath = pole;
  player.isSnakeOnPath = true;
  // Set by hand, so that the coiling does not depend on how far the transformation has come.
  player.currentAnimal = Animals::Snake;
  engine::GameObject& snake = Model(player, Animals::Snake);
  // Stops the slither and the growth started by the change, since their turning and scaling would
  // mix with the rotation measured here.
  engine::tween::cancelAll(snake);
  const float before = glm::distance(snake.transform().position(), pole.transform().position());
  const glm::quat start = snake.transform().rotation();
  engine.runFrames(9);
  // An unchanged distance shows that the snake circles the pole as a whole and does not drift
  // towards it or away.
  EXPECT_NEAR(glm::distance(snake.transform().position(), pole.transform().position()), before,
              1e-3f);
  // Multiplying by the inverse of the starting rotation leaves only the turn made during the nine
  // frames, expressed in world axes.
  const glm::quat turned = snake.transform().rotation() * glm::inverse(start);
  const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, -1));
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1. Nine frames of 10 degrees must give the 90 degrees expected.
  EXPECT_NEAR(std::abs(glm::dot(turned, expected)), 1, 1e-4f) << "nine frames of 10 degrees";
}

}  // namespace
