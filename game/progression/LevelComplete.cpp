/*
 * Runs the result screen after a level, from the stars to leaving it. At the start it chooses a
 * possible skin offer and which half of the animal's picture this level fills; Animate then
 * reveals the stars, and the last one sets off the coins, the banking and the progress fill side
 * by side on timers. The end of the fill leads to the animal's claim or to the double-coin button,
 * while continuing leads to the skin offer or out of the screen. Timed steps outlive the moment
 * that began them, so callbacks check that the screen still exists and the routines test flags
 * such as skinPanel_ and skinClaimed_ after waiting.
 */
#include "game/progression/LevelComplete.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "game/ads/AdManager.h"
#include "game/core/LazyInstance.h"
#include "game/core/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/progression/CoinAnimator.h"
#include "game/progression/SkinManager.h"
#include "game/settings/AudioManager.h"

namespace {

constexpr glm::vec3 kPunch{1.3f};
constexpr float kPunchTime = 0.4f;

// Levels up to this number fill the progress bar towards the next animal.
constexpr int kLastProgressLevel = 27;
// Levels up to this number play the progress sound as the reward is banked.
constexpr int kLastProgressSoundLevel = 17;
// The first result screen waits a little longer before offering to continue.
constexpr int kFirstResultLevel = 2;
constexpr float kUnlockAreaHeight = 700;

constexpr engine::Color kBackdrop{0, 0, 0, 0.9f};
constexpr engine::Color kUnlockBackdrop{1, 1, 1, 1};
constexpr engine::Color kSilhouette{0, 0, 0, 0.6f};

// From the start of Animate to the first star.
constexpr float kFirstStar = 0.65f;
// Three stars therefore begin 0.65, 1.15 and 1.65 seconds after Animate starts.
constexpr float kStarGap = 0.5f;
// The rating word and sound of each star.
struct StarRating {
  const char* word;
  const char* sound;
};
constexpr StarRating kRatings[] = {
    {"NICE !", "Combo1"}, {"GREAT !", "Combo2"}, {"PERFECT !", "Combo3"}};

// The timeline after the last star.
constexpr float kCoinsFly = 0.1f;
constexpr int kCoinSounds = 10;
// Ten sounds at this spacing start between 0.1 and 0.865 seconds after the last star, well before
// the coins are banked.
constexpr float kCoinSoundGap = 0.085f;
constexpr float kBank = 2.35f;
constexpr float kAfterBank = 0.15f;
constexpr float kFirstResultPause = 0.5f;
constexpr float kBeforeContinue = 1.75f;
// Equal to kBank + kAfterBank, so the bar starts to move at the moment DelayOperation plays the
// progress sound. Change them together.
constexpr float kProgressDelay = 2.5f;
constexpr float kProgressTime = 0.5f;

// The claim controls of the unlock and of the skin offer: each grows in, then pulses, and its
// decline comes later. The skin's claim pulses bigger while its panel opens.
constexpr glm::vec3 kSkinClaimWaitPulse{1.25f};
constexpr glm::vec3 kClaimPulse{0.8f};
constexpr float kClaimPulseTime = 0.85f;
constexpr float kClaimGrowTime = 0.5f;
constexpr float kBeforeClaimPulse = 0.75f;
constexpr float kBeforeDecline = 2.25f;
constexpr float kPanelGrowTime = 0.4f;
constexpr float kBackdropTime = 1;

void Play(std::string_view sound) {
  if (auto audio = AudioManager::Instance()) audio->Play(sound);
}

// "05", "50", "100".
std::string Percent(float value) {
  char text[16];
  // Rounds to the nearest whole number, so 0.996 already reads 100% although UpdateSlider waits
  // for exactly 1 before announcing the unlock. Sixteen characters hold any 32-bit int.
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(std::lround(value * 100)));
  return std::string(text) + "% PROGRESS";
}

}  // namespace

engine::Ref<LevelComplete> LevelComplete::Instance() {
  return LazyInstance(instance);
}

// Returns the first band whose upper edge is not below x, so the bands must be listed in rising
// order of upTo and there must be at least one. A value on an edge belongs to the lower band, and
// one past the last edge gets the last multiplier.
int LevelComplete::MultiplierAt(float x) {
  for (const Band& band : kMultiplierBands)
    if (x <= band.upTo) return band.multiplier;
  return kMultiplierBands.back().multiplier;
}

