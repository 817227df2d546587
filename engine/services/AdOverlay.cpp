/*
 * Builds the ad screens out of ordinary UI objects: each one gets a canvas of its own, which Rect,
 * Fill and Words populate from the root down. AdOverlay holds refs to what it must change or
 * destroy later, and an empty ref means that nothing is up. It has no clock of its own: showAd
 * leaves the countdown blank and the close control hidden until updateAd is called with the time
 * left. The full-screen ad and the banner share no objects, so either can come or go without
 * touching the other.
 */
#include "engine/services/AdOverlay.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"

namespace engine {
namespace {

constexpr glm::vec4 kAdBackground{0.08f, 0.09f, 0.14f, 1};
constexpr glm::vec4 kAdCard{0.95f, 0.95f, 0.97f, 1};
constexpr glm::vec4 kInk{0.1f, 0.1f, 0.14f, 1};
constexpr glm::vec4 kLight{1, 1, 1, 1};
constexpr glm::vec4 kBanner{0.98f, 0.98f, 0.94f, 1};

GameObject& Rect(Engine& engine, const char* name, Transform& parent, glm::vec2 anchorMin,
                 glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  GameObject& object = ui::createUiObject(engine, name, &parent);
  object.getComponent<ui::RectTransform>()->set(anchorMin, anchorMax, pivot, position, size);
  return object;
}

ui::Image& Fill(GameObject& object, glm::vec4 color, bool takesPresses) {
  auto& image = object.addComponent<ui::Image>();
  image.setColor(color);
  image.setRaycastTarget(takesPresses);
  return image;
}

// Anchors the label by its centre to a single point of the parent. Labels take no presses, so one
// that lies on a button, such as the cross, does not stand between the press and that button.
ui::Text& Words(Engine& engine, const char* name, Transform& parent, glm::vec2 anchor,
                glm::vec2 position, glm::vec2 size, std::string text, float fontSize,
                glm::vec4 color) {
  auto& label = Rect(engine, name, parent, anchor, anchor, {0.5f, 0.5f}, position, size)
                    .addComponent<ui::Text>();
  label.setText(std::move(text));
  label.setFontSize(fontSize);
  label.setBold(true);
  label.setColor(color);
  label.setAlignment(ui::TextAnchor::middleCenter);
  label.setRaycastTarget(false);
  return label;
}

}  // namespace

GameObject& AdOverlay::canvas(const char* name) {
  GameObject& object = ui::createCanvas(engine_, name, sortingOrder);
  object.dontDestroyOnLoad();
  return object;
}

void AdOverlay::showAd(const std::string& network, const std::string& format,
                       std::function<void()> close) {
  // A second ad replaces the first; without this its canvas would stay up with no ref left to
  // destroy it.
  hideAd();
  GameObject& root = canvas("AdOverlay");
  ad_ = root;
  Transform& screen =
      Rect(engine_, "Ad", root.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
          .transform();
  // Of the panel, card and labels only this one is a press target: a press on the card lands here
  // and goes no further.
  Fill(screen.gameObject(), kAdBackground, true);
  GameObject& card =
      Rect(engine_, "Card", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 900});
  Fill(card, kAdCard, false);
  Words(engine_, "Network", card.transform(), {0.5f, 0.5f}, {0, 120}, {860, 200}, network, 96,
        kInk);
  Words(engine_, "Format", card.transform(), {0.5f, 0.5f}, {0, -100}, {860, 120},
        std::string(format) + " ad", 64, kInk);
  countdown_ = Words(engine_, "Countdown", screen, {0, 1}, {110, -110}, {160, 160}, "", 80, kLight);

  GameObject& button =
      Rect(engine_, closeName, screen, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-110, -110}, {150, 150});
  Fill(button, {1, 1, 1, 0.25f}, true);
  Words(engine_, "Cross", button.transform(), {0.5f, 0.5f}, {0, 0}, {150, 150}, "X", 90, kLight);
  auto& control = button.addComponent<ui::Button>();
  control.onClick().addListener(std::move(close));
  button.addComponent<ui::ButtonShortcut>().keys = {Key::escape};
  // Starts inactive, so neither a press nor the escape shortcut is offered before updateAd says
  // closable.
  button.setActive(false);
  close_ = button;
}

void AdOverlay::updateAd(double secondsLeft, bool closable) {
  // Rounds up, so 2.1 seconds left reads 3 and 0.4 still reads 1; 0 appears only when the time has
  // run out.
  if (countdown_) countdown_->setText(std::to_string(static_cast<int>(std::ceil(secondsLeft))));
  // Touches the object only when the state changes, since this is meant to be called again and
  // again while the ad is up.
  if (close_ && close_->activeSelf() != closable) close_->setActive(closable);
}

void AdOverlay::hideAd() {
  if (ad_) engine_.destroy(*ad_);
  // With the refs emptied, adShown turns false at once and a late updateAd does nothing.
  ad_ = {};
  countdown_ = {};
  close_ = {};
}

void AdOverlay::showBanner(const std::string& network) {
  // Unlike showAd, keeps a banner that is already up, along with its network name; call hideBanner
  // first to change it.
  if (banner_) return;
  GameObject& root = canvas("BannerOverlay");
  banner_ = root;
  GameObject& strip = Rect(engine_, "Banner", root.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                           {0, 0}, bannerSize);
  Fill(strip, kBanner, true);
  Words(engine_, "Network", strip.transform(), {0.5f, 0.5f}, {0, 0}, bannerSize - glm::vec2(40, 20),
        "Ad · " + network, 56, kInk);
}

void AdOverlay::hideBanner() {
  if (banner_) engine_.destroy(*banner_);
  banner_ = {};
}

}  // namespace engine
