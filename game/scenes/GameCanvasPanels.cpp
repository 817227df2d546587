/*
 * Builds the panels that open over a race: game over, results with unlock and skin offers, bonus
 * level, coin shower, message popup, terms, developer tools and animal unlock, plus two templates
 * for short-lived effects. Each builder assembles its panel, wires its buttons and stores
 * references in UIManager, GameManager or LevelComplete, which open the panels later. Rewarded
 * videos share one path: VideoButton adds an AdCaller, and a press runs an optional first step and
 * then requests the video by index. ResultScreen must run before Popups, and the coin balance must
 * exist before CoinShower. Some child positions and names are relied on elsewhere, so they are
 * part of the contract.
 */
#include "game/scenes/GameCanvasPanels.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Assets.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiObjects.h"
#include "game/ads/AdCaller.h"
#include "game/ads/AdManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/progression/CoinAnimator.h"
#include "game/progression/LevelComplete.h"
#include "game/progression/SkinManager.h"
#include "game/scenes/UiKit.h"
#include "game/settings/HandleTMPLinks.h"
#include "game/settings/TOSManager.h"
#include "game/settings/kaldor/GameSettings.h"

namespace scenes::panels {
namespace {

using engine::GameObject;
using engine::Transform;
using kit::Box;
using namespace kit::colors;

// Request indices of the ad service's video controls.
constexpr int kReviveVideo = 0;
constexpr int kClaimAnimalVideo = 1;
constexpr int kDoubleCoinsVideo = 2;
// Index 3 is skipped because no control on these panels requests it. The numbers are passed to
// AdCaller as they are, so they cannot be renumbered here alone.
constexpr int kClaimSkinVideo = 4;
constexpr int kBonusRewardVideo = 5;
constexpr int kBonusPlayVideo = 6;

constexpr const char* kNotificationController = "ui/Notification";
constexpr const char* kTermsOfService = "https://wildshift.example.com/terms";

// Each star of the result screen pays twice this.
constexpr int kCoinsPerStarHalf = 25;

// Panels that open with a scale tween start small.
constexpr glm::vec3 kClosedScale{0.3f, 0.3f, 1};

// A full-screen panel with a backdrop and a centred card, hidden.
GameObject& Modal(engine::Engine& engine, Transform& canvas, std::string name, glm::vec2 cardSize,
                  Transform*& card) {
  // The card comes back through the reference parameter and is overwritten by every call. A
  // builder that uses one variable for several panels must therefore finish filling a card before
  // it creates the next panel.
  GameObject& panel = kit::Element(engine, std::move(name), canvas, Box::Fill());
  kit::Backdrop(engine, panel.transform());
  card = &kit::Picture(engine, "Card", panel.transform(),
                       Box::Centered({0.5f, 0.5f}, {0, 0}, cardSize), "panel", kCard)
              .transform();
  panel.setActive(false);
  return panel;
}

// A control that asks for a rewarded video; first runs before the request.
engine::ui::Button& VideoButton(engine::Engine& engine, Transform& parent, std::string name,
                                const Box& box, std::string caption, int requestIndex,
                                std::function<void()> first = {}) {
  // The button is created with an empty handler because the real one needs the AdCaller, which can
  // be added only once the button's object exists.
  auto& button =
      kit::TextButton(engine, std::move(name), parent, box, std::move(caption), kGreen, {});
  // The caption makes room for the video mark on its left.
  auto* label =
      button.transform().find("Caption")->gameObject().getComponent<engine::ui::RectTransform>();
  // The label is pinned to the right edge and narrowed in proportion to the control's height. For
  // a 640 x 170 control it is 487 wide and ends 12 short of the right edge, while the video mark
  // is 102 wide and centred 93.5 from the left.
  label->set({0, 0}, {1, 1}, {1, 0.5f}, {-12, 0}, {-box.size.y * 0.9f, -24});
  kit::Picture(engine, "Video", button.transform(),
               Box::Centered({0, 0.5f}, {box.size.y * 0.55f, 0}, glm::vec2(box.size.y * 0.6f)),
               "play")
      .setRaycastTarget(false);
  auto& caller = button.gameObject().addComponent<AdCaller>();
  button.onClick().addListener(
      [caller = engine::Ref<AdCaller>(caller), requestIndex, first = std::move(first)] {
        // The first step is optional, and calling an empty std::function would throw, hence the
        // test. It has to finish before the request so that the ad flow sees whatever state it
        // sets.
        if (first) first();
        if (caller) caller->CallRewardedAd(requestIndex);
      });
  return button;
}

// Creates a hidden one-shot burst: 40 particles at time 0, no steady emission and no loop. With
// playOnAwake off, activating the object is not enough and the effect must also be played. Speeds
// are in canvas units: at 420 for 1.2 seconds a particle gets about 504 units from the centre.
engine::ParticleSystem& Effect(engine::Engine& engine, Transform& parent, std::string name,
                               glm::vec2 position, glm::vec4 color) {
  GameObject& object = kit::Element(engine, std::move(name), parent,
                                    Box::Centered({0.5f, 0.5f}, position, {10, 10}));
  auto& effect = object.addComponent<engine::ParticleSystem>();
  effect.playOnAwake = false;
  effect.loop = false;
  effect.duration = 1;
  effect.startLifetime = 1.2f;
  effect.startSpeed = 420;
  effect.startSize = 36;
  effect.startColor = color;
  effect.rateOverTime = 0;
  effect.bursts = {{0, 40}};
  object.setActive(false);
  return effect;
}

// Makes the restart handler shared by the game over screen's retry and the bonus panel's continue.
// It holds a checked reference, so it may outlive the controller.
std::function<void()> Restart(GameManager& game) {
  return [game = engine::Ref<GameManager>(game)] {
    if (game) game->OnRestartGame();
  };
}

}  // namespace

// Builds the losing screen: two empty lines of text for the HUD to fill, a countdown ring, a video
// control to continue and a retry button. The ring and the video control are hidden individually
// as well as with the panel, so opening the panel alone shows only the texts and the retry.
void GameOver(engine::Engine& engine, Transform& canvas, GameManager& game, UIManager& ui) {
  GameObject& panel = kit::Element(engine, "GameOver", canvas, Box::Fill());
  Transform& root = panel.transform();
  // The backdrop and the two labels have to be created before the continue group, since they are
  // what makes it the fourth child; a new element belongs after the group.
  kit::Backdrop(engine, root, {0.05f, 0.05f, 0.1f, 0.8f});
  ui.gameOverPrimaryText = kit::Label(engine, "PrimaryText", root,
                                      Box::At({0.5f, 1}, {0, -380}, {1000, 170}), "", 120, kRed);
  ui.gameOverSecondaryText = kit::Label(engine, "SecondaryText", root,
                                        Box::At({0.5f, 1}, {0, -560}, {1000, 120}), "", 80, kCream);

  // The continue group is the panel's fourth child.
  GameObject& group = kit::Element(engine, "ContinueGroup", root,
                                   Box::Centered({0.5f, 0.5f}, {0, 120}, {460, 460}));
  kit::Picture(engine, "Track", group.transform(), Box::Fill(), "ring", {1, 1, 1, 0.2f})
      .setRaycastTarget(false);
  auto& fill = kit::Picture(engine, "Fill", group.transform(), Box::Fill(), "ring", kGold);
  // The gold ring is drawn as a radial fill starting at the top, over a faint full ring of the
  // same size. As the fill amount drops, the faint track shows where the time has gone.
  fill.setType(engine::ui::Image::Type::filled);
  fill.setFillMethod(engine::ui::Image::FillMethod::radial360);
  fill.setFillOrigin(engine::ui::Image::origin360Top);
  fill.setRaycastTarget(false);
  ui.countDownFill = fill;
  ui.countDownText = kit::Label(engine, "Count", group.transform(), Box::Fill(), "5", 200, kCream);
  group.setActive(false);

  auto& reward =
      VideoButton(engine, root, "RewardButton", Box::Centered({0.5f, 0.5f}, {0, -260}, {640, 170}),
                  "CONTINUE", kReviveVideo);
  reward.gameObject().setActive(false);
  ui.rewardButton = reward.gameObject();

  auto& retry = kit::TextButton(engine, "TryAgainButton", root,
                                Box::Centered({0.5f, 0.5f}, {0, -520}, {560, 150}), "TRY AGAIN",
                                kOrange, Restart(game));
  kit::Confirm(retry);
  ui.tryAgainButton = retry.gameObject();

  // The panel is left small and inactive, so whoever opens it must both activate it and scale it
  // up to full size.
  panel.transform().setLocalScale(kClosedScale);
  panel.setActive(false);
  ui.gameover = panel;
}

namespace {

// The unlock line and the progress bar's picture of every animal.
std::vector<SliderManager> UnlockPresentations() {
  std::vector<SliderManager> animals;
  for (int i = 0; i < kAnimalCount; ++i) {
    const std::string name(AnimalName(static_cast<Animals>(i)));
    std::string line = name;
    // The cast to unsigned char matters, because toupper is undefined for negative char values. A
    // creature named "Leopard" gets the line "THE LEOPARD JOINS YOUR RACE!", while its name and
    // sprite key keep their original case.
    for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    animals.push_back({name, engine::ui::Sprites::get(name), "THE " + line + " JOINS YOUR RACE!"});
  }
  return animals;
}

// Picks the colour by multiplier and not by position, so bands that pay the same look the same
// wherever they stand. A multiplier without a case of its own, such as 2, falls through to blue.
glm::vec4 BandColor(int multiplier) {
  switch (multiplier) {
    case 5:
      return kRed;
    case 4:
      return kOrange;
    case 3:
      return kGreen;
    default:
      return kBlue;
  }
}

// The multiplier bar: one coloured stretch per band with its "xN", and a needle the bar moves.
engine::ui::Slider& MultiplierBar(engine::Engine& engine, Transform& parent, const Box& box) {
  auto& track = kit::Picture(engine, "MultiplierBar", parent, box, "progress_bg", kInk);
  track.setRaycastTarget(false);
  auto& bar = track.gameObject().addComponent<engine::ui::Slider>();
  // The player never drags this bar; disabling it leaves the needle to code, and having no
  // transition keeps the disabled state from tinting it.
  bar.setInteractable(false);
  bar.setTransition(engine::ui::Selectable::Transition::none);
  GameObject& bands = kit::Element(engine, "Bands", track.transform(), Box::Fill(8));
  float from = 0;
  // Each band stores only its upper edge as a fraction of the bar, and the lower edge is carried
  // over from the band before. The table must therefore be in ascending order and end at 1 to
  // cover the bar. A band from 0.2 to 0.5 on a bar 900 wide covers 0.3 of the inner 884 units,
  // about 265, less 4 for the gap between neighbours.
  for (const LevelComplete::Band& band : LevelComplete::kMultiplierBands) {
    auto& stretch = kit::Picture(engine, "x" + std::to_string(band.multiplier), bands.transform(),
                                 {{from, 0}, {band.upTo, 1}, {0.5f, 0.5f}, {0, 0}, {-4, 0}}, "",
                                 BandColor(band.multiplier));
    stretch.setRaycastTarget(false);
    kit::Label(engine, "Label", stretch.transform(), Box::Fill(),
               "x" + std::to_string(band.multiplier), 46, kWhite);
    from = band.upTo;
  }
  // The slider moves this plain object, and the visible mark is centred on it. At 150 tall against
  // a bar of 96, the mark stands out 27 units above and below.
  GameObject& needle = kit::Element(engine, "Needle", track.transform(), Box::Fill());
  kit::Picture(engine, "Mark", needle.transform(), Box::Centered({0.5f, 0.5f}, {0, 0}, {22, 150}),
               "panel", kCream)
      .setRaycastTarget(false);
  bar.setHandleRect(needle.getComponent<engine::ui::RectTransform>());
  return bar;
}

// An effect that plays whenever it is shown.
engine::GameObject& ShownEffect(engine::Engine& engine, Transform& parent, std::string name,
                                glm::vec2 position, glm::vec4 color, bool loop) {
  // Starts from the one-shot burst and overrides it, so that activating the object is what plays
  // it. A looping effect keeps the burst and adds 30 particles a second, so it goes on until the
  // object is hidden.
  engine::ParticleSystem& effect = Effect(engine, parent, std::move(name), position, color);
  effect.playOnAwake = true;
  effect.loop = loop;
  if (loop) effect.rateOverTime = 30;
  return effect.gameObject();
}

// The skin offer over the result screen: a card with the animal and the coat it may wear, the
// video control that claims it and the decline, all hidden until the offer opens.
void SkinOffer(engine::Engine& engine, LevelComplete& result) {
  // Everything here hangs directly under the result screen. The claim and decline buttons are
  // siblings of the card, not children, so hiding the card does not hide them and each of the
  // three must be switched separately.
  Transform& root = result.transform();
  auto& card = kit::Picture(engine, "NewSkinPanel", root,
                            Box::Centered({0.5f, 0.5f}, {0, 230}, {900, 900}), "panel", kCard);
  card.setRaycastTarget(false);
  Transform& panel = card.transform();
  kit::Label(engine, "Title", panel, Box::At({0.5f, 1}, {0, -50}, {860, 130}), "NEW SKIN!", 100,
             kGold);
  result.skinAnimalImage = kit::Picture(
      engine, "Animal", panel, Box::Centered({0.5f, 0.5f}, {-190, 0}, {340, 340}), "Leopard");
  result.skinAnimalImage->setPreserveAspect(true);
  result.skinAnimalImage->setRaycastTarget(false);
  result.skinCoatImage =
      kit::Picture(engine, "Coat", panel, Box::Centered({0.5f, 0.5f}, {190, 0}, {300, 300}), "");
  result.skinCoatImage->setRaycastTarget(false);
  result.skinAnimalText = kit::Label(engine, "AnimalName", panel,
                                     Box::At({0.5f, 0}, {0, 60}, {860, 110}), "", 76, kCream);
  // This card starts at zero scale and not at the usual 0.3, so activating it without also scaling
  // it up would show nothing.
  card.transform().setLocalScale(glm::vec3(0));
  card.gameObject().setActive(false);
  result.newSkinPanel = card.gameObject();

  auto& claim =
      VideoButton(engine, root, "SkinClaimButton",
                  Box::Centered({0.5f, 0.5f}, {0, -400}, {640, 170}), "CLAIM", kClaimSkinVideo);
  claim.transform().setLocalScale(kClosedScale);
  claim.gameObject().setActive(false);
  result.skinClaimButton = claim.gameObject();
  auto& decline = kit::TextButton(engine, "LossSkinButton", root,
                                  Box::Centered({0.5f, 0.5f}, {0, -600}, {420, 110}), "NO THANKS",
                                  kGrey, [screen = engine::Ref<LevelComplete>(result)] {
                                    if (screen) screen->OnOpenSkinPanel();
                                  });
  kit::Dismiss(decline).gameObject().setActive(false);
  result.lossSkinButton = decline.gameObject();
}

}  // namespace

// Builds the winning screen around a LevelComplete component on the panel itself, which receives a
// reference to nearly every part and drives them afterwards. The stages of the screen (stars and
// coins, unlock progress, multiplier offer, claim, skin offer) are all created now and hidden one
// by one, so opening the panel shows only its basic frame.
void ResultScreen(engine::Engine& engine, Transform& canvas, GameManager& game, UIManager& ui) {
  GameObject& panel = kit::Element(engine, "LevelComplete", canvas, Box::Fill());
  Transform& root = panel.transform();
  auto& result = panel.addComponent<LevelComplete>();
  result.coinAddPerStar = kCoinsPerStarHalf;
  result.unlockAnimalText = "UNLOCKED!";
  result._SliderManager = UnlockPresentations();

  // The background and the title take the first two child places, which is what makes the unlock
  // area below the third. Nothing may be created under the root between them.
  result.bg = kit::Picture(engine, "Bg", root, Box::Fill(), "", {0, 0, 0, 0.9f});
  result.titleText = kit::Label(engine, "Title", root, Box::At({0.5f, 1}, {0, -175}, {1000, 80}),
                                "LEVEL COMPLETE", 64, kCream);
  result.titleOnLight = kInk;

  // The unlock area is the screen's third child: the card with the stars and the reward, tall
  // enough for the progress bar until the unlock is over.
  auto& card = kit::Picture(engine, "UnlockArea", root, Box::At({0.5f, 1}, {0, -260}, {960, 1100}),
                            "panel", kCard);
  Transform& area = card.transform();
  GameObject& stars = kit::Element(engine, "Stars", area, Box::At({0.5f, 1}, {0, -30}, {760, 260}));
  GameObject& sparkles =
      kit::Element(engine, "StarEffects", area, Box::At({0.5f, 1}, {0, -30}, {760, 260}));
  // The middle star sits 40 units above its neighbours: the places are (-250, -10), (0, 30) and
  // (250, -10). The sparkles use the same places in a group of the same size, so child i of one
  // group lies over child i of the other.
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 at{(i - 1) * 250.0f, i == 1 ? 30.0f : -10.0f};
    kit::Picture(engine, "Star" + std::to_string(i), stars.transform(),
                 Box::Centered({0.5f, 0.5f}, at, {220, 220}), "star", {0.25f, 0.25f, 0.3f, 1})
        .setRaycastTarget(false);
    ShownEffect(engine, sparkles.transform(), "Sparkle" + std::to_string(i), at, kGold, false)
        .setActive(false);
  }
  // The group is hidden as well as each sparkle, so a sparkle plays only once both it and the
  // group are active. Hiding the group stops them all from showing.
  sparkles.setActive(false);
  result.stars = stars;
  result.starPs = sparkles;
  auto& word = kit::Label(engine, "ResultText", area, Box::At({0.5f, 1}, {0, -320}, {900, 140}), "",
                          110, kGold);
  word.gameObject().setActive(false);
  result.resultText = word;
  GameObject& earn =
      kit::Element(engine, "EarnCoins", area, Box::At({0.5f, 1}, {0, -480}, {460, 120}));
  kit::Picture(engine, "Coin", earn.transform(), Box::Centered({0, 0.5f}, {60, 0}, {110, 110}),
               "coin")
      .setRaycastTarget(false);
  result.coinText = kit::Label(engine, "CoinText", earn.transform(),
                               {{0, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-130, 0}}, "+0", 80, kGold,
                               engine::ui::TextAnchor::middleLeft);
  earn.setActive(false);
  result.earnCoins = earn;

