/*
 * Assembles each racer in two passes. Build creates the object, adds its Player or Enemy component
 * and hands it to Equip, which adds the body, capsule, animator, creature models and effects that
 * both kinds share. Build then adds what belongs to one kind, and some of that rests on Equip
 * having run: the puff goes under the "Effects" child made there. The tuning pointer may be null
 * all the way through, and each reader of it has a fallback.
 */
#include "game/scenes/RacerFactory.h"

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/race/models/CreatureModels.h"
#include "game/race/models/ModelControllers.h"
#include "game/race/models/ModelKit.h"
#include "game/scenes/LevelLayouts.h"

namespace {

using Type = engine::PrimitiveType;

// The racer's capsule: its origin at the feet, about as tall as the track's triggers expect.
constexpr float kRacerHeight = 1.4f;
constexpr float kRacerRadius = 0.4f;

const glm::vec4 kPlayerCollar{0.2f, 0.85f, 0.3f, 1};
const glm::vec4 kEnemy1Collar{0.92f, 0.2f, 0.18f, 1};
const glm::vec4 kEnemy2Collar{0.2f, 0.45f, 0.95f, 1};

// The speeds used when the tuning file could not be read.
constexpr float kFallbackSpeed = 10;
constexpr float kFallbackSlowSpeed = 5;

// What Effect needs to make one particle system. The meaning of count depends on loop: for a
// looping effect it is the emission rate, for a single one the number of particles released at
// once.
struct Burst {
  const char* name;
  glm::vec4 color;
  float speed;
  float size;
  int count;
  bool loop;
};

// The dust at the player racer's feet when its creature is the wrong one for the stretch: grey
// brown, slow and low, so it reads as a stumble rather than a transformation.
const Burst kWrongCreaturePuff{
    "Wrong creature puff", {0.55f, 0.5f, 0.43f, 0.9f}, 1.6f, 0.6f, 28, false};
constexpr uint64_t kWrongCreaturePuffSeed = 22;

// Makes a child object holding one particle system, half a unit above the parent's origin, and
// returns the system so the caller can keep it or move it. It stays silent until something plays
// it, because playOnAwake is off.
engine::ParticleSystem& Effect(engine::GameObject& parent, const Burst& burst) {
  engine::GameObject& object = parent.engine().createObject(burst.name, &parent.transform());
  object.transform().setLocalPosition({0, 0.5f, 0});
  auto& effect = object.addComponent<engine::ParticleSystem>();
  effect.playOnAwake = false;
  effect.loop = burst.loop;
  effect.duration = burst.loop ? 1.0f : 0.5f;
  effect.startLifetime = 0.6f;
  effect.startSpeed = burst.speed;
  effect.startSize = burst.size;
  effect.startColor = burst.color;
  effect.shapeRadius = 0.4f;
  effect.gravityModifier = burst.loop ? 0.5f : 0.2f;
  if (burst.loop) {
    // The ice spray loops with a count of 30, so it emits at a rate of 30. The transform puff does
    // not loop, so its 28 particles all leave at time 0 and the rate below is zero.
    effect.rateOverTime = static_cast<float>(burst.count);
  } else {
    effect.rateOverTime = 0;
    effect.bursts = {{0, burst.count}};
  }
  return effect;
}

// The marker above the player racer: an arrow pointing down at it, its first child turning.
engine::GameObject& Marker(engine::GameObject& racer, float height) {
  // The marker is a child of the racer, so it follows along without any code of its own. The
  // height is local to the racer's origin at the feet.
  engine::GameObject& marker = racer.engine().createObject("Marker", &racer.transform());
  marker.transform().setLocalPosition({0, height, 0});
  engine::GameObject& arrow = models::Joint(marker, "Arrow", {0, 0, 0});
  const auto paint = models::Paint("Player marker", kPlayerCollar);
  // Half a turn about x puts the cone's tip at the bottom, pointing at the racer. The flat
  // cylinder sits 0.3 higher as its cap.
  models::Part(arrow, "Point", Type::cone, {0.4f, 0.45f, 0}, {0, 0, 0}, paint, {180, 0, 0});
  models::Part(arrow, "Ring", Type::cylinder, {0.5f, 0.06f, 0.5f}, {0, 0.3f, 0}, paint);
  return marker;
}

}  // namespace

