// The result screen of a won race: one to three stars, the coins they pay with a multiplier bar
// that a rewarded video applies, the progress towards the next animal and, on every second level,
// that animal's unlock with a claim (a video) or a decline. It ends when the continue control is
// shown. One per scene load; the next level reloads the scene.
//
// The HUD opens it after OnLevelCompleted, so levelCounter is already the next level's number,
// sets totalAnimateStars and starts Animate. From T, the moment the last star starts: coins fly at
// T + 0.1 s, the reward is banked at T + 2.35 s, the multiplier offer or the unlock comes at
// T + 3.0 s, and the continue control at T + 4.25 s (T + 4.75 s when levelCounter is 2). With no
// star nothing pays and the continue control comes when it would after one star.
//
// Every fifth won level the screen also offers a new skin for one of the level's creatures that
// can still get one: the continue control then opens the offer instead of leaving. The offer is
// claimed through a rewarded video (a message popup follows, whose OK leaves the screen) or
// declined through its own control, which leaves as continue does; a video that never pays leaves
// the offer declinable.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/progression/SliderManager.h"

class LevelComplete : public engine::Component {
 public:
  static inline engine::Ref<LevelComplete> instance;
  static engine::Ref<LevelComplete> Instance();

  // One stretch of the multiplier bar: positions up to `upTo` (inclusive) pay `multiplier`.
  struct Band {
    float upTo;
    int multiplier;
  };
  // Along the bar from 0 to 1: x2, x4, x5, x3, x2.
  static constexpr std::array<Band, 5> kMultiplierBands{
      {{0.245f, 2}, {0.415f, 4}, {0.557f, 5}, {0.755f, 3}, {1.0f, 2}}};
  static int MultiplierAt(float x);

  // Scene references.
  engine::Ref<engine::GameObject> stars;  // child i is star i, with its image
  engine::Ref<engine::GameObject> doubleCoinButton;
  engine::Ref<engine::GameObject> continueButton;
  engine::Ref<engine::GameObject> earnCoins;
  engine::Ref<engine::GameObject> ps;
  engine::Ref<engine::GameObject> starPs;  // its first n children belong to the n stars
  engine::Ref<engine::GameObject> claimButton;
  engine::Ref<engine::GameObject> unlockText;
  engine::Ref<engine::GameObject> loseText;  // the decline control
  // The skin offer: the panel with the offered skin's look, its video control and its decline.
  engine::Ref<engine::GameObject> newSkinPanel;
  engine::Ref<engine::GameObject> skinClaimButton;
  engine::Ref<engine::GameObject> lossSkinButton;
  engine::Ref<engine::ui::Text> resultText;
  engine::Ref<engine::ui::Text> coinText;
  engine::Ref<engine::ui::Text> progressText;
  engine::Ref<engine::ui::Text> doublecoinText;
  engine::Ref<engine::ui::Text> animalUnlockText;

  int totalAnimateStars = 0;
  int coinAddPerStar = 0;  // each star pays twice this
  int currentGold = 0;     // coins earned on this screen
  float minSlider = 0;
  float maxSlider = 0;
  std::string unlockAnimalText;  // shown when the progress fill reaches 100 %
  engine::Ref<engine::ui::Slider> _Slider;
  engine::Ref<engine::ui::Image> sliderFillImage;
  std::vector<SliderManager> _SliderManager;  // indexed by Animals value
  engine::Ref<engine::ui::Image> bg;
  // The screen's title: it darkens as the backdrop turns white (the animal unlock, the skin
  // offer), so it stays readable over either.
  engine::Ref<engine::ui::Text> titleText;
  engine::Color titleOnLight{0, 0, 0, 1};  // its colour once the backdrop is white
  // The animal whose skin the offer grants; the screen picks it when it opens with an offer.
  int animalIndex = 0;
  engine::Ref<engine::ui::Slider> sliderMultiplier;
  int doubleCoinValue = 0;
  int tempValue = 0;  // the reward the multiplier bar multiplies
  bool isClaim = false;
  // The multiplier a paid double-coin video applied on this screen, 1 while none has (reports).
  int paidMultiplier = 1;
  engine::Ref<engine::GameObject> PopupOkButton;  // the message popup's OK control
  // What the skin offer panel shows of the offered skin: the animal, its new coat and its name.
  engine::Ref<engine::ui::Image> skinAnimalImage;
  engine::Ref<engine::ui::Image> skinCoatImage;
  engine::Ref<engine::ui::Text> skinAnimalText;

  // Every this many won levels the screen offers a skin.
  static constexpr int kSkinOfferEvery = 5;

  engine::Routine Animate();
  void OnAnimateStars(engine::ui::Image& star, int index);
  void MultiplierUpdate(float x);
  // Freezes the multiplier at the bar's position into the level flow's coinMultiplier.
  void SetMultiplier();
  void UpdateSlider(float value);
  void UnlockPanel();
  void OnChangeBgColor(const engine::Color& newColor);
  void OnAnimalUnlock();
  engine::Routine OnEnableClaim();
  // Closes the unlock presentation and offers the multiplier (a decline, or a paid claim).
  void LoosIt();
  // Launches the coin flight and its sounds.
  engine::Routine CoinSpawn();
  // Banks the reward and brings up the continue control.
  engine::Routine DelayOperation();
  // An interstitial request, then the next level: how the screen is left.
  void OnOpenSkinPanel();
  // The continue control: opens the skin offer when this screen has one, otherwise leaves.
  void OnContinue();

  // The skin offer: the unlock area gives way to the panel, then its claim and decline controls.
  void OpenSkinPanel();
  void ShowSkinUnlockPanel();
  engine::Routine OnEnableSkinClaim();
  // The claim video's payout: grants the offered skin and says so in the message popup.
  void ClaimSkin();
  // The message popup's OK: once the offered skin is claimed, leaves the screen.
  void OnPopupOk();
  // Whether this screen offers a skin (decided when it first becomes active), and whether the
  // offer is on screen waiting for an answer.
  bool OffersSkin() const { return skinOffer_; }
  bool SkinOfferOpen() const { return skinPanel_ && !skinClaimed_; }

  void start() override;

 private:
  // The unlock area: the screen's third child, shrunk and resized by the unlock.
  engine::GameObject& UnlockArea() const;
  // The level flow's next level number.
  static int LevelCounter();
  // The Animals value the level just played unlocks, or -1 when the level sequence has none.
  static int AnimalToUnlock();
  // Decides whether this screen offers a skin and for which animal: on every fifth won level
  // (never a bonus course), the creature of the level just played that owns the fewest skins of
  // those that can still get one, with its next skin drawn.
  void ChooseSkinOffer();
  // Shows the offered skin's look on the panel.
  void DressSkinPanel();
  // Whether this screen fills the progress bar (set-up decides).
  bool progress_ = false;
  bool skinOffer_ = false;
  bool skinPanel_ = false;  // the offer has opened; the animal unlock gives way to it
  bool skinClaimed_ = false;
  std::optional<engine::Color> titleOnDark_;  // the title's own colour, over the dark backdrop
};