  // The progress bar: the animal's dark silhouette, coloured in from the bottom by the fill.
  auto& silhouette = kit::Picture(engine, "Progress", root,
                                  Box::Centered({0.5f, 0.5f}, {0, -160}, {280, 280}), "", kShade);
  silhouette.setPreserveAspect(true);
  silhouette.setRaycastTarget(false);
  auto& progress = silhouette.gameObject().addComponent<engine::ui::Slider>();
  progress.setInteractable(false);
  progress.setTransition(engine::ui::Selectable::Transition::none);
  // The coloured picture fills the same rectangle as the silhouette, and both preserve their
  // aspect. They need the same sprite to line up; neither has one yet, so both must be given it
  // before the bar is shown.
  auto& fill = kit::Picture(engine, "Fill", silhouette.transform(), Box::Fill(), "");
  fill.setType(engine::ui::Image::Type::filled);
  fill.setFillMethod(engine::ui::Image::FillMethod::vertical);
  fill.setFillOrigin(engine::ui::Image::originBottom);
  fill.setPreserveAspect(true);
  fill.setRaycastTarget(false);
  progress.setFillRect(fill.gameObject().getComponent<engine::ui::RectTransform>());
  auto& pill = kit::Picture(engine, "ProgressPill", silhouette.transform(),
                            Box::Centered({0.5f, 0}, {0, -50}, {560, 90}), "panel", kShade);
  pill.setRaycastTarget(false);
  auto& progressText =
      kit::Label(engine, "ProgressText", pill.transform(), Box::Fill(), "", 54, kCream);
  // The text is hidden separately from the silhouette that contains it, so showing the progress
  // bar does not by itself show the text or its value.
  progressText.gameObject().setActive(false);
  silhouette.gameObject().setActive(false);
  result._Slider = progress;
  result.sliderFillImage = fill;
  result.progressText = progressText;

