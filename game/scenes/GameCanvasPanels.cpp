#include "game/scenes/GameCanvasPanels.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Assets.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiObjects.h"
#include "game/ads/AdCaller.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/progression/LevelComplete.h"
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
constexpr int kBonusRewardVideo = 5;
constexpr int kBonusPlayVideo = 6;

constexpr const char* kNotificationController = "ui/Notification";
constexpr const char* kTermsOfService = "https://wildshift.example.com/terms";

// Panels that open with a scale tween start small.
constexpr glm::vec3 kClosedScale{0.3f, 0.3f, 1};

// A full-screen panel with a backdrop and a centred card, hidden.
GameObject& Modal(engine::Engine& engine, Transform& canvas, std::string name, glm::vec2 cardSize,
                  Transform*& card) {
  GameObject& panel = kit::Element(engine, std::move(name), canvas, Box::Fill());
  kit::Backdrop(engine, panel.transform());
  card = &kit::Picture(engine, "Card", panel.transform(),
                       Box::Centered({0.5f, 0.5f}, {0, 0}, cardSize), "panel", kCard)
              .transform();
  panel.setActive(false);
  return panel;
}

engine::ui::Button& VideoButton(engine::Engine& engine, Transform& parent, std::string name,
                                const Box& box, std::string caption, int requestIndex) {
  auto& button =
      kit::TextButton(engine, std::move(name), parent, box, std::move(caption), kGreen, {});
  // The caption makes room for the video mark on its left.
  auto* label =
      button.transform().find("Caption")->gameObject().getComponent<engine::ui::RectTransform>();
  label->set({0, 0}, {1, 1}, {1, 0.5f}, {-12, 0}, {-box.size.y * 0.9f, -24});
  kit::Picture(engine, "Video", button.transform(),
               Box::Centered({0, 0.5f}, {box.size.y * 0.55f, 0}, glm::vec2(box.size.y * 0.6f)),
               "play")
      .setRaycastTarget(false);
  auto& caller = button.gameObject().addComponent<AdCaller>();
  button.onClick().addListener([caller = engine::Ref<AdCaller>(caller), requestIndex] {
    if (caller) caller->CallRewardedAd(requestIndex);
  });
  return button;
}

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

std::function<void()> Restart(GameManager& game) {
  return [game = engine::Ref<GameManager>(game)] {
    if (game) game->OnRestartGame();
  };
}

}  // namespace

void GameOver(engine::Engine& engine, Transform& canvas, GameManager& game, UIManager& ui) {
  GameObject& panel = kit::Element(engine, "GameOver", canvas, Box::Fill());
  Transform& root = panel.transform();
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

  panel.transform().setLocalScale(kClosedScale);
  panel.setActive(false);
  ui.gameover = panel;
}

