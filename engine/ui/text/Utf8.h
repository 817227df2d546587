// UTF-8 to code points and back, for texts and typed input. Broken sequences read as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace engine::ui::utf8 {

std::u32string decode(std::string_view text);
std::string encode(std::u32string_view text);
size_t length(std::string_view text);

}  // namespace engine::ui::utf8
