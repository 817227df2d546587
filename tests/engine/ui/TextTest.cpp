/*
 * Covers the way from raw text to a link under the pointer. Bytes are decoded to code points,
 * markup becomes styled characters with a list of links, and the layout breaks these into lines
 * and records boxes for the links. The last tests place a text element in a scene and look its
 * links up by world or screen position, which relies on all the earlier stages.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/Utf8.h"
#include "tests/engine/ui/UiScene.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Puts the characters left after parsing back into UTF-8, dropping their styles, so that they
// compare with ordinary strings.
std::string plain(const RichText& t) {
  std::u32string s;
  for (const StyledChar& c : t.chars) s.push_back(c.codepoint);
  return utf8::encode(s);
}

// The centre of the first glyph box of a link, in the text's own space.
glm::vec2 centreOfLink(const Text& text, int link) {
  for (const TextLayout::LinkBox& b : text.layout().linkBoxes())
    if (b.link == link) return b.box.center();
  // A link that is missing gives a point far outside the text, so the lookup that uses it fails
  // visibly.
  return {1e6f, 1e6f};
}

}  // namespace

TEST(RichText, TagsStyleTheTextAndAreNotShown) {
  const RichText t =
      RichText::parse("a<b>b</b><color=#FF000080>c</color><link=\"x\">d</link>", true, false);
  EXPECT_EQ(plain(t), "abcd");
  EXPECT_FALSE(t.chars[0].bold);
  EXPECT_TRUE(t.chars[1].bold);
  EXPECT_TRUE(t.chars[2].hasColor);
  // The eight-digit form carries alpha last: hexadecimal 80 is 128 of 255.
  EXPECT_EQ(t.chars[2].color, glm::vec4(1, 0, 0, 128.0f / 255.0f));
  EXPECT_FALSE(t.chars[3].hasColor);
  ASSERT_EQ(t.links, std::vector<std::string>{"x"});
  // A character holds an index into the list of links, with -1 for none.
  EXPECT_EQ(t.chars[3].link, 0);
  EXPECT_EQ(t.chars[2].link, -1);
}

TEST(RichText, WhatIsNotMarkupShowsAsWritten) {
  const struct {
    const char* source;
    const char* shown;
  } cases[] = {
      {"1 < 2", "1 < 2"},
      {"<i>x</i>", "<i>x</i>"},
      {"<color=#12>x</color>", "<color=#12>x"},
      {"<b>unclosed", "unclosed"},
      {"a <b", "a <b"},
  };
  // An unknown tag, a colour that cannot be read and a tag without its closing bracket all stay as
  // text. The closing colour tag still disappears after the bad opening one.
  for (const auto& c : cases) EXPECT_EQ(plain(RichText::parse(c.source, true, false)), c.shown);
  // With markup switched off, even known tags are shown.
  EXPECT_EQ(plain(RichText::parse("<b>x</b>", false, false)), "<b>x</b>");
}

TEST(RichText, ShortAndNamedColours) {
  // Three digits are doubled, so 6CF reads as 66 CC FF, with full alpha.
  EXPECT_EQ(RichText::parse("<color=#6CF>x", true, false).chars[0].color,
            glm::vec4(0x66, 0xCC, 0xFF, 0xFF) / 255.0f);
  EXPECT_EQ(RichText::parse("<color=red>x", true, false).chars[0].color, glm::vec4(1, 0, 0, 1));
}

TEST(Utf8, BrokenBytesReadAsReplacementCharacters) {
  // The last byte announces a second one that never comes, so it becomes a replacement character
  // by itself.
  EXPECT_EQ(utf8::decode("\xC3\xA9t\xC3"), std::u32string(U"\u00e9t\ufffd"));
  // Read loosely, these two bytes would make a slash, 0x2F. They are refused, and each yields its
  // own replacement.
  EXPECT_EQ(utf8::decode("\xC0\xAF"), std::u32string(U"\ufffd\ufffd"));  // overlong
  EXPECT_EQ(utf8::encode(U"\u00e9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(TextLayout, WrapsAtSpacesAndAligns) {
  // The widths below come from the real font, so without it there is no point in going on.
  ASSERT_TRUE(Font::regular().loaded());
  RichText words = RichText::parse("one two three", false, false);
  TextLayout::Settings s;
  s.fontSize = 40;
  s.rect = {{0, 0}, {180, 400}};
  const TextLayout wrapped = TextLayout::build(words, s);
  EXPECT_EQ(wrapped.lines().size(), 2u);
  for (const TextLayout::Line& line : wrapped.lines()) EXPECT_LE(line.width, 180);
  s.wrap = false;
  EXPECT_EQ(TextLayout::build(words, s).lines().size(), 1u);

  s.wrap = true;
  s.alignment = TextAnchor::lowerRight;
  const TextLayout right = TextLayout::build(words, s);
  EXPECT_NEAR(right.lines().back().left + right.lines().back().width, 180, 1e-3f);
  // The rectangle's bottom is 0 and the descent is negative, so baseline plus descent is the
  // lowest reach of the last line.
  EXPECT_NEAR(right.lines().back().baseline + right.descent(), 0, 1e-3f);
}

TEST(Text, FindsTheLinkUnderAPoint) {
  test::UiScene scene;
  Text& text = scene.element("terms", {540, 960}, {800, 300}).addComponent<Text>();
  text.setFontSize(50);
  text.setText(
      "Read our <link=\"terms\">Terms of Service</link> and <link=privacy>Privacy</link>.");
  ASSERT_EQ(text.layout().links().size(), 2u);

  const glm::vec2 terms = centreOfLink(text, 0);
  const glm::vec2 privacy = centreOfLink(text, 1);
  const glm::vec3 termsWorld = text.transform().transformPoint({terms, 0});
  EXPECT_EQ(text.findLinkAtWorld(termsWorld), "terms");
  EXPECT_EQ(text.findLinkAtWorld(text.transform().transformPoint({privacy, 0})), "privacy");
  // Inside the text's rectangle, which spans -400 to 400 by -150 to 150, but not on a link.
  EXPECT_EQ(text.findLinkAtWorld(text.transform().transformPoint({-390, 140, 0})), "");
  EXPECT_EQ(text.findLinkAtWorld({0, 0}), "");

  // Through the pointer: on a half-size screen the same spot is at half the pixels.
  scene.engine.system<Screen>().setSize(540, 960);
  // The factor becomes 0.5 and the canvas stays 1080 x 1920 units, so the link keeps its world
  // place.
  scene.canvas.getComponent<Canvas>()->layout();
  EXPECT_EQ(text.findLinkAt(glm::vec2(text.transform().transformPoint({terms, 0})) * 0.5f),
            "terms");
}

TEST(Text, ALinkBrokenOverTwoLinesIsFoundOnBoth) {
  test::UiScene scene;
  Text& text = scene.element("t", {540, 960}, {300, 400}).addComponent<Text>();
  text.setFontSize(40);
  text.setText("<link=long>many words here</link>");
  const auto& boxes = text.layout().linkBoxes();
  // Makes sure the narrow element really split the link before the boxes are tried.
  ASSERT_GE(boxes.size(), 2u);
  for (const TextLayout::LinkBox& b : boxes)
    EXPECT_EQ(text.findLinkAtWorld(text.transform().transformPoint({b.box.center(), 0})), "long");
}