  // The multiplier offer: the bar and the video control that pays the multiplier it points at.
  GameObject& offer = kit::Element(engine, "MultiplierOffer", root,
                                   Box::Centered({0.5f, 0.5f}, {0, -552}, {960, 340}));
  // Measured from the bottom of the 340-high offer, the bar spans 232 to 328 and its needle
  // reaches down to 205, while the button below spans 5 to 175. That leaves 30 units between
  // needle and button.
  result.sliderMultiplier =
      MultiplierBar(engine, offer.transform(), Box::Centered({0.5f, 1}, {0, -60}, {900, 96}));
  const engine::Ref<LevelComplete> screen(result);
  // SetMultiplier runs at the press, before the video is requested, so the choice is settled by
  // where the needle stood then and not by where it is once the video ends.
  auto& doubleCoins =
      VideoButton(engine, offer.transform(), "DoubleCoinButton",
                  Box::Centered({0.5f, 0}, {0, 90}, {640, 170}), "0", kDoubleCoinsVideo, [screen] {
                    if (screen) screen->SetMultiplier();
                  });
  // The button's caption doubles as the payout amount, so the result screen writes into the same
  // text that VideoButton laid out beside the video mark.
  result.doublecoinText =
      doubleCoins.transform().find("Caption")->gameObject().getComponent<engine::ui::Text>();
  kit::Picture(engine, "Coin", doubleCoins.transform(),
               Box::Centered({1, 0.5f}, {-70, 0}, {90, 90}), "coin")
      .setRaycastTarget(false);
  offer.setActive(false);
  // Despite its name, this field holds the whole offer and not just the button, so hiding it takes
  // the multiplier bar away too.
  result.doubleCoinButton = offer;

