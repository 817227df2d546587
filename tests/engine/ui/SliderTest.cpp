/*
 * Checks a slider from its stored value to its listeners, its fill graphic and its handling of the
 * pointer. Values go through the range and whole-number rules before they are kept, heard or
 * shown. The fill appears either as an image's fill amount or as the anchors of its rectangle,
 * depending on what the fill object carries at that moment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiScene.h"

using namespace engine;
using namespace engine::ui;

TEST(Slider, ValuesStayInTheRange) {
  test::UiScene scene;
  auto& slider = scene.image("s", {540, 960}, {400, 40}).gameObject().addComponent<Slider>();
  // One slider serves all the rows, so each row sets the range and rounding again before its
  // value. Whole numbers also obey the range: 3.6 becomes 4, but 12.2 ends at 10. Not-a-number
  // fails every comparison, so it needs care of its own and must end at 0 here.
  const struct {
    float min, max;
    bool whole;
    float set, expected;
  } cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},    {0, 1, false, 7, 1},
      {10, 20, false, 5, 10},      {10, 20, false, 25, 20}, {0, 10, true, 3.6f, 4},
      {0, 10, true, 12.2f, 10},    {0, 1, false, NAN, 0},
  };
  for (const auto& c : cases) {
    slider.setMinValue(c.min);
    slider.setMaxValue(c.max);
    slider.setWholeNumbers(c.whole);
    slider.setValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.set << " in " << c.min << ".." << c.max;
  }
}

TEST(Slider, ListenersHearOnlyChanges) {
  test::UiScene scene;
  auto& slider = scene.image("s", {540, 960}, {400, 40}).gameObject().addComponent<Slider>();
  std::vector<float> heard;
  slider.onValueChanged().addListener([&](float v) { heard.push_back(v); });
  slider.setValue(0.5f);
  slider.setValue(0.5f);
  slider.setValue(2);
  slider.setValueWithoutNotify(0.1f);
  slider.setMaxValue(0.05f);  // narrowing the range moves the value
  // Heard are 0.5 once, 2 cut to 1, and 0.05 from the narrowed range. The repeated value and the
  // one set without notifying stay silent.
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1, 0.05f}));
}

TEST(Slider, ShowsTheValueByFillAmountOrAnchors) {
  test::UiScene scene;
  GameObject& bar = scene.image("bar", {540, 960}, {400, 40}).gameObject();
  auto& slider = bar.addComponent<Slider>();
  Image& filled = scene.image("fill", {0, 0}, {0, 0}, &bar.transform());
  filled.setType(Image::Type::filled);
  filled.setFillMethod(Image::FillMethod::horizontal);
  slider.setFillRect(filled.rectTransform());
  slider.setValue(0.3f);
  EXPECT_FLOAT_EQ(filled.fillAmount(), 0.3f);

  Image& stretched = scene.image("stretched", {0, 0}, {0, 0}, &bar.transform());
  slider.setFillRect(stretched.rectTransform());
  slider.setDirection(Slider::Direction::rightToLeft);
  slider.setValue(0.25f);
  // From right to left the fill keeps its right edge and starts at 1 - 0.25 = 0.75.
  EXPECT_EQ(stretched.rectTransform()->anchorMin(), glm::vec2(0.75f, 0));
  EXPECT_EQ(stretched.rectTransform()->anchorMax(), glm::vec2(1, 1));

  // The slider keeps the fill's image between values: one added or destroyed later counts.
  GameObject& plain = scene.element("plain", {0, 0}, {0, 0}, &bar.transform());
  slider.setFillRect(plain.getComponent<RectTransform>());
  slider.setValue(0.5f);
  // With no image on the object, the anchors carry the value.
  EXPECT_EQ(plain.getComponent<RectTransform>()->anchorMin(), glm::vec2(0.5f, 0));
  Image& late = plain.addComponent<Image>();
  late.setType(Image::Type::filled);
  slider.setValue(0.4f);
  EXPECT_FLOAT_EQ(late.fillAmount(), 0.4f);
  // After the image is gone the slider must return to the anchors, still from the right: 1 - 0.2 =
  // 0.8.
  scene.engine.destroy(late);
  scene.engine.runFrame();
  slider.setValue(0.2f);
  EXPECT_EQ(plain.getComponent<RectTransform>()->anchorMin(), glm::vec2(0.8f, 0));
}

TEST(Slider, PressAndDragSetTheValueWhileInteractable) {
  test::UiScene scene;
  auto& slider = scene.image("s", {540, 960}, {400, 40}).gameObject().addComponent<Slider>();
  slider.setMaxValue(100);
  scene.down({440, 960});
  // The bar covers x 340 to 740, so the press lies (440 - 340) / 400 = a quarter of the way along.
  EXPECT_FLOAT_EQ(slider.value(), 25);
  scene.move({640, 1200});  // dragging away from the bar still follows along it
  EXPECT_FLOAT_EQ(slider.value(), 75);
  scene.move({900, 960});
  EXPECT_FLOAT_EQ(slider.value(), 100);
  scene.up({900, 960});

  slider.setInteractable(false);
  // The bar's left end would give 0 if the press still counted.
  scene.tap({340, 960});
  EXPECT_FLOAT_EQ(slider.value(), 100);
}