// The counter stands one past the level just won: the skin offer subtracts one to get that level.
// Without a GameManager the result is 1, which stands for no level won.
int LevelComplete::LevelCounter() {
  const engine::Ref<GameManager> game = GameManager::Instance();
  return game ? game->levelCounter : 1;
}

// Looks up the record of the level just played, one below levelManager: a value of 5 reads record
// 4. Returns -1 when there is no game, no sequence or no such record, so callers must check the
// range before using the result as an index.
int LevelComplete::AnimalToUnlock() {
  const engine::Ref<GameManager> game = GameManager::Instance();
  if (!game || !game->_SequenceManager) return -1;
  const auto& levels = game->_SequenceManager->_Levels;
  const int played = game->levelManager - 1;
  if (played < 0 || played >= static_cast<int>(levels.size())) {
    engine::Log::warning("LevelComplete: no level record " + std::to_string(played) +
                         " to name the animal to unlock");
    return -1;
  }
  return static_cast<int>(levels[played].animalToUnlock);
}

engine::GameObject& LevelComplete::UnlockArea() const {
  // Found by position, so the area must stay the third child of this object; reordering the
  // children would make the code shrink and resize something else.
  return transform().child(2).gameObject();
}

void LevelComplete::start() {
  currentGold = 0;
  ChooseSkinOffer();
  const int level = LevelCounter();
  const int animal = AnimalToUnlock();
  const bool pictured = animal >= 0 && animal < static_cast<int>(_SliderManager.size());
  auto* area = UnlockArea().getComponent<engine::ui::RectTransform>();
  animalUnlockText->setText("");
  if (level > kLastProgressLevel || !pictured) {
    area->setSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::vertical, kUnlockAreaHeight);
    return;
  }
  // Set only when this level has a picture to fill; UnlockPanel relies on it to decide whether an
  // animal can be claimed.
  progress_ = true;
  // Two levels fill one picture. A counter of 2, after level 1, fills from 0 to 50%; a counter of
  // 3, after level 2, goes on from 50 to 100%.
  const bool secondHalf = level % 2 != 0;
  minSlider = secondHalf ? 0.5f : 0;
  maxSlider = secondHalf ? 1 : 0.5f;
  const engine::ui::Sprite* picture = _SliderManager[animal]._Spirite;
  sliderFillImage->setSprite(picture);
  // The slider's own image is the dark shape of the same sprite that sliderFillImage shows in
  // colour.
  auto* silhouette = _Slider->getComponent<engine::ui::Image>();
  silhouette->setSprite(picture);
  silhouette->setColor(kSilhouette);
  _Slider->setValue(minSlider);
  _Slider->gameObject().setActive(true);
  progressText->gameObject().setActive(true);
  progressText->setText(std::to_string(static_cast<int>(minSlider * 100)) + "% PROGRESS");
}

engine::Routine LevelComplete::Animate() {
  co_await engine::WaitForSeconds{kFirstStar};
  // Limited by the star objects present. OnAnimateStars repeats this sum to recognise the last
  // star, so totalAnimateStars must be set before this point and stay unchanged until that star
  // has shown.
  const int count = std::min(totalAnimateStars, stars->transform().childCount());
  if (count <= 0) {
    // No star to pay: the continue control comes when it would after a single star.
    const float pause = LevelCounter() == kFirstResultLevel ? kFirstResultPause : 0;
    // The same waits as in DelayOperation: 2.35 + 0.15 + 1.75 = 4.25 seconds, or 4.75 when the
    // counter is 2.
    co_await engine::WaitForSeconds{kBank + kAfterBank + pause + kBeforeContinue};
    continueButton->setActive(true);
    co_return;
  }
  const engine::Ref<LevelComplete> self(this);
  // Sweeps the multiplier from 0 to 1 and back, a second each way, without an end. It starts
  // before the first star, and the sum on offer grows as the stars pay.
  engine::tween::value(gameObject(), 0.0f, 1.0f, 1).setLoopPingPong().setOnUpdate([self](float x) {
    if (self) self->MultiplierUpdate(x);
  });
  for (int i = 0; i < count; ++i) {
    engine::GameObject& star = stars->transform().child(i).gameObject();
    // The punches are queued together and told apart by their delays; a star is coloured, rated
    // and paid when its own punch starts.
    engine::tween::punchScale(star, kPunch, 0.5f)
        .setDelay(kStarGap * i)
        .setOnStart([self, image = engine::Ref(*star.getComponent<engine::ui::Image>()), i] {
          if (self && image) self->OnAnimateStars(*image, i);
        });
  }
}