  // Above the banner at the bottom of the screen.
  auto& next =
      kit::TextButton(engine, "ContinueButton", root,
                      Box::Centered({0.5f, 0}, {0, 203}, {560, 106}), "CONTINUE", kBlue, [screen] {
                        if (screen) screen->OnContinue();
                      });
  kit::Confirm(next).gameObject().setActive(false);
  result.continueButton = next.gameObject();

  auto& claim =
      VideoButton(engine, root, "ClaimButton", Box::Centered({0.5f, 0.5f}, {0, -470}, {640, 170}),
                  "CLAIM", kClaimAnimalVideo);
  claim.transform().setLocalScale(kClosedScale);
  claim.gameObject().setActive(false);
  result.claimButton = claim.gameObject();
  auto& decline =
      kit::TextButton(engine, "LoseText", root, Box::Centered({0.5f, 0.5f}, {0, -630}, {420, 110}),
                      "NO THANKS", kGrey, [screen, game = engine::Ref<GameManager>(game)] {
                        // Declining tells the result screen first and the level flow second. Each
                        // reference is tested on its own, so one being gone does not stop the
                        // other call.
                        if (screen) screen->LoosIt();
                        if (game) game->LoseClaimAnimal();
                      });
  kit::Dismiss(decline).gameObject().setActive(false);
  result.loseText = decline.gameObject();

