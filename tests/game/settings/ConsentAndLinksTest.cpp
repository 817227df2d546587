// The terms notice, the consent control, links in rich text, the start-up tracking note and the
// splash decal with its clean-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AppServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/settings/ATTCheck.h"
#include "game/settings/ClearParticle.h"
#include "game/settings/HandleTMPLinks.h"
#include "game/settings/PrivacyButton.h"
#include "game/settings/Splash.h"
#include "game/settings/TOSManager.h"
#include "game/settings/kaldor/GameSettings.h"
#include "tests/game/flow/FlowScene.h"

namespace {

// The game scene with helpers that work on it as a player does, by pointer clicks at window
// pixels, and that read back the links the engine was asked to open. Tests call Load() or
// LoadLaterLevel() themselves, since the scene has to be there before Find() is used.
class ConsentAndLinks : public FlowScene {
 protected:
  // The path is relative to the main canvas. Inactive objects are found too, which the checks on
  // hidden panels need.
  engine::GameObject& Find(const std::string& path) {
    engine::Transform* found = Hud().mainCanvas->transform().find(path);
    EXPECT_NE(found, nullptr) << path;
    return found->gameObject();
  }
  // A returning player: the level flow offers the terms from the second level on.
  void LoadLaterLevel() {
    // The counter is stored before Load(), so that the scene starts with it.
    Store(StoredKeys::LevelCounter, 2);
    Load();
  }
  TOSManager& Terms() { return *Find("TOSManager").getComponent<TOSManager>(); }
  engine::ui::Text& Notice() {
    return *Find("TOSManager/ShortPanel/Text").getComponent<engine::ui::Text>();
  }

