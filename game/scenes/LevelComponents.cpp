#include "game/scenes/LevelComponents.h"

#include <cmath>
#include <mutex>

#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteTexture.h"
#include "game/flow/UIManager.h"
#include "game/race/hazards/ActiveRD.h"
#include "game/race/hazards/ElephantObstacles.h"
#include "game/race/hazards/Gold.h"
#include "game/race/hazards/Hunter.h"
#include "game/race/hazards/LevelFinishManager.h"
#include "game/race/hazards/SwordHunter.h"
#include "game/race/models/HunterModel.h"
#include "game/scenes/ComponentRegistry.h"
#include "game/scenes/LevelLayouts.h"

namespace {

constexpr const char* kCoinFace = "CoinFace";
constexpr const char* kCoinSprite = "coin";
constexpr int kCoinFaceSize = 128;
const glm::vec4 kCoinRim{0.72f, 0.45f, 0.04f, 1};  // the HUD coin's rim
// The vertical in the face's own space (the coin stands upright, its disc facing the racers).
const glm::vec3 kCoinAxis{0, 0, 1};
constexpr float kCoinTurnTime = 1.4f;
constexpr float kCoinPhasePerUnit = 37;  // degrees of turn between coins a unit apart

template <typename Hunting>
Hunting ReadHunting(const Json& data, const engine::GameObject& object) {
  const std::string name = content::GetOr<std::string>(data, "_Hunting", "Player");
  if (name == "Player") return Hunting::Player;
  if (name == "Enemy1") return Hunting::Enemy1;
  if (name == "Enemy2") return Hunting::Enemy2;
  engine::Log::error("Layout: " + object.name() + " hunts \"" + name +
                     "\", which is no racer; it hunts the player");
  return Hunting::Player;
}

engine::SkinnedMeshRenderer* BodyMesh(engine::GameObject& object) {
  if (object.transform().childCount() == 0) return nullptr;
  return object.transform().child(0).gameObject().getComponent<engine::SkinnedMeshRenderer>();
}

// The ragdoll sits on the rig root, the hunter's second child.
ActiveRD* AddRagdoll(engine::GameObject& object) {
  if (object.transform().childCount() < 2) return nullptr;
  engine::GameObject& rig = object.transform().child(1).gameObject();
  auto& ragdoll = rig.addComponent<ActiveRD>();
  ragdoll.m_Animator = rig.getComponent<engine::Animator>();
  ragdoll.HipsTransfrom = models::HunterHips(object);
  return &ragdoll;
}

// The picture that flies from a collected coin to the HUD's coin counter.
engine::GameObject& FlyingCoin(engine::Engine& engine) {
  engine::GameObject& coin = engine.createObject("Flying coin");
  coin.addComponent<engine::ui::RectTransform>().set(glm::vec2(0.5f), glm::vec2(0.5f),
                                                     glm::vec2(0.5f), {0, 0}, {110, 110});
  auto& picture = coin.addComponent<engine::ui::Image>();
  picture.setSprite(kCoinSprite);
  picture.setPreserveAspect(true);
  picture.setRaycastTarget(false);
  return coin;
}

// The coin's face: the HUD's star coin, white-lit so the picture keeps its colours.
std::shared_ptr<engine::Material> CoinFace(engine::Engine& engine) {
  auto& library = engine.system<engine::MaterialLibrary>();
  if (auto found = library.find(kCoinFace)) return found;
  auto face = std::make_shared<engine::Material>(kCoinFace, engine::Material::Shader::lit);
  face->setMainTexture(engine::ui::SpriteTexture(kCoinSprite, kCoinFaceSize, kCoinRim));
  library.add(face);
  return face;
}

// The track coin looks like the HUD's coin and spins about the vertical. Only a copy of its disc
// spins: the trigger holds still, so where a racer picks the coin up stays as it was. The copy
// is the coin's mesh (`ms`) that the pickup hides. With no frames drawn the face holds still:
// only ever seen, its turn is the largest share of a headless race's tweening.
engine::MeshRenderer* SpinningFace(engine::GameObject& coin) {
  auto* disc = coin.getComponent<engine::MeshRenderer>();
  if (!disc) return nullptr;
  engine::GameObject& face = coin.engine().createObject("Face", &coin.transform());
  // Half a turn about the disc's axis puts the picture upright on the side facing the racers; a
  // row of coins turns out of step, by where each lies.
  const float phase = std::fmod(coin.transform().localPosition().z * kCoinPhasePerUnit, 360.0f);
  face.transform().setLocalEulerAngles({0, 180, phase});
  auto& renderer = face.addComponent<engine::MeshRenderer>();
  renderer.setMesh(disc->mesh());
  renderer.setSharedMaterial(CoinFace(coin.engine()));
  disc->setEnabled(false);
  if (coin.engine().draws())
    engine::tween::rotateAround(face, kCoinAxis, 360, kCoinTurnTime).setLoopRestart();
  return &renderer;
}

void AddGold(engine::GameObject& object, const Json& data) {
  auto& gold = object.addComponent<Gold>();
  gold.goldTemplate = engine::Template("Flying coin", FlyingCoin);
  if (const engine::Ref<UIManager> ui = UIManager::Instance(); ui && ui->goldGO) {
    engine::Transform* icon = ui->goldGO->transform().find("Coin");
    gold.uiGold = icon ? &icon->gameObject() : ui->goldGO.get();
  }
  if (content::Has(data, "pos")) {
    const Json& pos = data.at("pos");
    gold.pos = {pos.at(0).get<float>(), pos.at(1).get<float>()};
  }
  gold.audioName = content::GetOr<std::vector<std::string>>(data, "audioName", {});
  gold.ms = SpinningFace(object);
}

void AddElephantObstacles(engine::GameObject& object, const Json& data) {
  auto& obstacles = object.addComponent<ElephantObstacles>();
  for (const auto& path : content::GetOr<std::vector<std::string>>(data, "obstacles", {})) {
    engine::Transform* variant = object.transform().find(path);
    if (!variant) engine::Log::error("Layout: " + object.name() + " has no obstacle " + path);
    obstacles.obstacles.emplace_back(variant ? &variant->gameObject() : nullptr);
  }
}

void AddHunter(engine::GameObject& object, const Json& data) {
  auto& hunter = object.addComponent<Hunter>();
  hunter._Hunting = ReadHunting<Hunter::Hunting>(data, object);
  hunter._Animator = object.getComponent<engine::Animator>();
  hunter.javelinTemplate =
      LevelLayouts::Prop(content::GetOr<std::string>(data, "javelinTemplate", "Javelin"));
  hunter.initPos = models::HunterWeapon(object);
  hunter.sm = BodyMesh(object);
  hunter.deadMaterial = LevelLayouts::Material(
      object.engine(), content::GetOr<std::string>(data, "deadMaterial", "HunterDead"));
  hunter._ActiveRD = AddRagdoll(object);
}

void AddSwordHunter(engine::GameObject& object, const Json& data) {
  auto& hunter = object.addComponent<SwordHunter>();
  hunter._Hunting = ReadHunting<SwordHunter::Hunting>(data, object);
  hunter._Animator = object.getComponent<engine::Animator>();
  hunter.sm = BodyMesh(object);
  hunter.deadMaterial = LevelLayouts::Material(
      object.engine(), content::GetOr<std::string>(data, "deadMaterial", "HunterDead"));
  hunter._ActiveRD = AddRagdoll(object);
}

}  // namespace

void RegisterLevelComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    ComponentRegistry::add("Gold", AddGold);
    ComponentRegistry::add("ElephantObstacles", AddElephantObstacles);
    ComponentRegistry::add("Hunter", AddHunter);
    ComponentRegistry::add("SwordHunter", AddSwordHunter);
    ComponentRegistry::add("LevelFinishManager", [](engine::GameObject& object, const Json&) {
      object.addComponent<LevelFinishManager>();
    });
  });
}
