/*
 * Loads the skin records, checks them, and turns them into textures, colours and gear on the
 * animal models. The records in _SkinData are the shared state: loading fills them on awake, start
 * dresses every model from them, and a grant changes them. A grant runs in a fixed order: record
 * the skin, dress the model, raise the speeds, draw the next offer, refresh the upgrade panel,
 * then save. Drawing an offer by itself changes the record in memory and the HUD, but does not
 * save.
 */
#include "game/progression/SkinManager.h"

#include <algorithm>
#include <random>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoredKeys.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/race/Player.h"

namespace {

constexpr int kMonkey = static_cast<int>(Animals::Monkey);
constexpr int kGorilla = static_cast<int>(Animals::Gorilla);
constexpr int kDuck = static_cast<int>(Animals::Duck);
constexpr int kPanelAnimals = 8;  // Leopard to Bull: the panel stays while one of them is offered
const glm::vec4 kGorillaBand{0.7521325f, 0, 0, 1};
const glm::vec4 kGorillaBelt{0.8f, 0.626794f, 0, 1};

bool IsSkin(int skin) {
  return skin >= 0 && skin < SkinManager::kSkinCount;
}

std::shared_ptr<const engine::Texture> Entry(const TextureList& textures, size_t index) {
  return index < textures.size() ? textures[index] : nullptr;
}

// A missing renderer, texture or material slot leaves the model as it was, so callers can pass
// whatever the lookups gave them without checking first.
void Texture(engine::Renderer* renderer, size_t slot, std::shared_ptr<const engine::Texture> tex) {
  if (!renderer || !tex || slot >= renderer->sharedMaterials().size()) return;
  if (const auto& material = renderer->sharedMaterials()[slot]) material->setMainTexture(tex);
}

void Colour(engine::Renderer* renderer, size_t slot, const glm::vec4& colour) {
  if (!renderer || slot >= renderer->sharedMaterials().size()) return;
  if (const auto& material = renderer->sharedMaterials()[slot]) material->setColor(colour);
}

}  // namespace

// Reading here, ahead of start, means the models are dressed from the stored skins and not from
// the scene's first-run values.
void SkinManager::OnAwake() {
  Load();
}

void SkinManager::start() {
  for (int i = 0; i < static_cast<int>(_PlayerSkinManager.size()); ++i) Dress(i);
}

void SkinManager::Load() {
  const std::string stored = engine::Prefs::getString(StoredKeys::SkinData);
  if (stored.empty()) return;
  // With exceptions turned off, malformed text gives a discarded value, which is not an object, so
  // it ends in the error branch below and _SkinData keeps the scene's values.
  const auto parsed = nlohmann::ordered_json::parse(stored, nullptr, false);
  const auto items = parsed.is_object() ? parsed.find("Items") : parsed.end();
  if (parsed.is_discarded() || !parsed.is_object() || items == parsed.end() || !items->is_array()) {
    engine::Log::error("Stored \"SkinData\" cannot be read: the first-run skins are used");
    return;
  }
  // Starting from the first-run records gives every animal a fallback: with 12 stored entries for
  // 15 animals, the last three keep their scene values. Entries beyond the scene's count are
  // reported and otherwise ignored.
  std::vector<SkinData> loaded = _SkinData;
  std::string why;
  for (size_t i = 0; i < loaded.size(); ++i) {
    if (i >= items->size()) {
      why = "it holds " + std::to_string(items->size()) + " animals of " +
            std::to_string(loaded.size());
      break;
    }
    try {
      // The record is assigned only after the whole conversion succeeds, so an entry that throws
      // leaves this animal's first-run record intact and the loop goes on.
      loaded[i] = (*items)[i].get<SkinData>();
    } catch (const std::exception& error) {
      why = "the entry of " + loaded[i].name + " is damaged (" + error.what() + ")";
    }
  }
  if (items->size() > loaded.size())
    why = "it holds " + std::to_string(items->size()) + " animals of " +
          std::to_string(loaded.size());
  Repair(std::move(loaded), why);
}