  // A click at a point of a text, in the text's own coordinates.
  void ClickAt(const engine::ui::Text& text, glm::vec2 local) {
    const glm::vec3 world = text.transform().transformPoint(glm::vec3(local, 0));
    // The text's point becomes a canvas point, and the canvas scale factor turns that into window
    // pixels: at a factor of 2, canvas point (100, 50) is pixel (200, 100).
    const glm::vec2 pixel = glm::vec2(world) * text.rectTransform()->canvas()->scaleFactor();
    auto& input = engine.system<engine::Input>();
    // Press and release go into separate frames, so the UI sees a pointer held for a frame and
    // then let go.
    input.pointerDown(0, pixel);
    engine.runFrame();
    input.pointerUp(0, pixel);
    engine.runFrame();
  }
  // A click on the middle of the text's first box of the link.
  void ClickLink(const engine::ui::Text& text, const std::string& id) {
    const engine::ui::TextLayout& layout = text.layout();
    // A box stores an index into links(), not the id itself. A missing id is reported as a
    // failure, and no click is made.
    for (const auto& box : layout.linkBoxes())
      if (layout.links()[box.link] == id) return ClickAt(text, box.box.center());
    ADD_FAILURE() << "no link " << id;
  }
  std::vector<std::string> Opened() {
    std::vector<std::string> urls;
    for (const auto& command : engine.system<engine::AppServices>().linkCommands())
      urls.push_back(command.back());
    return urls;
  }
};

TEST_F(ConsentAndLinks, TheTermsShowUntilAcceptedAndAcceptingHidesThemForGood) {
  LoadLaterLevel();
  EXPECT_TRUE(Find("TOSManager").activeSelf());
  EXPECT_TRUE(Find("TOSManager/ShortPanel").activeSelf());
  EXPECT_FALSE(Find("TOSManager/LongPanel").activeSelf());
  Terms().PressInfo();
  EXPECT_FALSE(Find("TOSManager/ShortPanel").activeSelf());
  EXPECT_TRUE(Find("TOSManager/LongPanel").activeSelf());

  Find("TOSManager/LongPanel/Accept").getComponent<engine::ui::Button>()->press();
  EXPECT_FALSE(Find("TOSManager").activeSelf());
  EXPECT_EQ(Stored(StoredKeys::AcceptTOS), 1);
  // Written through to the file at once: a second connection sees it.
  engine::PrefsStore other;
  other.open(folder.path());
  EXPECT_TRUE(other.hasKey(StoredKeys::AcceptTOS));

  // Once accepted, showing the terms hides them even with both panels shown.
  Find("TOSManager").setActive(true);
  Find("TOSManager/ShortPanel").setActive(true);
  Find("TOSManager/LongPanel").setActive(true);
  Terms().ShowTOS();
  EXPECT_FALSE(Find("TOSManager").activeSelf());
}

TEST_F(ConsentAndLinks, TheNoticesLinksOpenTheirPagesAndAClickBesideThemNothing) {
  LoadLaterLevel();
  engine.runFrame();
  // The point is 300 units left of the first link's box, so it hits no link.
  ClickAt(Notice(), Notice().layout().linkBoxes().front().box.min - glm::vec2(300, 0));
  EXPECT_TRUE(Opened().empty());
  ClickLink(Notice(), "privacy");
  ClickLink(Notice(), "terms");
  // The exact list also proves the order and that a click opens its page once.
  EXPECT_EQ(Opened(), (std::vector<std::string>{KALDOR::GameSettings::Instance()->PrivacyPolicy(),
                                                "https://wildshift.example.com/terms"}));
}

TEST_F(ConsentAndLinks, TheFirstEntryOfALinkIdOpensAndOtherSchemesAreRefused) {
  LoadLaterLevel();
  engine.runFrame();
  auto& links = *Notice().getComponent<HandleTMPLinks>();
  // The "other" entry stands in front to show that the id decides, not the position; of the two
  // "terms" entries the first wins.
  links.linksToOpen = {{"other", "https://example.com/other"},
                       {"terms", "https://example.com/first"},
                       {"terms", "https://example.com/second"}};
  ClickLink(Notice(), "terms");
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.com/first"});

  // Two of these have a scheme that is not a web one, and two start with a dash. The last holds a
  // web address, so finding one somewhere inside the text is not enough to let it through.
  for (const char* url : {"javascript:alert(document.cookie)", "file:///etc/passwd", "-x",
                          "--new-window https://example.com"}) {
    SCOPED_TRACE(url);
    engine::LogCapture log;
    links.linksToOpen = {{"privacy", url}};
    ClickLink(Notice(), "privacy");
    EXPECT_EQ(log.count(engine::LogLevel::warning, "Links: refused"), 1);
  }
  // The one entry is the page opened before the loop. The refused links added nothing.
  EXPECT_EQ(Opened().size(), 1u);

  links.linksToOpen = {{"nothing-here", "https://example.com/unused"}};
  ClickLink(Notice(), "terms");
  EXPECT_EQ(Opened().size(), 1u) << "a link with no entry does nothing";
}

TEST_F(ConsentAndLinks, TheConsentControlShowsOnlyForTheDetailedFlowAndNotesItsEnd) {
  Load();
  EXPECT_FALSE(Find("MainPage/ConsentButton").activeSelf());

  auto& ads = engine.system<engine::AdMediation>();
  ads.settings().configuration.consentFlowType = engine::ConsentFlowType::detailed;
  // The flow type is set before initialize(), and the two seconds let the start-up finish. The
  // scene is then loaded again so that the page is built with the ads ready.
  ads.initialize("sdk-key");
  RunSeconds(2);
  ASSERT_TRUE(ads.isInitialized());
  Load();
  ASSERT_TRUE(Find("MainPage/ConsentButton").activeSelf());

  engine::LogCapture log;
  Find("MainPage/ConsentButton").getComponent<engine::ui::Button>()->press();
  EXPECT_TRUE(ads.consentFlowShowing());
  // The error is set while the first flow is still up, so the second press meets a flow in
  // progress, and the wait then lets the first run out.
  ads.settings().consentFlowError = engine::AdError{-1, "user left"};
  Find("MainPage/ConsentButton").getComponent<engine::ui::Button>()->press();
  RunSeconds(ads.settings().consentFlowSeconds + 0.5);
  // The first flow completed, the second found one showing: both end the same way.
  EXPECT_EQ(log.count(engine::LogLevel::info, "Flow Completed"), 2);
}

TEST(ATTCheck, NotesOnceOffIOSThatNoTrackingAuthorizationIsAsked) {
  for (auto [platform, lines] : {std::pair{engine::Platform::linuxDesktop, 1},
                                 {engine::Platform::android, 1},
                                 {engine::Platform::ios, 0}}) {
    engine::Engine engine;
    engine.system<engine::AppServices>().setPlatform(platform);
    engine::LogCapture log;
    engine.createObject("ATTCheck").addComponent<ATTCheck>();
    // Three frames show that the note is written once and not in each frame.
    engine.runFrames(3);
    EXPECT_EQ(log.count("App tracking authorization status is not requested"), lines)
        << engine::toString(platform);
  }
}

TEST(Splash, EachSplashGetsItsOwnMaterialAndTheSharedOneStaysAsItWas) {
  engine::Engine engine;
  auto shared = std::make_shared<engine::Material>("Splash");
  std::vector<std::shared_ptr<const engine::Texture>> pictures;
  for (int i = 0; i < 3; ++i)
    pictures.push_back(std::make_shared<engine::Texture>("Splash" + std::to_string(i), 4, 4));
  int particles = 0;
  // The template builds its object through this function, so the counter tells how many copies
  // were made. The 270 degree turn is looked for on the copies below.
  const engine::Template particle("Drops", [&](engine::Engine& e) -> engine::GameObject& {
    ++particles;
    engine::GameObject& drops = e.createObject("Drops");
    drops.transform().setLocalEulerAngles({270, 0, 0});
    drops.addComponent<ClearParticle>();
    return drops;
  });

  std::vector<Splash*> splashes;
  for (int i = 0; i < 6; ++i) {
    engine::GameObject& object = engine.createObject("Splash");
    object.transform().setPosition({static_cast<float>(i), 0, 10});
    auto& projector = object.addComponent<engine::Projector>();
    projector.setMaterial(shared);
    auto& splash = object.addComponent<Splash>();
    // The fields are filled before the first frame, in which the splash does its set-up.
    splash.Effect = projector;
    splash.m_Texture = pictures;
    splash.Particle = particle;
    splashes.push_back(&splash);
  }
  engine.runFrame();

  // A texture set on the shared material would show on all six splashes at once.
  EXPECT_FALSE(shared->hasTexture("_ShadowTex"));
  std::vector<engine::Material*> materials;
  for (Splash* splash : splashes) {
    const auto& own = splash->Effect->material();
    EXPECT_NE(own, shared);
    // Six splashes draw from three pictures, so pictures repeat; the materials must not.
    EXPECT_TRUE(std::find(materials.begin(), materials.end(), own.get()) == materials.end());
    materials.push_back(own.get());
    EXPECT_TRUE(std::find(pictures.begin(), pictures.end(), own->getTexture("_ShadowTex")) !=
                pictures.end());
    EXPECT_GE(splash->Effect->orthographicSize(), Splash::kMinSize);
    EXPECT_LE(splash->Effect->orthographicSize(), Splash::kMaxSize);
  }
  EXPECT_EQ(particles, 6);
  const auto drops = engine.findObjectsOfType<ClearParticle>();
  ASSERT_EQ(drops.size(), 6u);
  for (ClearParticle* drop : drops) {
    const glm::vec3 at = drop->transform().position();
    EXPECT_FLOAT_EQ(at.y, Splash::kParticleHeight);
    EXPECT_NEAR(at.z, 10, Splash::kParticleSpread + 1e-5);
    EXPECT_NEAR(drop->transform().localEulerAngles().x, 270, 1e-3) << "the template's rotation";
  }

  // The effects clear away one second after they start.
  engine.runFrames(59);
  // Together with the frame above this makes 60 frames, one second, and the effects are still
  // there; two more frames pass the mark.
  EXPECT_EQ(engine.findObjectsOfType<ClearParticle>().size(), 6u);
  engine.runFrames(2);
  EXPECT_TRUE(engine.findObjectsOfType<ClearParticle>().empty());
}

}  // namespace