void ResultScreen(engine::Engine& engine, Transform& canvas, GameManager& game, UIManager& ui) {
  GameObject& panel = kit::Element(engine, "LevelComplete", canvas, Box::Fill());
  Transform& root = panel.transform();
  auto& result = panel.addComponent<LevelComplete>();

  kit::Picture(engine, "Bg", root, Box::Fill(), "", {0, 0, 0, 0.9f});
  GameObject& stars =
      kit::Element(engine, "Stars", root, Box::Centered({0.5f, 1}, {0, -420}, {760, 260}));
  for (int i = 0; i < 3; ++i) {
    const float x = (i - 1) * 250.0f;
    const float y = i == 1 ? 40.0f : 0.0f;
    kit::Picture(engine, "Star" + std::to_string(i), stars.transform(),
                 Box::Centered({0.5f, 0.5f}, {x, y}, {220, 220}), "star", {0.25f, 0.25f, 0.3f, 1});
  }

  // The unlock area is the screen's third child.
  GameObject& unlock =
      kit::Element(engine, "UnlockArea", root, Box::Centered({0.5f, 0.5f}, {0, 60}, {900, 700}));
  auto& bar =
      kit::Picture(engine, "Progress", unlock.transform(),
                   Box::Centered({0.5f, 0.5f}, {0, 60}, {320, 320}), "circle", {0, 0, 0, 0.6f});
  bar.gameObject().addComponent<engine::ui::Slider>().setInteractable(false);
  bar.gameObject().setActive(false);
  kit::Label(engine, "ProgressText", unlock.transform(),
             Box::Centered({0.5f, 0.5f}, {0, -170}, {900, 90}), "", 56, kCream)
      .gameObject()
      .setActive(false);
  kit::Label(engine, "AnimalUnlockText", unlock.transform(),
             Box::Centered({0.5f, 0.5f}, {0, -260}, {900, 80}), "", 48, kGold);

  GameObject& earn =
      kit::Element(engine, "EarnCoins", root, Box::Centered({0.5f, 1}, {0, -640}, {500, 120}));
  kit::Picture(engine, "Coin", earn.transform(), Box::Centered({0, 0.5f}, {60, 0}, {110, 110}),
               "coin")
      .setRaycastTarget(false);
  result.coinText = kit::Label(engine, "CoinText", earn.transform(),
                               {{0, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-130, 0}}, "+0", 80, kGold,
                               engine::ui::TextAnchor::middleLeft);
  earn.setActive(false);
  kit::Label(engine, "ResultText", root, Box::Centered({0.5f, 1}, {0, -180}, {1000, 150}), "", 110,
             kGold)
      .gameObject()
      .setActive(false);

  auto& doubleCoins =
      VideoButton(engine, root, "DoubleCoinButton", Box::Centered({0.5f, 0}, {0, 520}, {640, 170}),
                  "MORE COINS", kDoubleCoinsVideo);
  doubleCoins.gameObject().setActive(false);
  result.doubleCoinButton = doubleCoins.gameObject();

  kit::Confirm(kit::TextButton(engine, "ContinueButton", root,
                               Box::Centered({0.5f, 0}, {0, 300}, {560, 150}), "CONTINUE", kBlue,
                               Restart(game)));

  VideoButton(engine, root, "ClaimButton", Box::Centered({0.5f, 0}, {0, 520}, {640, 170}), "CLAIM",
              kClaimAnimalVideo)
      .gameObject()
      .setActive(false);
  kit::Dismiss(kit::TextButton(engine, "LoseText", root,
                               Box::Centered({0.5f, 0}, {0, 340}, {420, 110}), "NO THANKS", kGrey,
                               [game = engine::Ref<GameManager>(game)] {
                                 if (game) game->LoseClaimAnimal();
                               }))
      .gameObject()
      .setActive(false);
  kit::Label(engine, "UnlockText", root, Box::Centered({0.5f, 0.5f}, {0, 480}, {1000, 130}),
             "NEW ANIMAL!", 96, kGold)
      .gameObject()
      .setActive(false);

  panel.transform().setLocalScale(kClosedScale);
  panel.setActive(false);
  ui.levelComplete = panel;
  ui.unlockEffect = Effect(engine, root, "UnlockEffect", {0, 200}, kGold);
}

void BonusPanels(engine::Engine& engine, Transform& canvas, GameManager& game, UIManager& ui) {
  Transform* card = nullptr;

  GameObject& offer = Modal(engine, canvas, "BonusLevelPlayPopup", {900, 900}, card);
  kit::Label(engine, "Title", *card, Box::Centered({0.5f, 1}, {0, -110}, {860, 130}),
             "BONUS LEVEL!", 96, kGold);
  kit::Picture(engine, "Coins", *card, Box::Centered({0.5f, 0.5f}, {0, 110}, {220, 220}), "coin")
      .setRaycastTarget(false);
  kit::Label(engine, "Body", *card, Box::Centered({0.5f, 0.5f}, {0, -60}, {820, 130}),
             "Race the bonus course and win 3000 coins!", 48, kCream);
  VideoButton(engine, *card, "PlayButton", Box::Centered({0.5f, 0}, {0, 230}, {600, 160}), "PLAY",
              kBonusPlayVideo);
  kit::Dismiss(kit::TextButton(engine, "NoThanks", *card,
                               Box::Centered({0.5f, 0}, {0, 80}, {380, 100}), "NO THANKS", kGrey,
                               [popup = engine::Ref<GameObject>(offer)] {
                                 if (popup) popup->setActive(false);
                               }));
  ui.bonusLevelPlayPopup = offer;

  GameObject& title =
      kit::Element(engine, "TitleBg", canvas, Box::Centered({0.5f, 1}, {0, -470}, {900, 170}));
  kit::Picture(engine, "Banner", title.transform(), Box::Fill(), "panel", kOrange)
      .setRaycastTarget(false);
  kit::Label(engine, "Text", title.transform(), Box::Fill(10), "BONUS LEVEL", 96);
  title.setActive(false);
  ui.titleBg = title;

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
                                    game->OnBonusLossIt();
                                    game->OnRestartGame();
                                  });
  kit::Dismiss(decline).gameObject().setActive(false);
  ui.bonusLossIt = decline.gameObject();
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
  ui.claimAnimalBackEffect = Effect(engine, *card, "ClaimBackEffect", {0, 230}, kGold);
  ui.claimAnimalFrontEffect = Effect(engine, *card, "ClaimFrontEffect", {0, 230}, kWhite);
  ui.coinSpawnArea = kit::Element(engine, "CoinSpawnArea", *card,
                                  Box::Centered({0.5f, 0.5f}, {0, 230}, {300, 300}));

  panel.transform().setLocalScale(kClosedScale);
  ui.bonusLevelPanel = panel;
}