  auto& banner = kit::Picture(engine, "UnlockText", root,
                              Box::Centered({0.5f, 0.5f}, {0, 470}, {860, 170}), "panel", kOrange);
  banner.setRaycastTarget(false);
  kit::Label(engine, "Text", banner.transform(), Box::Fill(10), "NEW ANIMAL!", 96);
  banner.transform().setLocalScale(kClosedScale);
  banner.gameObject().setActive(false);
  result.unlockText = banner.gameObject();
  result.animalUnlockText =
      kit::Label(engine, "AnimalUnlockText", root,
                 Box::Centered({0.5f, 0.5f}, {0, 320}, {1000, 90}), "", 52, kInk);
  // This effect loops from the moment it is activated until it is hidden, unlike the one-shot
  // burst given to the HUD at the end.
  result.ps = ShownEffect(engine, root, "UnlockBurst", {0, 0}, kGold, true);
  result.ps->setActive(false);

  // The offer is added after the main parts of the screen so that its card and buttons come later
  // among the children and lie over them.
  SkinOffer(engine, result);

  panel.transform().setLocalScale(kClosedScale);
  panel.setActive(false);
  // Popups reads this field to connect its OK button to the result screen, so it has to be set
  // before that builder runs.
  ui.levelComplete = panel;
  ui.unlockEffect = Effect(engine, root, "UnlockEffect", {0, 200}, kGold);
}