// Forces every skin number into 0 to 3, so later code can use it as an index. Owned skins {1, 7}
// become {1}, and a worn skin of 7 becomes 0. Only the last problem found reaches the log, and the
// repaired records are written back at the next grant.
void SkinManager::Repair(std::vector<SkinData> stored, const std::string& why) {
  std::string problem = why;
  for (size_t i = 0; i < stored.size(); ++i) {
    SkinData& skins = stored[i];
    const auto before = skins.unlockSkin.size();
    std::erase_if(skins.unlockSkin, [](int skin) { return !IsSkin(skin); });
    const bool dropped = skins.unlockSkin.size() != before;
    if (dropped || !IsSkin(skins.currentSkin) || !IsSkin(skins.upgradeSkinIndex)) {
      if (!IsSkin(skins.currentSkin)) skins.currentSkin = 0;
      if (!IsSkin(skins.upgradeSkinIndex)) skins.upgradeSkinIndex = 0;
      problem = "the skins of " + skins.name + " name a skin other than 0 to 3";
    }
  }
  if (!problem.empty())
    engine::Log::error("Stored \"SkinData\" repaired: " + problem +
                       "; the first-run skins stand in for what was lost");
  _SkinData = std::move(stored);
}

void SkinManager::Save() const {
  engine::Prefs::setString(StoredKeys::SkinData, JsonHelper::ToJson(_SkinData, true));
}

// Monkey, Gorilla and Duck are special: the monkey picks one of four texture lists by skin, the
// gorilla's coat sits in material slot 2 beside two fixed colours, and the duck has several
// renderers. Other animals use slot 0 of one renderer. A skin without a texture changes nothing.
void SkinManager::Dress(int i) {
  if (i < 0 || i >= static_cast<int>(_PlayerSkinManager.size()) ||
      i >= static_cast<int>(_SkinData.size()))
    return;
  const int skin = _SkinData[i].currentSkin;
  const PlayerSkinManager& dressing = _PlayerSkinManager[i];
  if (i == kMonkey) {
    const TextureList* levels[] = {&textureLevel0, &textureLevel1, &textureLevel2, &textureLevel3};
    engine::SkinnedMeshRenderer* mesh =
        Monkey ? Monkey->getComponentInChildren<engine::SkinnedMeshRenderer>(true) : nullptr;
    if (IsSkin(skin)) Texture(mesh, 0, Entry(*levels[skin], 0));
  } else if (i == kGorilla) {
    engine::SkinnedMeshRenderer* mesh = dressing.skinnedMeshRenderer.get();
    Texture(mesh, 2, Entry(dressing.textures, static_cast<size_t>(skin)));
    Colour(mesh, 0, kGorillaBand);
    Colour(mesh, 1, kGorillaBelt);
  } else if (i == kDuck) {
    for (const auto& duck : duckMeshRenderer)
      Texture(duck.get(), 0, Entry(dressing.textures, static_cast<size_t>(skin)));
  } else {
    Texture(dressing.skinnedMeshRenderer.get(), 0,
            Entry(dressing.textures, static_cast<size_t>(skin)));
  }
  if (dressing.props && skin > 0) dressing.props->setActive(true);
}