void Popups(engine::Engine& engine, Transform& canvas, GameManager& game, UIManager& ui) {
  Transform* card = nullptr;

  GameObject& popup = Modal(engine, canvas, "MessagePopup", {880, 640}, card);
  kit::Label(engine, "Title", *card, Box::Centered({0.5f, 1}, {0, -100}, {840, 120}), "", 72,
             kGold);
  kit::Label(engine, "Content", *card, Box::Centered({0.5f, 0.5f}, {0, 10}, {820, 200}), "", 48,
             kCream);
  auto& ok = kit::TextButton(engine, "PopupOkButton", *card,
                             Box::Centered({0.5f, 0}, {0, 110}, {360, 130}), "OK", kGreen,
                             [popup = engine::Ref<GameObject>(popup)] {
                               if (popup) popup->setActive(false);
                             });
  kit::Confirm(ok);
  game.PopupOkButton = ok.gameObject();

  GameObject& terms = kit::Element(engine, "TOSManager", canvas, Box::Fill());
  auto& tos = terms.addComponent<TOSManager>();
  kit::Backdrop(engine, terms.transform());
  const engine::Ref<TOSManager> tosRef(tos);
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
  noticeText.setRaycastTarget(true);
  auto& links = noticeText.gameObject().addComponent<HandleTMPLinks>();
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
                    const auto settings = KALDOR::GameSettings::Instance();
                    if (game && settings) game->OnRedirectToLink(settings->PrivacyPolicy());
                  });
  kit::Confirm(kit::TextButton(engine, "Accept", full.transform(),
                               Box::Centered({0.5f, 0}, {0, 110}, {380, 130}), "ACCEPT", kGreen,
                               accept));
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
  input.setCharacterLimit(3);
  kit::TextButton(
      engine, "Go", *card, Box::Centered({0.5f, 1}, {0, -380}, {300, 120}), "GO", kGreen,
      [game = engine::Ref<GameManager>(game), in = engine::Ref(input)] {
        if (!game || !in) return;
        try {
          game->OnChangeLevel(std::stoi(in->text()));
        } catch (const std::exception&) {
          engine::Log::warning("Debug level panel: \"" + in->text() + "\" is not a level index");
        }
      });
  const engine::Ref<GameManager> flow(game);
  kit::TextButton(engine, "DebugMode", *card, Box::Centered({0.5f, 0}, {0, 480}, {620, 110}),
                  "DEBUG MODE", kOrange, [flow] {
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
  ui.watchVideoButton =
      VideoButton(engine, *card, "WatchVideoButton", Box::Centered({0.5f, 0}, {0, 130}, {600, 160}),
                  "UNLOCK", kClaimAnimalVideo)
          .gameObject();
  ui.animalUnlockPopup = unlock;
}

engine::Template NotificationTemplate() {
  return engine::Template("Notification", [](engine::Engine& engine) -> GameObject& {
    GameObject& toast = engine::ui::createUiObject(engine, "Notification", nullptr);
    toast.getComponent<engine::ui::RectTransform>()->set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                                         {0, -720}, {940, 150});
    auto& back = toast.addComponent<engine::ui::Image>();
    back.setSprite("panel");
    back.setType(engine::ui::Image::Type::sliced);
    back.setColor({0.1f, 0.1f, 0.14f, 0.92f});
    back.setRaycastTarget(false);
    kit::Label(engine, "Message", toast.transform(), Box::Fill(16), "", 54, kCream);
    auto& animator = toast.addComponent<engine::Animator>();
    animator.setController(
        engine::Assets::load<engine::AnimatorController>(kNotificationController));
    engine::tween::punchScale(toast, glm::vec3(0.15f), 0.35f);
    return toast;
  });
}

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