// Builds the three pieces of a bonus level in the order a player meets them: the offer popup, the
// title banner shown over the course, and the closing panel with the reward. The closing panel
// swaps between two states that share the same places.
void BonusPanels(engine::Engine& engine, Transform& canvas, GameManager& game, UIManager& ui) {
  Transform* card = nullptr;

  GameObject& offer = Modal(engine, canvas, "BonusLevelPlayPopup", {900, 900}, card);
  kit::Label(engine, "Title", *card, Box::Centered({0.5f, 1}, {0, -110}, {860, 130}),
             "BONUS LEVEL!", 96, kGold);
  kit::Picture(engine, "Coins", *card, Box::Centered({0.5f, 0.5f}, {0, 110}, {220, 220}), "coin")
      .setRaycastTarget(false);
  kit::Label(engine, "Body", *card, Box::Centered({0.5f, 0.5f}, {0, -60}, {820, 130}),
             "Race the bonus course and win 3000 coins!", 48, kCream);
  // The button only requests the video; it does not close the popup, whereas the decline below
  // does nothing else.
  VideoButton(engine, *card, "PlayButton", Box::Centered({0.5f, 0}, {0, 230}, {600, 160}), "PLAY",
              kBonusPlayVideo);
  kit::Dismiss(kit::TextButton(engine, "NoThanks", *card,
                               Box::Centered({0.5f, 0}, {0, 80}, {380, 100}), "NO THANKS", kGrey,
                               [popup = engine::Ref<GameObject>(offer)] {
                                 if (popup) popup->setActive(false);
                               }));
  ui.bonusLevelPlayPopup = offer;

  // The banner is a direct child of the canvas and belongs to neither popup, so it can stay
  // visible while both are closed.
  GameObject& title =
      kit::Element(engine, "TitleBg", canvas, Box::Centered({0.5f, 1}, {0, -470}, {900, 170}));
  kit::Picture(engine, "Banner", title.transform(), Box::Fill(), "panel", kOrange)
      .setRaycastTarget(false);
  kit::Label(engine, "Text", title.transform(), Box::Fill(10), "BONUS LEVEL", 96);
  title.setActive(false);
  ui.titleBg = title;

  // From here on the shared pointer refers to this panel's card, so later children no longer land
  // on the offer popup.
  GameObject& panel = Modal(engine, canvas, "BonusLevelPanel", {920, 1300}, card);
  kit::Label(engine, "Title", *card, Box::Centered({0.5f, 1}, {0, -110}, {880, 130}),
             "BONUS COMPLETE!", 76, kGold);
  GameObject& coins = kit::Element(engine, "CoinBundle", *card,
                                   Box::Centered({0.5f, 0.5f}, {-180, 230}, {300, 300}));
  kit::Picture(engine, "Coin", coins.transform(), Box::Fill(20), "coin").setRaycastTarget(false);
  kit::Label(engine, "Amount", coins.transform(), Box::Centered({0.5f, 0}, {0, -30}, {300, 80}),
             "3000", 64, kGold);
  ui.coinBundle = coins;
  GameObject& skin = kit::Element(engine, "SkinBundle", *card,
                                  Box::Centered({0.5f, 0.5f}, {180, 230}, {300, 300}));
  ui.animalSkin = kit::Picture(engine, "AnimalSkin", skin.transform(), Box::Fill(20), "Leopard");
  kit::Label(engine, "Label", skin.transform(), Box::Centered({0.5f, 0}, {0, -30}, {300, 80}),
             "NEW SKIN", 50, kCream);
  // Only the coin reward is visible at first. The skin has its own place on the right, so showing
  // it does not require moving the coins.
  skin.setActive(false);
  ui.skinBundle = skin;

  auto& claim =
      VideoButton(engine, *card, "BonusClaim", Box::Centered({0.5f, 0.5f}, {0, -140}, {600, 170}),
                  "CLAIM", kBonusRewardVideo);
  ui.bonusClaim = claim.gameObject();
  auto& decline = kit::TextButton(engine, "BonusLossIt", *card,
                                  Box::Centered({0.5f, 0.5f}, {0, -350}, {420, 110}), "NO THANKS",
                                  kGrey, [game = engine::Ref<GameManager>(game)] {
                                    if (!game) return;
                                    // The loss is reported before the restart so that the
                                    // controller deals with the bonus while the finished level is
                                    // still the current one.
                                    game->OnBonusLossIt();
                                    game->OnRestartGame();
                                  });
  kit::Dismiss(decline).gameObject().setActive(false);
  ui.bonusLossIt = decline.gameObject();
  // The "CLAIMED!" label takes the place of the claim button at -140, and the continue button
  // takes that of the decline at -350. The members of each pair are meant to replace one another,
  // so showing the new one requires hiding the old.
  auto& claimed =
      kit::Label(engine, "ClaimText", *card, Box::Centered({0.5f, 0.5f}, {0, -140}, {700, 140}),
                 "CLAIMED!", 90, kGreen);
  claimed.gameObject().setActive(false);
  ui.claimText = claimed.gameObject();
  auto& next = kit::TextButton(engine, "BonusClaimContinue", *card,
                               Box::Centered({0.5f, 0.5f}, {0, -350}, {560, 150}), "CONTINUE",
                               kBlue, Restart(game));
  kit::Confirm(next).gameObject().setActive(false);
  ui.bonusClaimContinue = next.gameObject();
  // Both bursts are centred at height 230, midway between the coin and skin bundles. They come
  // from Effect, so they stay silent until they are activated and played.
  ui.claimAnimalBackEffect = Effect(engine, *card, "ClaimBackEffect", {0, 230}, kGold);
  ui.claimAnimalFrontEffect = Effect(engine, *card, "ClaimFrontEffect", {0, 230}, kWhite);

  panel.transform().setLocalScale(kClosedScale);
  ui.bonusLevelPanel = panel;
}

// Sets up the coins that fly from the middle of the result screen to the balance. The animator
// lives on an object of its own outside the canvas and is given the canvas, the start area and the
// landing point by reference.
void CoinShower(engine::Engine& engine, Transform& canvas, UIManager& ui) {
  GameObject& area = kit::Element(engine, "CoinSpawnArea", canvas,
                                  Box::Centered({0.5f, 0.5f}, {0, 160}, {900, 260}));
  ui.coinSpawnArea = area;

  auto& coins = engine.createObject("CoinAnimator").addComponent<KALDOR::CoinAnimator>();
  coins._canvas = canvas.gameObject();
  // CoinBalance must already have run: ui.goldGO and its child named "Coin" are both used without
  // a check.
  coins._destination = ui.goldGO->transform().find("Coin")->gameObject();
  // Coins start inside the 900 x 260 area, which spans 30 to 290 units above the screen's centre,
  // because both flags below are set.
  coins._customArea = area.getComponent<engine::ui::RectTransform>();
  coins._useCustomArea = true;
  coins._shouldBeInsideTheArea = true;
  coins._coinSprite = engine::ui::Sprites::get("coin");
  coins._size = {80, 80};
  // One coin pops up with each of the reward's ten coin sounds (0.085 s apart); the crowd then
  // gathers for a second and lands on the balance as the reward is banked.
  coins._coinSimulationType = KALDOR::CoinSimulationType::Crowd;
  coins._amount = 10;
  // Ten coins have nine gaps between them, so the last one appears 0.765 s after the first.
  // Changing the amount or the delay pulls the coins out of step with the sounds.
  coins._delay = 0.085f;
  coins._timeToReachDestination = 0.4f;
}

