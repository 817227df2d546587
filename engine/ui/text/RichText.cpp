/*
 * Turns a marked-up string into one styled character per visible code point. parse walks the
 * decoded text once; at each '<' it asks readTag for a tag and, if it knows the name, changes its
 * running state (a bold depth and stacks of colours and links) instead of emitting characters. The
 * characters that follow copy that state, so a style lasts until its closing tag or the end of the
 * text.
 */
#include "engine/ui/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/ui/text/Utf8.h"

namespace engine::ui {
namespace {

struct Tag {
  bool closing = false;
  std::string name;
  std::string value;
  size_t length = 0;  // code points the tag spans, '<' to '>'
};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The tag starting at `at` (a '<'), if the text holds a well-formed one there.
std::optional<Tag> readTag(const std::u32string& text, size_t at) {
  const size_t end = text.find(U'>', at + 1);
  if (end == std::u32string::npos) return std::nullopt;
  std::string body = utf8::encode(std::u32string_view(text).substr(at + 1, end - at - 1));
  Tag tag;
  tag.length = end - at + 1;
  if (!body.empty() && body[0] == '/') {
    tag.closing = true;
    body.erase(0, 1);
  }
  // Without '=' eq is npos, so substr takes the whole body as the name and the value stays empty.
  const size_t eq = body.find('=');
  tag.name = lower(body.substr(0, eq));
  if (eq != std::string::npos) {
    tag.value = body.substr(eq + 1);
    if (tag.value.size() >= 2 && (tag.value.front() == '"' || tag.value.front() == '\'') &&
        tag.value.back() == tag.value.front())
      tag.value = tag.value.substr(1, tag.value.size() - 2);
  }
  return tag;
}

std::optional<glm::vec4> parseColor(const std::string& value) {
  const std::string v = lower(value);
  struct Named {
    const char* name;
    glm::vec4 color;
  };
  static const Named kNamed[] = {
      {"black", {0, 0, 0, 1}},     {"white", {1, 1, 1, 1}},
      {"red", {1, 0, 0, 1}},       {"green", {0, 0.5f, 0, 1}},
      {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}},
  };
  for (const Named& n : kNamed)
    if (v == n.name) return n.color;
  if (v.empty() || v[0] != '#') return std::nullopt;
  std::string hex = v.substr(1);
  // Short forms double each digit: #f80 becomes ff8800.
  if (hex.size() == 3 || hex.size() == 4) {
    std::string wide;
    for (char h : hex) wide += std::string(2, h);
    hex = wide;
  }
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  if (!std::all_of(hex.begin(), hex.end(), [](unsigned char h) { return std::isxdigit(h); }))
    return std::nullopt;
  // Alpha starts at 1, so six digits give an opaque colour; eight overwrite it.
  glm::vec4 c(1);
  for (size_t i = 0; i < hex.size(); i += 2)
    c[static_cast<int>(i / 2)] =
        static_cast<float>(std::stoi(hex.substr(i, 2), nullptr, 16)) / 255.0f;
  return c;
}

}  // namespace

RichText RichText::parse(std::string_view source, bool markup, bool bold) {
  RichText out;
  const std::u32string text = utf8::decode(source);
  // A base bold counts as depth 1, and a stray closing tag cannot take the depth below it.
  int boldDepth = bold ? 1 : 0;
  std::vector<glm::vec4> colors;
  std::vector<int> links;
  for (size_t i = 0; i < text.size(); ++i) {
    if (markup && text[i] == U'<') {
      if (const std::optional<Tag> tag = readTag(text, i)) {
        bool known = true;
        if (tag->name == "b") {
          if (!tag->closing) {
            ++boldDepth;
          } else if (boldDepth > (bold ? 1 : 0)) {
            --boldDepth;
          }
        } else if (tag->name == "color") {
          if (tag->closing) {
            if (!colors.empty()) colors.pop_back();
          } else if (const auto c = parseColor(tag->value)) {
            colors.push_back(*c);
          } else {
            known = false;
          }
        } else if (tag->name == "link") {
          if (tag->closing) {
            if (!links.empty()) links.pop_back();
          } else {
            // The index is taken before the push, so it names the entry added next. Two links with
            // the same value get separate indices.
            links.push_back(static_cast<int>(out.links.size()));
            out.links.push_back(tag->value);
          }
        } else {
          known = false;
        }
        if (known) {
          // Lands on '>', and the loop's ++i steps past it: for a three-character tag at 0, i
          // becomes 2, then 3.
          i += tag->length - 1;
          continue;
        }
      }
    }
    // Also reached by the '<' of a rejected tag. Only that one character is emitted, so a real tag
    // further along is still found.
    out.chars.push_back({text[i], boldDepth > 0, !colors.empty(),
                         colors.empty() ? glm::vec4(1) : colors.back(),
                         links.empty() ? -1 : links.back()});
  }
  return out;
}

}  // namespace engine::ui