void LevelComplete::OnAnimateStars(engine::ui::Image& star, int index) {
  const int count = std::min(totalAnimateStars, stars->transform().childCount());
  star.setColor({1, 1, 1, 1});
  // The clamp lets a fourth or later star repeat the last rating instead of reading past the
  // table.
  const StarRating& rating = kRatings[std::clamp(index, 0, 2)];
  resultText->setText(rating.word);
  Play(rating.sound);

  earnCoins->setActive(true);
  // With coinAddPerStar at 10, three stars bring the sum to 20, 40 and 60.
  currentGold += 2 * coinAddPerStar;
  coinText->setText("+" + std::to_string(currentGold));
  engine::tween::punchScale(*earnCoins, kPunch, kPunchTime);

  // Only the last star starts what follows, so the payout and the progress fill run once and with
  // the full sum.
  if (index == count - 1) {
    // One burst for each star earned, limited by the bursts present; they are switched on before
    // their parent so that they appear together.
    for (int i = 0; i < count && i < starPs->transform().childCount(); ++i)
      starPs->transform().child(i).gameObject().setActive(true);
    starPs->setActive(true);
    startRoutine(CoinSpawn());
    const engine::Ref<LevelComplete> self(this);
    // Runs on levels without a picture too, because its completion is what calls UnlockPanel and
    // so brings up the double-coin button.
    engine::tween::value(gameObject(), minSlider, maxSlider, kProgressTime)
        .setDelay(kProgressDelay)
        .setOnUpdate([self](float value) {
          if (self) self->UpdateSlider(value);
        })
        .setOnComplete([self] {
          if (self) self->UnlockPanel();
        });
    startRoutine(DelayOperation());
  }

  engine::GameObject& word = resultText->gameObject();
  word.transform().setLocalEulerAngles(
      {0, 0, static_cast<float>(engine().random().range(-10, 10))});
  word.setActive(true);
  engine::tween::punchScale(word, kPunch, kPunchTime);
  // MultiplierUpdate multiplies this value, so the double-coin offer follows the sum earned so
  // far.
  tempValue = currentGold;
}

void LevelComplete::MultiplierUpdate(float x) {
  sliderMultiplier->setValue(x);
  // With 60 coins earned and the sweep in a band of multiplier 3, the offer reads 180.
  doubleCoinValue = tempValue * MultiplierAt(x);
  doublecoinText->setText(std::to_string(doubleCoinValue));
}

// Takes the multiplier from where the sweep stands at the moment of the call; the sweep itself
// goes on, so a later call may give another value.
void LevelComplete::SetMultiplier() {
  if (const engine::Ref<GameManager> game = GameManager::Instance())
    game->coinMultiplier = MultiplierAt(sliderMultiplier->value());
}

engine::Routine LevelComplete::CoinSpawn() {
  co_await engine::WaitForSeconds{kCoinsFly};
  if (const auto coins = KALDOR::CoinAnimator::Instance()) coins->AnimateCoins();
  for (int i = 0; i < kCoinSounds; ++i) {
    Play("CoinSpawn");
    co_await engine::WaitForSeconds{kCoinSoundGap};
  }
}

engine::Routine LevelComplete::DelayOperation() {
  co_await engine::WaitForSeconds{kBank};
  // The coins are banked and saved before this routine shows the continue control, so a player
  // leaving through it has already been paid.
  if (const engine::Ref<Wallet> wallet = Wallet::Instance()) {
    wallet->Add(currentGold);
    wallet->Save();
  }
  if (const engine::Ref<UIManager> ui = UIManager::Instance(); ui && ui->goldText)
    engine::tween::punchScale(ui->goldText->gameObject(), kPunch, kPunchTime);
  Play("IncCoin");
  co_await engine::WaitForSeconds{kAfterBank};
  const int level = LevelCounter();
  if (level <= kLastProgressSoundLevel) Play("AnimalProgress");
  if (level == kFirstResultLevel) co_await engine::WaitForSeconds{kFirstResultPause};
  co_await engine::WaitForSeconds{kBeforeContinue};
  continueButton->setActive(true);
}