// Builds four independent overlays: the message popup, the terms of service, the developer panel
// and the animal unlock popup. Each starts hidden, and all of them come after the race's panels.
// The message popup serves several owners, so its parts are handed to the skin manager, the level
// flow and the result screen.
void Popups(engine::Engine& engine, Transform& canvas, GameManager& game, UIManager& ui) {
  Transform* card = nullptr;

  GameObject& popup = Modal(engine, canvas, "MessagePopup", {880, 640}, card);
  auto& title = kit::Label(engine, "Title", *card, Box::Centered({0.5f, 1}, {0, -100}, {840, 120}),
                           "", 72, kGold);
  auto& content = kit::Label(engine, "Content", *card,
                             Box::Centered({0.5f, 0.5f}, {0, 10}, {820, 200}), "", 48, kCream);
  // Found by type: the skin manager registers its instance only once the scene is built.
  if (SkinManager* skins = engine.findObjectOfType<SkinManager>()) {
    skins->popup = popup;
    skins->popupTitle = title;
    skins->popupContent = content;
  }
  // If there is no result screen the pointer stays null, the reference made from it is empty, and
  // the OK button simply closes the popup.
  auto* result = ui.levelComplete ? ui.levelComplete->getComponent<LevelComplete>() : nullptr;
  auto& ok = kit::TextButton(
      engine, "PopupOkButton", *card, Box::Centered({0.5f, 0}, {0, 110}, {360, 130}), "OK", kGreen,
      [popup = engine::Ref<GameObject>(popup), screen = engine::Ref<LevelComplete>(result)] {
        // The popup is closed before the result screen reacts, so a message opened by that
        // reaction would not be hidden again by this handler.
        if (popup) popup->setActive(false);
        if (screen) screen->OnPopupOk();
      });
  kit::Confirm(ok);
  game.PopupOkButton = ok.gameObject();
  if (result) result->PopupOkButton = ok.gameObject();

  GameObject& terms = kit::Element(engine, "TOSManager", canvas, Box::Fill());
  auto& tos = terms.addComponent<TOSManager>();
  kit::Backdrop(engine, terms.transform());
  const engine::Ref<TOSManager> tosRef(tos);
  // One handler serves the accept buttons of both the short notice and the full text, so both ways
  // of agreeing do exactly the same.
  auto accept = [tosRef] {
    if (tosRef) tosRef->AcceptTOS();
  };
  auto& notice = kit::Picture(engine, "ShortPanel", terms.transform(),
                              Box::Centered({0.5f, 0}, {0, 420}, {980, 620}), "panel", kCard);
  auto& noticeText = kit::Label(
      engine, "Text", notice.transform(), Box::Centered({0.5f, 1}, {0, -170}, {900, 260}),
      "By playing you agree to our <link=\"terms\"><color=#7FB2FF>Terms of Service</color></link> "
      "and <link=\"privacy\"><color=#7FB2FF>Privacy Policy</color></link>.",
      50, kCream);
  // The text must take presses itself, or its links could not be tapped. The link ids in the
  // markup, "terms" and "privacy", have to match the keys given to the link handler below.
  noticeText.setRaycastTarget(true);
  auto& links = noticeText.gameObject().addComponent<HandleTMPLinks>();
  // Both entries are assigned together, so without the settings neither link gets a target, not
  // even the terms one, whose address does not come from the settings.
  if (const auto settings = KALDOR::GameSettings::Instance())
    links.linksToOpen = {{"terms", kTermsOfService}, {"privacy", settings->PrivacyPolicy()}};
  kit::Confirm(kit::TextButton(engine, "Accept", notice.transform(),
                               Box::Centered({0.5f, 0}, {150, 110}, {380, 130}), "ACCEPT", kGreen,
                               accept));
  kit::TextButton(engine, "Info", notice.transform(),
                  Box::Centered({0.5f, 0}, {-230, 110}, {300, 110}), "READ", kGrey, [tosRef] {
                    if (tosRef) tosRef->PressInfo();
                  });
  auto& full = kit::Picture(engine, "LongPanel", terms.transform(),
                            Box::Centered({0.5f, 0.5f}, {0, 0}, {980, 1500}), "panel", kCard);
  kit::Label(engine, "Text", full.transform(), Box::Fill(60),
             "Terms of Service\n\nWildshift is offered as it is. Progress is kept on this device. "
             "Ads are shown by our partners, who may use an advertising identifier to choose "
             "them.\n\nPrivacy Policy\n\nWe keep no account and collect no personal details. "
             "Game events (levels played, ads watched) are counted to improve the game.",
             44, kCream, engine::ui::TextAnchor::upperLeft);
  kit::TextButton(engine, "PrivacyPolicy", full.transform(),
                  Box::Centered({0.5f, 0}, {0, 290}, {560, 110}), "PRIVACY POLICY", kBlue,
                  [game = engine::Ref<GameManager>(game)] {
                    // The settings are fetched again at the press, so the button uses the address
                    // current at that time and does nothing if there are none.
                    const auto settings = KALDOR::GameSettings::Instance();
                    if (game && settings) game->OnRedirectToLink(settings->PrivacyPolicy());
                  });
  kit::Confirm(kit::TextButton(engine, "Accept", full.transform(),
                               Box::Centered({0.5f, 0}, {0, 110}, {380, 130}), "ACCEPT", kGreen,
                               accept));
  // Only the long text is hidden inside the root. Activating the root therefore opens on the short
  // notice, and the long panel has to be switched on separately.
  full.gameObject().setActive(false);
  tos.shortPanel = notice.gameObject();
  tos.longPanel = full.gameObject();
  terms.setActive(false);
  game.tosManager = tos;

  GameObject& debug = Modal(engine, canvas, "DebugLevelPanel", {900, 1100}, card);
  kit::Label(engine, "Title", *card, Box::Centered({0.5f, 1}, {0, -90}, {860, 110}),
             "GO TO LEVEL INDEX", 60, kCream);
  auto& field = kit::Picture(engine, "Index", *card,
                             Box::Centered({0.5f, 1}, {0, -230}, {500, 120}), "panel", kCream);
  auto& input = field.gameObject().addComponent<engine::ui::InputField>();
  input.setTextComponent(
      &kit::Label(engine, "Text", field.transform(), Box::Fill(16), "", 60, kInk));
  // Three characters cap the number at 999, far inside the range of int.
  input.setCharacterLimit(3);
  kit::TextButton(
      engine, "Go", *card, Box::Centered({0.5f, 1}, {0, -380}, {300, 120}), "GO", kGreen,
      [game = engine::Ref<GameManager>(game), in = engine::Ref(input)] {
        if (!game || !in) return;
        // stoi throws on empty text or text that does not start with a number, and the handler
        // turns that into a warning instead of letting it escape the button press. It accepts a
        // leading number, so "7x" gives 7, and it passes on a negative such as -1 unchanged.
        try {
          game->OnChangeLevel(std::stoi(in->text()));
        } catch (const std::exception&) {
          engine::Log::warning("Debug level panel: \"" + in->text() + "\" is not a level index");
        }
      });
  const engine::Ref<GameManager> flow(game);
  kit::TextButton(engine, "DebugMode", *card, Box::Centered({0.5f, 0}, {0, 480}, {620, 110}),
                  "DEBUG MODE", kOrange, [flow] {
                    // The flag is read when the button is pressed, so each press asks for the
                    // opposite of the current mode, even if something else changed it meanwhile.
                    if (flow) flow->OnChangeDebugMode(!flow->isDebugMode);
                  });
  kit::TextButton(engine, "MediationDebugger", *card,
                  Box::Centered({0.5f, 0}, {0, 340}, {620, 110}), "MEDIATION DEBUGGER", kBlue,
                  [flow] {
                    if (flow) flow->OpenDebugger();
                  });
  kit::TextButton(engine, "TestAttribution", *card, Box::Centered({0.5f, 0}, {0, 200}, {620, 110}),
                  "TEST ATTRIBUTION", kBlue, [flow] {
                    if (flow) flow->TestAttribution();
                  });
  kit::Dismiss(kit::TextButton(engine, "Close", *card,
                               Box::Centered({0.5f, 0}, {0, 70}, {300, 100}), "CLOSE", kGrey,
                               [panel = engine::Ref<GameObject>(debug)] {
                                 if (panel) panel->setActive(false);
                               }));
  ui.debugLevelPanel = debug;

  // The animal unlock popup with its video control; an unlock hides the control.
  GameObject& unlock = Modal(engine, canvas, "AnimalUnlockPopup", {880, 640}, card);
  kit::Label(engine, "Title", *card, Box::Centered({0.5f, 1}, {0, -100}, {840, 120}), "NEW ANIMAL!",
             80, kGold);
  // This control requests the same video index as the claim button of the result screen, so
  // whatever handles that reward must cope with either of them being its source.
  ui.watchVideoButton =
      VideoButton(engine, *card, "WatchVideoButton", Box::Centered({0.5f, 0}, {0, 130}, {600, 160}),
                  "UNLOCK", kClaimAnimalVideo)
          .gameObject();
  ui.animalUnlockPopup = unlock;
}

