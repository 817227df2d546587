// Small builders for the game's screens in code: a placed UI element, a picture, a label and a
// button, in the game's colours.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scenes::kit {

// Where an element sits in its parent: anchors, pivot, anchored position and size (canvas units).
struct Box {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0};
  glm::vec2 size{100};

  // Hung from one point of the parent (also the element's pivot), offset by position.
  static Box At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
  // Centred on a point of the parent.
  static Box Centered(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
  // Spans the parent, less an inset on every side.
  static Box Fill(float inset = 0);
};

namespace colors {
constexpr glm::vec4 kInk{0.12f, 0.13f, 0.18f, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kCream{1, 0.97f, 0.9f, 1};
constexpr glm::vec4 kShade{0, 0, 0, 0.6f};
constexpr glm::vec4 kCard{0.17f, 0.2f, 0.3f, 1};
constexpr glm::vec4 kGreen{0.3f, 0.78f, 0.35f, 1};
constexpr glm::vec4 kOrange{1, 0.6f, 0.15f, 1};
constexpr glm::vec4 kBlue{0.25f, 0.55f, 0.95f, 1};
constexpr glm::vec4 kRed{0.9f, 0.3f, 0.28f, 1};
constexpr glm::vec4 kGold{1, 0.82f, 0.2f, 1};
constexpr glm::vec4 kGrey{0.55f, 0.58f, 0.64f, 1};
}  // namespace colors

engine::GameObject& Element(engine::Engine& engine, std::string name, engine::Transform& parent,
                            const Box& box);

// An element showing a sprite ("" for a plain rectangle) in a colour; sliced sprites keep their
// corners.
engine::ui::Image& Picture(engine::Engine& engine, std::string name, engine::Transform& parent,
                           const Box& box, std::string_view sprite,
                           const glm::vec4& color = colors::kWhite);

engine::ui::Text& Label(engine::Engine& engine, std::string name, engine::Transform& parent,
                        const Box& box, std::string text, float fontSize,
                        const glm::vec4& color = colors::kWhite,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::middleCenter);

// A rounded button in a colour with a centred caption; onClick runs on a press.
engine::ui::Button& TextButton(engine::Engine& engine, std::string name, engine::Transform& parent,
                               const Box& box, std::string caption, const glm::vec4& color,
                               std::function<void()> onClick);

// A dimmed full-screen backdrop that takes every press, so nothing under a popup reacts.
engine::ui::Image& Backdrop(engine::Engine& engine, engine::Transform& parent,
                            const glm::vec4& color = colors::kShade);

// Keys and game-pad buttons for a control: Space, Enter and A confirm; Esc and B dismiss; the
// animal row takes the digit keys from left to right.
engine::ui::Button& Confirm(engine::ui::Button& button);
engine::ui::Button& Dismiss(engine::ui::Button& button);
engine::ui::Button& InRow(engine::ui::Button& button);

}  // namespace scenes::kit