// Adds the parts shared by player and opponents and stores references to them in the Character.
// With a null tuning every creature runs on the fallback speeds and keeps its default scale.
void RacerFactory::Equip(Character& racer, const RacerTuning::Racer* tuning,
                         const glm::vec4& collar) {
  engine::GameObject& object = racer.gameObject();
  auto& body = object.addComponent<engine::Rigidbody>();
  // At racing speed a body can cover more than the thickness of a thin collider in one physics
  // step. Continuous detection catches the hits in between.
  body.setContinuousDetection(true);
  // Pushed into a wall (the far side of a gap it dropped into), a racer slides along it.
  body.setSlidesAlongWalls(true);
  // Each racer keeps to its lane: a bonus course frees the player's sideways axis for steering.
  body.setConstraints(engine::RigidbodyConstraints::FreezeRotation |
                      engine::RigidbodyConstraints::FreezePositionX);
  auto& capsule = object.addComponent<engine::CapsuleCollider>();
  capsule.setRadius(kRacerRadius);
  capsule.setHeight(kRacerHeight);
  // The centre is half the height up, at 0.7, so the capsule spans 0 to 1.4 and its lower end
  // rests on the object's origin. Change the height and the centre follows.
  capsule.setCenter({0, kRacerHeight * 0.5f, 0});
  auto& animator = object.addComponent<engine::Animator>();
  animator.setController(&models::RacerController());
  racer.rb = body;
  racer._Animator = animator;

  engine::GameObject& holder = object.engine().createObject("Creatures", &object.transform());
  // Takes the first child slot even if the object already had children. "Effects" is created later
  // and so comes after it.
  holder.transform().setSiblingIndex(0);
  const models::ModelStyle style{collar};
  // Sized once before the loop, so the reference taken in each round stays valid. The position in
  // the list is the Animals value.
  racer._Creatures.resize(kAnimalCount);
  for (int i = 0; i < kAnimalCount; ++i) {
    const auto animal = static_cast<Animals>(i);
    Creatures& creature = racer._Creatures[i];
    creature.index = i;
    creature.name = std::string(AnimalName(animal));
    creature.defaultSpeed = kFallbackSpeed;
    creature.decreaseSpeed = kFallbackSlowSpeed;
    // A tuning list shorter than the animal count is accepted: with 12 entries, creatures 12 and
    // up keep speeds 10 and 5 and their default scale.
    if (tuning && i < static_cast<int>(tuning->_Creatures.size())) {
      const RacerTuning::Creature& tuned = tuning->_Creatures[i];
      creature.defaultSpeed = tuned.defaultSpeed;
      creature.decreaseSpeed = tuned.decreaseSpeed;
      creature.scale = tuned.scale;
    }
    engine::GameObject& model = models::BuildCreatureModel(animal, holder, style, animator);
    model.transform().setLocalScale(glm::vec3(creature.scale));
    creature.animalObject = model;
  }
  // Index 0 is the starting creature. Its model is shown here and its default speed becomes the
  // racer's below, so the two lines must name the same index.
  racer._Creatures[0].animalObject->setActive(true);
  if (auto* monkey = racer.Model(Animals::Monkey))
    racer.monkeyAnimator = monkey->getComponent<engine::Animator>();
  racer.speed = racer._Creatures[0].defaultSpeed;

  engine::GameObject& effects = object.engine().createObject("Effects", &object.transform());
  // The two transformation effects are single bursts, to be played once per change. The ice, swim
  // and mud effects loop, so they go on until they are stopped.
  racer.transformParticle =
      Effect(effects, {"Transform puff", {1, 1, 0.85f, 0.9f}, 3, 0.35f, 28, false});
  racer.transformInWaterParticles =
      Effect(effects, {"Water splash", {0.6f, 0.85f, 1, 0.8f}, 4, 0.3f, 36, false});
  racer.penguinIceEffect =
      Effect(effects, {"Ice spray", {0.9f, 0.97f, 1, 0.8f}, 2, 0.2f, 30, true});
  racer.penguinWaterEffect =
      Effect(effects, {"Swim spray", {0.7f, 0.9f, 1, 0.7f}, 2, 0.2f, 24, true});
  racer.mudParticles =
      Effect(effects, {"Mud splash", {0.4f, 0.27f, 0.15f, 1}, 2.5f, 0.25f, 20, true});

  racer.trunkMaterial = LevelLayouts::Material(object.engine(), "Trunk");
  racer.trunkTemplate = LevelLayouts::Prop("TrunkBridge");
}