void SkinManager::UpgradeSkin(int i, int skinIndex) {
  if (i < 0 || i >= static_cast<int>(_SkinData.size()) || !IsSkin(skinIndex)) {
    engine::Log::warning("SkinManager: no skin " + std::to_string(skinIndex) + " for animal " +
                         std::to_string(i));
    return;
  }
  SkinData& skins = _SkinData[i];
  // The skin must be in the owned list before CheckSkin runs below, or the draw could offer the
  // skin that has just been granted.
  skins.unlockSkin.push_back(skinIndex);
  skins.currentSkin = skinIndex;
  Dress(i);

  if (const engine::Ref<Player> player = Player::Instance();
      player && i < static_cast<int>(player->_Creatures.size())) {
    player->_Creatures[i].defaultSpeed += 1;
    player->_Creatures[i].decreaseSpeed += 1;
  }

  const engine::Ref<UIManager> ui = UIManager::Instance();
  // The third owned entry makes 3 > 2 and retires the button; with one or two entries another skin
  // is drawn instead.
  if (static_cast<int>(skins.unlockSkin.size()) > kMostOwned) {
    if (ui && i < static_cast<int>(ui->animalUpgradeButtons.size()))
      if (const auto& button = ui->animalUpgradeButtons[i]) button->setActive(false);
  } else {
    CheckSkin(i);
  }
  // This comes after the button was hidden or shown again above, so the count is current. Only the
  // first eight buttons are looked at: a Penguin or Duck button still showing does not keep the
  // panel open.
  if (ui && ui->upgradePanel) {
    bool anyShown = false;
    for (int b = 0; b < kPanelAnimals && b < static_cast<int>(ui->animalUpgradeButtons.size()); ++b)
      if (const auto& button = ui->animalUpgradeButtons[b])
        anyShown = anyShown || button->activeInHierarchy();
    if (!anyShown) ui->upgradePanel->setActive(false);
  }
  // Saving last stores the grant together with the next offer that CheckSkin has just drawn.
  Save();
}

void SkinManager::CheckSkin(int index) {
  if (index < 0 || index >= static_cast<int>(_SkinData.size())) return;
  // A fresh generator for each draw, seeded from the game's one random source: runs stay
  // reproducible from their seed.
  std::mt19937 shuffle(engine().random().nextU32());
  int order[] = {1, 2, 3};
  // Swaps each place from the last down with a random place at or below it: the first pass picks
  // among three, the second among two.
  for (int last = 2; last > 0; --last) {
    const int other = static_cast<int>(shuffle() % static_cast<unsigned>(last + 1));
    std::swap(order[last], order[other]);
  }
  const std::vector<int>& owned = _SkinData[index].unlockSkin;
  int offer = 0;
  // There is no early exit, so the last unowned skin in the shuffled order wins: order 3, 1, 2
  // with skin 2 owned offers 1. Skin 0 is not in the order, which lets 0 mean that nothing is
  // left.
  for (int skin : order)
    if (std::find(owned.begin(), owned.end(), skin) == owned.end()) offer = skin;
  if (offer == 0) {
    engine::Log::warning("SkinManager: " + _SkinData[index].name + " owns every skin");
    return;
  }
  _SkinData[index].upgradeSkinIndex = offer;

  const engine::Ref<UIManager> ui = UIManager::Instance();
  if (!ui) return;
  const engine::ui::Sprite* preview = nullptr;
  if (index < static_cast<int>(ui->_UnlockManager.size())) {
    UnlockManager& unlock = ui->_UnlockManager[index];
    // Previews start at skin 1, so skin 3 uses sprite 2. Without a sprite the button keeps its old
    // picture but is still shown.
    if (offer - 1 < static_cast<int>(unlock._Sprite.size())) preview = unlock._Sprite[offer - 1];
    if (unlock._Image && preview) unlock._Image->setSprite(preview);
  }
  if (index < static_cast<int>(ui->animalUpgradeButtons.size()))
    if (const auto& button = ui->animalUpgradeButtons[index]) button->setActive(true);

  const engine::Ref<GameManager> flow = GameManager::Instance();
  // The offer joins the bonus reward only for the animal stored under the bonus key; with nothing
  // stored that is animal 0, Leopard.
  if (flow && flow->isBonusLevel && index == engine::Prefs::getInt(StoredKeys::BonusSkinIndex, 0)) {
    flow->isBonusSkinUnlock = true;
    if (ui->animalSkin && preview) ui->animalSkin->setSprite(preview);
    if (ui->skinBundle) ui->skinBundle->setActive(true);
  }
}

void SkinManager::ShowPopup(const std::string& title, const std::string& content) {
  if (popupTitle) popupTitle->setText(title);
  if (popupContent) popupContent->setText(content);
  if (popup) popup->setActive(true);
}
