#include "game/scenes/AdServices.h"

#include "engine/services/AnalyticsSuite.h"
#include "engine/ui/UiObjects.h"
#include "game/ads/AdManager.h"
#include "game/ads/BannerAds.h"
#include "game/ads/GameTimer.h"
#include "game/ads/InterOpen.h"
#include "game/ads/IntertitialTimer.h"
#include "game/ads/MediationAdProvider.h"
#include "game/flow/VideoPayouts.h"
#include "game/scenes/UiKit.h"

namespace scenes {
namespace {

using kit::Box;
using namespace kit::colors;

// Game seconds between two result-screen interstitials: about two short races.
constexpr float kInterstitialPeriod = 60;
// The loader screen covers the game, under the ads the SDK draws.
constexpr int kLoaderOrder = 900;

template <class T>
T& KeptAcrossLoads(engine::Engine& engine, const char* name) {
  T& component = engine.createObject(name).addComponent<T>();
  component._dontDestroyOnLoad = true;
  return component;
}

engine::GameObject& LoaderScreen(engine::Engine& engine) {
  engine::GameObject& canvas = engine::ui::createCanvas(engine, "InterOpenLoader", kLoaderOrder);
  canvas.dontDestroyOnLoad();
  engine::Transform& root = canvas.transform();
  kit::Backdrop(engine, root, {0.1f, 0.12f, 0.2f, 1});
  kit::Label(engine, "Title", root, Box::Centered({0.5f, 0.5f}, {0, 120}, {1000, 200}), "WILDSHIFT",
             130, kGold);
  kit::Label(engine, "Loading", root, Box::Centered({0.5f, 0.5f}, {0, -80}, {1000, 120}),
             "Loading...", 70, kCream);
  canvas.setActive(false);
  return canvas;
}

}  // namespace

void BuildAdServices(engine::Engine& engine) {
  ConnectAdService();
  KeptAcrossLoads<MediationAdProvider>(engine, "MediationAdProvider");
  KeptAcrossLoads<AdManager>(engine, "AdManager").gameObject().addComponent<KALDOR::BannerAds>();
  KeptAcrossLoads<IntertitialTimer>(engine, "IntertitialTimer").timeToShow = kInterstitialPeriod;
  KeptAcrossLoads<InterOpen>(engine, "InterOpen")._canvas = LoaderScreen(engine);
  KeptAcrossLoads<KALDOR::GameTimer>(engine, "GameTimer");
  // The publisher suite starts with the app; it initializes the ad mediation SDK.
  engine.system<engine::AnalyticsSuite>().initialize();
}

}  // namespace scenes