// Describes a short message that is created without a parent and anchored 720 units below the top
// centre of whatever it is placed under. The factory captures nothing, so it does not depend on
// the canvas or its panels staying alive.
engine::Template NotificationTemplate() {
  return engine::Template("Notification", [](engine::Engine& engine) -> GameObject& {
    GameObject& toast = engine::ui::createUiObject(engine, "Notification", nullptr);
    toast.getComponent<engine::ui::RectTransform>()->set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                                         {0, -720}, {940, 150});
    auto& back = toast.addComponent<engine::ui::Image>();
    back.setSprite("panel");
    back.setType(engine::ui::Image::Type::sliced);
    back.setColor({0.1f, 0.1f, 0.14f, 0.92f});
    // The message may lie over buttons, so it must not take the presses meant for them.
    back.setRaycastTarget(false);
    kit::Label(engine, "Message", toast.transform(), Box::Fill(16), "", 54, kCream);
    auto& animator = toast.addComponent<engine::Animator>();
    animator.setController(
        engine::Assets::load<engine::AnimatorController>(kNotificationController));
    // The punch is a brief swell that springs back, so the message ends at its normal scale after
    // 0.35 s.
    engine::tween::punchScale(toast, glm::vec3(0.15f), 0.35f);
    return toast;
  });
}

// Describes a one-shot golden burst of 30 particles, returned inactive, so its user has to
// activate it. Its scale is far smaller than that of the panels' effects: at speed 6 for 0.8 s a
// particle travels 4.8 units, against about 504 for a burst on the canvas. Values must not be
// copied from one to the other.
engine::Template UpgradeEffectTemplate() {
  return engine::Template("UpgradeEffect", [](engine::Engine& engine) -> GameObject& {
    GameObject& root = engine::ui::createUiObject(engine, "UpgradeEffect", nullptr);
    auto& effect = root.addComponent<engine::ParticleSystem>();
    effect.loop = false;
    effect.duration = 1;
    effect.startLifetime = 0.8f;
    effect.startSpeed = 6;
    effect.startSize = 0.5f;
    effect.startColor = kGold;
    effect.rateOverTime = 0;
    effect.bursts = {{0, 30}};
    root.setActive(false);
    return root;
  });
}

}  // namespace scenes::panels
