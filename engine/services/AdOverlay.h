// What the ad mediation stand-in puts on the screen, as a real SDK draws over the game: a
// full-screen ad (the serving network's name and the seconds left, then a close control that ends
// the ad early, without a reward) and the banner strip at the bottom centre. Its scene objects live
// on a canvas above every screen of the game and are kept across scene loads; while the full-screen
// ad is up it takes every press, so nothing of the game under it reacts.
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Engine;
class GameObject;

namespace ui {
class Text;
}

class AdOverlay {
 public:
  static constexpr int sortingOrder = 1000;  // above every canvas of the game
  // The banner's strip in canvas units of the 1080 x 1920 reference: a game keeps its bottom
  // controls above this height.
  static constexpr glm::vec2 bannerSize{1080, 150};
  static constexpr const char* closeName = "AdClose";

  explicit AdOverlay(Engine& engine) : engine_(engine) {}

  // Puts the ad up; close runs when the close control is pressed.
  void showAd(const std::string& network, const std::string& format, std::function<void()> close);
  // Seconds left on screen, and whether the close control is offered yet.
  void updateAd(double secondsLeft, bool closable);
  void hideAd();
  bool adShown() const { return static_cast<bool>(ad_); }

  void showBanner(const std::string& network);
  void hideBanner();
  bool bannerShown() const { return static_cast<bool>(banner_); }

 private:
  GameObject& canvas(const char* name);

  Engine& engine_;
  Ref<GameObject> ad_;
  Ref<ui::Text> countdown_;
  Ref<GameObject> close_;
  Ref<GameObject> banner_;
};

}  // namespace engine