void LevelComplete::UpdateSlider(float value) {
  _Slider->setValue(value);
  progressText->setText(Percent(value));
  // Compared exactly: a first-half fill ends at 0.5 and goes no further, while a second-half fill
  // ends at 1 and is announced in place of the percentage.
  if (value != 1) return;
  Play("AnimalUnlock");
  progressText->setText(unlockAnimalText);
  engine::tween::punchScale(progressText->gameObject(), kPunch, kPunchTime);
}

void LevelComplete::UnlockPanel() {
  const int level = LevelCounter();
  // An even counter means the picture is only half filled, so there is nothing to claim: after a
  // counter of 2 the double-coin button comes, after a counter of 3 the unlock plays.
  if (!progress_ || level > kLastProgressLevel || level % 2 == 0) {
    doubleCoinButton->setActive(true);
    return;
  }
  engine::tween::scale(UnlockArea(), glm::vec3(0), 0.4f);
  const engine::Ref<LevelComplete> self(this);
  // The claim waits for this fade: OnAnimalUnlock runs at its end, by which time the bar has
  // finished growing and sliding to the middle.
  engine::tween::value(bg->gameObject(), kBackdrop, kUnlockBackdrop, 1)
      .setOnUpdateColor([self](engine::Color color) {
        if (self) self->OnChangeBgColor(color);
      })
      .setOnComplete([self] {
        if (self) self->OnAnimalUnlock();
      });
  engine::GameObject& bar = _Slider->gameObject();
  engine::tween::scale(bar, glm::vec3(1.25f), 1);
  engine::tween::moveLocalY(bar, 0, 1);
}

void LevelComplete::OnChangeBgColor(const engine::Color& newColor) {
  bg->setColor(newColor);
  if (!titleText) return;
  // The title's own colour is remembered on the first call, before anything is blended. Reading it
  // again at each step would blend from an already changed colour.
  if (!titleOnDark_) titleOnDark_ = titleText->color();
  // Brightness of the backdrop weighted by its opacity: the dark backdrop gives 0 and keeps the
  // title's own colour, opaque white gives 1 and turns it fully to titleOnLight.
  const float light = newColor.a * (newColor.r + newColor.g + newColor.b) / 3;
  titleText->setColor(glm::mix(*titleOnDark_, titleOnLight, light));
}

void LevelComplete::OnAnimalUnlock() {
  ps->setActive(true);
  unlockText->setActive(true);
  const engine::Ref<LevelComplete> self(this);
  // The claim controls are started from the end of this growth, so they appear after the text has
  // reached its full size.
  engine::tween::scale(*unlockText, glm::vec3(1), 0.5f).setOnComplete([self] {
    if (self) self->startRoutine(self->OnEnableClaim());
  });
  const int animal = AnimalToUnlock();
  if (animal >= 0 && animal < static_cast<int>(_SliderManager.size()))
    animalUnlockText->setText(_SliderManager[animal].unlockText);
}

engine::Routine LevelComplete::OnEnableClaim() {
  // A skin offer opened over the unlock has taken its place.
  if (skinPanel_) co_return;
  claimButton->setActive(true);
  engine::tween::scale(*claimButton, glm::vec3(1), kClaimGrowTime);
  co_await engine::WaitForSeconds{kBeforeClaimPulse};
  // Begins 0.75 seconds after a growth of 0.5 seconds, so the two tweens do not both drive the
  // scale.
  engine::tween::scale(*claimButton, kClaimPulse, kClaimPulseTime).setLoopPingPong();
  co_await engine::WaitForSeconds{kBeforeDecline};
  // Tested again because a claim or a skin offer may have come during the wait; the decline must
  // not appear over either. It is due 3 seconds after the claim control.
  if (!isClaim && !skinPanel_) loseText->setActive(true);
}

void LevelComplete::LoosIt() {
  for (engine::GameObject* shown :
       {unlockText.get(), claimButton.get(), loseText.get(), ps.get(), &_Slider->gameObject()})
    shown->setActive(false);
  progressText->setText("");
  animalUnlockText->setText("");
  doubleCoinButton->setActive(true);
  bg->setColor(kBackdrop);
  engine::GameObject& area = UnlockArea();
  // Cancelled before the scale is restored, as a shrink still running would overwrite it.
  engine::tween::cancelAll(area);
  area.transform().setLocalScale(glm::vec3(1));
  area.getComponent<engine::ui::RectTransform>()->setSizeWithCurrentAnchors(
      engine::ui::RectTransform::Axis::vertical, kUnlockAreaHeight);
}

