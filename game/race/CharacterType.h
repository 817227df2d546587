// Which kind of racer a racer component drives: the person's racer or a computer opponent.
#pragma once

#include <optional>
#include <string_view>

enum class CharacterType : int {
  player = 0,
  enemy = 1,
};

inline constexpr int kCharacterTypeCount = 2;

std::string_view CharacterTypeName(CharacterType type);
std::optional<CharacterType> CharacterTypeFromName(std::string_view name);
