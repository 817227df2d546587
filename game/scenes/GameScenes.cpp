/*
 * Registers the three scenes with the engine and builds two of them from code, the boot scene and
 * the game scene. The boot scene creates the ad and analytics objects, and its last object then
 * loads the game scene. The game scene is built bottom up: managers first, then camera, level
 * content and racers, then the canvas, and last the links that need both racers and canvas. The
 * builders share no globals; they pass references along and store them in public fields of
 * GameManager, UIManager and the other components. registerGameScenes has to run before the first
 * scene load, because it also adds the sound clips that the game scene looks up by name.
 */
#include "game/scenes/GameScenes.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/CameraShaker.h"
#include "engine/ui/EventSystem.h"
#include "game/analytics/AdEventPaid.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/KaldorAnalytics.h"
#include "game/analytics/LaunchComponents.h"
#include "game/analytics/VornSuiteAnalytics.h"
#include "game/core/Extensions.h"
#include "game/core/SingletonScriptable.h"
#include "game/core/StoredKeys.h"
#include "game/core/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelAssembly.h"
#include "game/flow/UIManager.h"
#include "game/progression/SkinManager.h"
#include "game/progression/UpgradeManager.h"
#include "game/race/MainCamera.h"
#include "game/scenes/AdServices.h"
#include "game/scenes/DevPanels.h"
#include "game/scenes/FeedingScreen.h"
#include "game/scenes/FlowComponents.h"
#include "game/scenes/GameCanvas.h"
#include "game/scenes/ItemUnlockScene.h"
#include "game/scenes/LevelContent.h"
#include "game/scenes/RacerFactory.h"
#include "game/scenes/SkinTables.h"
#include "game/settings/AudioManager.h"
#include "game/settings/sound/SoundBank.h"