// Opens no panel, whatever its name says: it is the way out of the screen, asking for an
// interstitial ad and then restarting the game. OnContinue and OnPopupOk both end here.
void LevelComplete::OnOpenSkinPanel() {
  if (const engine::Ref<AdManager> ads = AdManager::Instance()) ads->ShowInterstitial();
  if (const engine::Ref<GameManager> game = GameManager::Instance()) game->OnRestartGame();
}

void LevelComplete::OnContinue() {
  // A pending offer turns the first call into opening the panel; once skinPanel_ is set, a further
  // call leaves the screen.
  if (skinOffer_ && !skinPanel_) {
    OpenSkinPanel();
    return;
  }
  OnOpenSkinPanel();
}

void LevelComplete::ChooseSkinOffer() {
  // Cleared first, so that each early return below means no offer.
  skinOffer_ = false;
  const engine::Ref<GameManager> game = GameManager::Instance();
  const int won = LevelCounter() - 1;
  // The offer comes after every kSkinOfferEvery levels won, bonus levels excepted: were that 3,
  // counters of 4, 7 and 10 would pass.
  if (!game || game->isBonusLevel || won <= 0 || won % kSkinOfferEvery != 0) return;
  const engine::Ref<SkinManager> skins = SkinManager::Instance();
  const engine::Ref<UIManager> ui = UIManager::Instance();
  if (!skins || !ui) return;
  // The level's creatures are the ones its race showed a button for.
  const int count = static_cast<int>(std::min(ui->animalButtons.size(), skins->_SkinData.size()));
  int chosen = -1;
  for (int i = 0; i < count; ++i) {
    const auto& button = ui->animalButtons[i];
    const size_t owned = skins->_SkinData[i].unlockSkin.size();
    if (!button || !button->gameObject().activeSelf() || owned > SkinManager::kMostOwned) continue;
    // Prefers the animal with the fewest owned skins. The strict comparison keeps the earlier one
    // on a tie: with 3, 1 and 1 owned, the second animal is chosen.
    if (chosen < 0 || owned < skins->_SkinData[chosen].unlockSkin.size()) chosen = i;
  }
  if (chosen < 0) return;
  const SkinData& data = skins->_SkinData[chosen];
  const auto owns = [&data](int skin) {
    return std::find(data.unlockSkin.begin(), data.unlockSkin.end(), skin) != data.unlockSkin.end();
  };
  // The start page draws offers only for the animals its upgrade panel holds.
  if (data.upgradeSkinIndex <= 0 || owns(data.upgradeSkinIndex)) skins->CheckSkin(chosen);
  // The same test again, since CheckSkin may have changed upgradeSkinIndex; data is a reference,
  // so it sees the new value. If there is still no unowned skin to name, the offer is dropped.
  if (data.upgradeSkinIndex <= 0 || owns(data.upgradeSkinIndex)) {
    engine::Log::warning("LevelComplete: no skin to offer for " + data.name);
    return;
  }
  animalIndex = chosen;
  skinOffer_ = true;
}

void LevelComplete::DressSkinPanel() {
  const auto animal = static_cast<Animals>(animalIndex);
  std::string name(AnimalName(animal));
  // Looked up before the name is turned into capitals, because the sprite's key is the name as
  // AnimalName spells it.
  if (skinAnimalImage) skinAnimalImage->setSprite(engine::ui::Sprites::get(name));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (skinAnimalText) skinAnimalText->setText(name);
  // The coat swatch the start page's upgrade button shows for the same skin.
  const engine::Ref<UIManager> ui = UIManager::Instance();
  const engine::Ref<SkinManager> skins = SkinManager::Instance();
  if (!skinCoatImage || !ui || !skins ||
      animalIndex >= static_cast<int>(ui->_UnlockManager.size()) ||
      animalIndex >= static_cast<int>(skins->_SkinData.size()))
    return;
  const std::vector<const engine::ui::Sprite*>& previews = ui->_UnlockManager[animalIndex]._Sprite;
  // Skins are counted from 1 here and previews from 0, so skin 3 uses previews[2]. An index of 0
  // gives -1 and leaves the swatch as it was.
  const int preview = skins->_SkinData[animalIndex].upgradeSkinIndex - 1;
  if (preview >= 0 && preview < static_cast<int>(previews.size()))
    skinCoatImage->setSprite(previews[preview]);
}