Racers RacerFactory::Build(engine::Engine& engine, engine::Transform* parent, float startZ) {
  const ContentSet& content = LevelLayouts::Content();
  const RacerTuning* tuning = content.tuning ? &*content.tuning : nullptr;
  auto tuned = [&](const char* name) { return tuning ? tuning->Find(name) : nullptr; };
  // Tuning sets only the sideways place. With no tuning and the default startZ the player stands
  // at (-2.5, 0, -6); the opponents' fallbacks are 0 and 2.5.
  auto lane = [&](const RacerTuning::Racer* racer, float fallback) {
    return glm::vec3(racer ? racer->lane : fallback, 0, startZ);
  };
  if (!tuning) engine::Log::error("No racer tuning: the racers run on fallback speeds");

  // Everything up to endBuild() is one build section, so an early return added in between would
  // have to close it first.
  engine.beginBuild();
  Racers racers;

  const RacerTuning::Racer* playerTuning = tuned("player");
  engine::GameObject& playerObject = engine.createObject("Player", parent);
  playerObject.setTag("Player");
  playerObject.transform().setLocalPosition(lane(playerTuning, -2.5f));
  Player& player = playerObject.addComponent<Player>();
  player._CharacterType = CharacterType::player;
  Equip(player, playerTuning, kPlayerCollar);
  if (playerTuning) {
    player.pos = playerTuning->pos;
    player.sensitivity = playerTuning->sensitivity;
  }
  // Has to follow the copy of pos from the tuning, or the marker would hang at the player's
  // default height.
  player.playerTag = Marker(playerObject, player.pos[0]);
  if (engine::Transform* effects = playerObject.transform().find("Effects")) {
    engine::ParticleSystem& puff = Effect(effects->gameObject(), kWrongCreaturePuff);
    // Replaces the 0.5 that Effect set, bringing the dust down to the feet.
    puff.transform().setLocalPosition({0, 0.15f, 0});
    // Only a picture: it must not shift the race's random draws.
    puff.useOwnRandom(kWrongCreaturePuffSeed);
    player.wrongCreaturePuff = puff;
  }
  racers.player = player;

  const struct {
    const char* tuningName;
    const char* objectName;
    int index;
    float lane;
    glm::vec4 collar;
  } opponents[] = {{"enemy1", "Enemy 1", 1, 0, kEnemy1Collar},
                   {"enemy2", "Enemy 2", 2, 2.5f, kEnemy2Collar}};
  for (const auto& o : opponents) {
    const RacerTuning::Racer* enemyTuning = tuned(o.tuningName);
    engine::GameObject& object = engine.createObject(o.objectName, parent);
    object.setTag("Enemy");
    object.transform().setLocalPosition(lane(enemyTuning, o.lane));
    Enemy& enemy = object.addComponent<Enemy>();
    enemy._CharacterType = CharacterType::enemy;
    // A tuned index counts only when it is above zero; otherwise the table's 1 or 2 is used. The
    // slot in Racers goes by the table's index, so an "enemy1" tuned to index 5 is still returned
    // as enemy1.
    enemy.enemyIndex =
        enemyTuning && enemyTuning->enemyIndex > 0 ? enemyTuning->enemyIndex : o.index;
    Equip(enemy, enemyTuning, o.collar);
    (o.index == 1 ? racers.enemy1 : racers.enemy2) = enemy;
  }
  engine.endBuild();
  return racers;
}
