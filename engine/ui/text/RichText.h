// A text's characters with their styles, read from rich-text markup:
//   <b>bold</b>   <color=#ff8800>orange</color> (#RGB, #RGBA, #RRGGBB,
//   #RRGGBBAA or a plain colour name)
//   <link="terms">a link</link> (quotes optional): the characters belong to link "terms".
// Tags nest; a tag that is not one of these, or is not closed by '>', shows as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

struct StyledChar {
  char32_t codepoint;
  bool bold;
  bool hasColor;
  glm::vec4 color;  // when hasColor: replaces the text's colour (its alpha still applies)
  int link;         // index into RichText::links, -1 for none
};

struct RichText {
  std::vector<StyledChar> chars;
  std::vector<std::string> links;

  // Without markup every character is plain text.
  static RichText parse(std::string_view source, bool markup, bool bold);
};

}  // namespace engine::ui