void LevelComplete::OpenSkinPanel() {
  const engine::Ref<SkinManager> skins = SkinManager::Instance();
  if (!skins || animalIndex < 0 || animalIndex >= static_cast<int>(skins->_SkinData.size())) {
    engine::Log::warning("LevelComplete: no skins of animal " + std::to_string(animalIndex) +
                         " to offer");
    return;
  }
  // Set before the fade begins: from here on the animal's claim routine holds back its controls
  // and OnContinue leads out.
  skinPanel_ = true;
  const SkinData& offered = skins->_SkinData[animalIndex];
  engine::Log::info("LevelComplete: skin " + std::to_string(offered.upgradeSkinIndex) + " of " +
                    offered.name + " on offer after level " + std::to_string(LevelCounter() - 1));
  DressSkinPanel();
  ps->setActive(false);
  engine::tween::scale(UnlockArea(), glm::vec3(0), kPanelGrowTime);
  const engine::Ref<LevelComplete> self(this);
  engine::tween::value(bg->gameObject(), kBackdrop, kUnlockBackdrop, kBackdropTime)
      .setOnUpdateColor([self](engine::Color color) {
        if (self) self->OnChangeBgColor(color);
      })
      .setOnComplete([self] {
        if (self) self->ShowSkinUnlockPanel();
      });
  // The screen's own controls give way: the offer has its own way out.
  for (engine::GameObject* shown : {claimButton.get(), loseText.get(), &_Slider->gameObject(),
                                    unlockText.get(), continueButton.get(), doubleCoinButton.get()})
    shown->setActive(false);
  animalUnlockText->setText("");
  Play("AnimalUnlock");
}

void LevelComplete::ShowSkinUnlockPanel() {
  newSkinPanel->setActive(true);
  const engine::Ref<LevelComplete> self(this);
  engine::tween::scale(*newSkinPanel, glm::vec3(1), kPanelGrowTime).setOnComplete([self] {
    if (self) self->startRoutine(self->OnEnableSkinClaim());
  });
  // This pulse loops without an end of its own; OnEnableSkinClaim must cancel it before giving the
  // control its entrance.
  engine::tween::scale(*skinClaimButton, kSkinClaimWaitPulse, kClaimPulseTime).setLoopPingPong();
  for (engine::GameObject* shown : {claimButton.get(), loseText.get(), &_Slider->gameObject()})
    shown->setActive(false);
}

engine::Routine LevelComplete::OnEnableSkinClaim() {
  ps->setActive(true);
  skinClaimButton->setActive(true);
  // The waiting pulse gives way to the control's own entrance.
  engine::tween::cancelAll(*skinClaimButton);
  engine::tween::scale(*skinClaimButton, glm::vec3(1), kClaimGrowTime);
  co_await engine::WaitForSeconds{kBeforeClaimPulse};
  if (skinClaimed_) co_return;
  engine::tween::scale(*skinClaimButton, kClaimPulse, kClaimPulseTime).setLoopPingPong();
  co_await engine::WaitForSeconds{kBeforeDecline};
  // ClaimSkin hides this button, so showing it after a claim made during the wait would bring the
  // decline back.
  if (!skinClaimed_) lossSkinButton->setActive(true);
}

void LevelComplete::ClaimSkin() {
  const engine::Ref<SkinManager> skins = SkinManager::Instance();
  if (!skins || animalIndex < 0 || animalIndex >= static_cast<int>(skins->_SkinData.size())) {
    engine::Log::warning("LevelComplete: no skin of animal " + std::to_string(animalIndex) +
                         " to grant");
    return;
  }
  // Raised before the controls change, so that OnEnableSkinClaim stops at its next check and
  // OnPopupOk is allowed to leave the screen.
  skinClaimed_ = true;
  skins->UpgradeSkin(animalIndex, skins->_SkinData[animalIndex].upgradeSkinIndex);
  // Paid once: the offer's controls go, the popup's OK leaves the screen.
  skinClaimButton->setActive(false);
  lossSkinButton->setActive(false);
  PopupOkButton->setActive(true);
  skins->ShowPopup("CONGRATULATION", "YOU HAVE UNLOCKED NEW SKIN");
}

void LevelComplete::OnPopupOk() {
  // An OK that arrives before a skin has been claimed does nothing.
  if (skinClaimed_) OnOpenSkinPanel();
}