namespace scenes {
namespace {

using engine::GameObject;

// The z comes from RacerFactory, so the camera rig moves along if the start line is shifted; the x
// is fixed here.
const glm::vec3 kPlayerStart{-2.5f, 0, RacerFactory::kStartZ};
// Added to the start position this puts the rig at x -2.5, 9 up and 13 behind the start line.
const glm::vec3 kCameraOffset{0, 9, -13};
// Degrees about x. From the rig the start lies 9 down over 13 ahead, about 35 degrees, so a tilt
// of 24 leaves the racer below the middle of the view and shows more of the track ahead.
constexpr float kCameraTilt = 24;
// The chase camera follows the player's sideways moves only in part, keeping the opponents' lanes
// in view.
constexpr float kCameraSideHold = 0.4f;
const glm::vec4 kBonusSky{0.98f, 0.78f, 0.56f, 1};

// Moves on to the game scene once the boot scene's objects have all been created.
class BootLoader : public engine::Component {
 public:
  // Loading from start() rather than from the builder lets buildBootScene finish before the scene
  // is replaced.
  void start() override { engine().loadScene(kGameScene); }
};

// T must have a _dontDestroyOnLoad field. It is set only after addComponent has returned, so code
// of T that runs inside that call still sees the default value.
template <class T>
void KeepAcrossLoads(engine::Engine& engine, const char* name) {
  engine.createObject(name).addComponent<T>()._dontDestroyOnLoad = true;
}

// What outlives every level: the ad services and the analytics services.
void buildBootScene(engine::Engine& engine) {
  BuildAdServices(engine);
  KeepAcrossLoads<AnalyticsManager>(engine, "AnalyticsManager");
  KeepAcrossLoads<KALDOR::KaldorAnalytics>(engine, "KaldorAnalytics");
  // Here the object itself is marked, before the component is added, so AdEventPaid needs no flag
  // of its own.
  GameObject& revenue = engine.createObject("AdEventPaid");
  revenue.dontDestroyOnLoad();
  revenue.addComponent<AdEventPaid>();
  KeepAcrossLoads<VornSuiteAnalytics>(engine, "VornSuiteAnalytics");
  // The launch objects get no mark here to outlive the scene change, unlike the services above.
  engine.createObject("DesignEvents").addComponent<DesignEventsLaunch>();
  engine.createObject("Attribution launch").addComponent<AttributionLaunch>();
  engine.createObject("CrashReporting").addComponent<CrashReportingLaunch>();
  panels::StartupNotes(engine);
  // Keep this last: starting it leaves the boot scene, so everything else has to exist by then.
  engine.createObject("Boot").addComponent<BootLoader>();
}

void CameraAndLight(engine::Engine& engine, GameManager& game) {
  // The rig sits behind and above the player racer's start; the camera is its first child.
  GameObject& rig = engine.createObject("CameraRig");
  rig.transform().setPosition(kPlayerStart + kCameraOffset);
  rig.transform().setLocalEulerAngles({kCameraTilt, 0, 0});
  auto& chase = rig.addComponent<MainCamera>();
  // The same offset placed the rig above. Change both together, or the chase starts from a
  // different place than the one it aims for.
  chase.offset = kCameraOffset;
  chase.smoothSpeed = kCameraSideHold;
  chase.levelSkybox = {kBonusSky};
  // Chase and shaker sit on separate objects, the rig and its child, so each has a transform of
  // its own to move.
  GameObject& camera = engine.createObject("Main Camera", &rig.transform());
  camera.setTag("MainCamera");
  camera.addComponent<engine::CameraShaker>();
  auto& view = camera.addComponent<engine::Camera>();
  view.setFieldOfView(60);
  view.setClipPlanes(0.3f, 400);
  game._Camera = view;

  GameObject& sun = engine.createObject("Directional Light");
  sun.transform().setLocalEulerAngles({50, -30, 0});
  sun.addComponent<engine::Light>();
}

// The sound table: every effect and voice of the sound bank, and "Theme", which plays one of the
// three music themes.
void Sounds(engine::Engine& engine, AudioManager& audio) {
  // The lookups rely on registerGameScenes having filled this library from the same sound bank.
  auto& library = engine.system<engine::AudioSystem>().clips();
  for (const std::string& theme : sound::SoundBank::themeNames())
    audio.themes.push_back(library.clip(theme));
  audio.sounds.push_back({"Theme", library.clip("Theme1"), 0.5f, 1, true, {}});
  for (const std::string& name : sound::SoundBank::soundNames())
    audio.sounds.push_back({name, library.clip(name), 1, 1, false, {}});
}

// Each call makes a new material. Parts given the same pointer share it, so recolouring it changes
// them all, as with the three puffs of the cloud.
std::shared_ptr<engine::Material> Paint(const std::string& name, glm::vec4 color) {
  auto material = std::make_shared<engine::Material>();
  material->setName(name);
  material->setColor(color);
  return material;
}

// Position and scale are relative to the parent, so moving or turning the parent carries its parts
// along. The cloud at (-9, 9, 14) with a puff at (1.7, -0.3, 0.4) puts that puff at (-7.3, 8.7,
// 14.4).
void Shape(engine::Engine& engine, GameObject& parent, const char* name, engine::PrimitiveType type,
           glm::vec3 position, glm::vec3 scale, const std::shared_ptr<engine::Material>& material) {
  GameObject& part = engine.createObject(name, &parent.transform());
  part.transform().setLocalPosition(position);
  part.transform().setLocalScale(scale);
  auto& renderer = part.addComponent<engine::MeshRenderer>();
  renderer.setMesh(engine::Mesh::primitive(type));
  renderer.setSharedMaterial(material);
}

// The start screen's sky decoration: a cloud or a balloon turning slowly beside the start line.
void Decoration(engine::Engine& engine, GameManager& game) {
  const auto white = Paint("Cloud", {1, 1, 1, 1});
  GameObject& cloud = engine.createObject("Cloud");
  cloud.transform().setPosition({-9, 9, 14});
  Shape(engine, cloud, "Puff", engine::PrimitiveType::sphere, {0, 0, 0}, glm::vec3(2.6f), white);
  Shape(engine, cloud, "Puff", engine::PrimitiveType::sphere, {1.7f, -0.3f, 0.4f}, glm::vec3(2),
        white);
  Shape(engine, cloud, "Puff", engine::PrimitiveType::sphere, {-1.6f, -0.4f, -0.3f},
        glm::vec3(1.8f), white);
  // Hidden from the start; GameManager receives the reference through which it can be shown.
  cloud.setActive(false);
  game.cloud = cloud;

  GameObject& balloon = engine.createObject("Balloon");
  balloon.transform().setPosition({-8, 8, 16});
  Shape(engine, balloon, "Envelope", engine::PrimitiveType::sphere, {0, 1.4f, 0},
        {2.4f, 2.8f, 2.4f}, Paint("Balloon", {0.95f, 0.35f, 0.3f, 1}));
  Shape(engine, balloon, "Basket", engine::PrimitiveType::box, {0, -0.6f, 0}, glm::vec3(0.7f),
        Paint("Basket", {0.55f, 0.36f, 0.18f, 1}));
  balloon.setActive(false);
  game.balloon = balloon;
}

// The hand and the text the player racer points with when a creature needs a hint.
void HintFor(Player& player, engine::GameObject& canvas) {
  // Found by path, so renaming these canvas objects breaks the link without an error: the player's
  // field is simply left as it was.
  if (engine::Transform* hand = canvas.transform().find("InGame/HintHand"))
    player.handImage = hand->gameObject().getComponent<engine::ui::Image>();
  if (engine::Transform* text = canvas.transform().find("InGame/HintText"))
    player.huntingText = text->gameObject().getComponent<engine::ui::Text>();
}

// One record per level index: its label and the creatures its segments are built for.
void AnimalButtonTable(UIManager& ui) {
  // The stored sequence number is read once per build of the game scene, with "1" when none is
  // stored. A null result still gives every level its label, but no creatures.
  const KALDOR::SequenceManager* sequence =
      assembly::LoadSequence(engine::Prefs::getString(StoredKeys::SequenceNumber, "1"));
  ui._AnimalButtonManager.resize(KALDOR::SequenceManager::kLevelCount);
  for (int i = 0; i < KALDOR::SequenceManager::kLevelCount; ++i) {
    AnimalButtonManager& record = ui._AnimalButtonManager[i];
    record.levelNumber = "Level " + std::to_string(i + 1);
    // A sequence may be shorter than kLevelCount. With 3 levels, indices 0 to 2 get creatures and
    // the later records keep only their label.
    if (!sequence || i >= static_cast<int>(sequence->_Levels.size())) continue;
    // A creature is added only when findIndex reports it absent, so each appears once, in order of
    // first use: segments for A, B, A give A, B.
    for (const KALDOR::Tracks& segment : sequence->_Levels[i]._Tracks)
      if (Extensions::findIndex(record._Animals, segment._Animals) < 0)
        record._Animals.push_back(segment._Animals);
  }
}

// Every animal starts with its default look; all three extra skins can be won.
std::vector<SkinData> FirstRunSkins() {
  // Entries follow the numeric order of Animals, so index i belongs to the animal with value i.
  // The list is made afresh each time the game scene is built.
  std::vector<SkinData> skins;
  for (int i = 0; i < kAnimalCount; ++i)
    skins.push_back({std::string(AnimalName(static_cast<Animals>(i))), 0, {}, 0});
  return skins;
}

void buildGameScene(engine::Engine& engine) {
  engine.createObject("Wallet").addComponent<Wallet>();
  auto& game = engine.createObject("GameManager").addComponent<GameManager>();
  auto& ui = engine.createObject("UIManager").addComponent<UIManager>();
  auto& audio = engine.createObject("AudioManager").addComponent<AudioManager>();
  Sounds(engine, audio);
  SkinManager& skins = engine.createObject("SkinManager").addComponent<SkinManager>();
  skins._SkinData = FirstRunSkins();
  engine.createObject("EventSystem").addComponent<engine::ui::EventSystem>();

  CameraAndLight(engine, game);
  BuildLevelContent(engine).ApplyTo(game);
  // Skin tables, upgrade managers and hints all use these racers, so they have to be built before
  // those steps.
  const Racers racers = RacerFactory::Build(engine);
  for (const engine::Ref<Enemy>& enemy : {racers.enemy1, racers.enemy2}) {
    // Each opponent gets its own UpgradeManager, and both the enemy and GameManager refer to that
    // one component. Comparing with enemy1 picks the GameManager field, so the second pass fills
    // the Enemy2 one.
    auto& upgrades = enemy->gameObject().addComponent<UpgradeManager>();
    enemy->_UpgradeManager = upgrades;
    (enemy == racers.enemy1 ? game._Enemy1UpgradeManager : game._Enemy2UpgradeManager) = upgrades;
  }
  Decoration(engine, game);
  FillSkinTables(skins, racers);
  engine::GameObject& canvas = BuildGameCanvas(engine, game, ui, audio);
  // Runs after the canvas is built and after GameManager has received both opponents' upgrade
  // managers; keep it behind those steps.
  WireUpgradeButtons(ui, game);
  BuildFeeding(engine, canvas);
  // Needs the finished canvas for its lookups, and a valid player, which is dereferenced without a
  // check.
  HintFor(*racers.player, canvas);

  AnimalButtonTable(ui);
}

}  // namespace

// Only stores the builder functions; no scene is built here. Each builder runs when its scene is
// loaded, so the game scene's managers are created anew on every load.
void registerGameScenes(engine::Engine& engine) {
  KALDOR::SingletonScriptable<>::Attach(engine);
  RegisterFlowComponents();
  sound::SoundBank::addTo(engine.system<engine::AudioSystem>().clips());
  engine.registerScene(kBootScene, buildBootScene);
  engine.registerScene(kGameScene, buildGameScene);
  engine.registerScene(kItemUnlockScene, buildItemUnlockScene);
}

}  // namespace scenes
