// A test fixture that draws for real: an offscreen SDL window with an OpenGL ES 3.0 context from
// Mesa (no display needed), an engine with a main camera, and helpers to place unlit boxes and
// read pixels back from the rendered frame.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "tests/support/OffscreenWindow.h"

class OffscreenScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 90;
  static constexpr int kHeight = 160;

  void SetUp() override {
    if (const char* v = std::getenv("SDL_VIDEODRIVER")) savedDriver_ = v;
    window_ = OpenOffscreenWindow(kWidth, kHeight);
    if (!window_) {
      if (MaySkipWithoutOffscreenWindow()) GTEST_SKIP() << kNoOffscreenWindow;
      FAIL() << kNoOffscreenWindow << SDL_GetError();
    }
    engine_ = std::make_unique<engine::Engine>();
    auto& cameraObject = engine_->createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    camera_ = &cameraObject.addComponent<engine::Camera>();
    camera_->setBackgroundColor({0.2f, 0.4f, 0.6f, 1});
  }

  void TearDown() override {
    engine_.reset();
    window_.reset();
    if (savedDriver_) {
      setenv("SDL_VIDEODRIVER", savedDriver_->c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }

  static std::shared_ptr<engine::Material> unlit(const glm::vec4& color) {
    return std::make_shared<engine::Material>("Test", engine::Material::Shader::unlit, color);
  }

  engine::MeshRenderer& box(const glm::vec3& position, std::shared_ptr<engine::Material> material,
                            const glm::vec3& scale = glm::vec3(1)) {
    auto& object = engine_->createObject("Box");
    object.transform().setPosition(position);
    object.transform().setLocalScale(scale);
    auto& r = object.addComponent<engine::MeshRenderer>();
    r.setMesh(engine::Mesh::primitive(engine::PrimitiveType::box));
    r.setSharedMaterial(std::move(material));
    return r;
  }

  engine::GlRenderer& renderer() { return engine_->system<engine::GlRenderer>(); }

  engine::Image draw() {
    renderer().render(window_->drawableWidth(), window_->drawableHeight());
    return renderer().captureFrame();
  }

  // x and y as fractions of the frame from the top left.
  static glm::ivec4 at(const engine::Image& image, float x, float y) {
    return glm::ivec4(image.pixel(static_cast<int>(x * (image.width - 1)),
                                  static_cast<int>(y * (image.height - 1))));
  }

  static glm::ivec4 rgb(float r, float g, float b) {
    return glm::ivec4(glm::round(glm::vec4(r, g, b, 1) * 255.0f));
  }

  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Camera* camera_ = nullptr;

 private:
  std::optional<std::string> savedDriver_;
};

// Colours match within a step or two of rounding.
MATCHER_P(NearColor, expected, "") {
  const glm::ivec4 d = glm::abs(arg - expected);
  *result_listener << "got (" << arg.r << ", " << arg.g << ", " << arg.b << ")";
  return d.r <= 2 && d.g <= 2 && d.b <= 2;
}
