/*
 * Converts a CharacterType to its name and back through one table, whose entries follow the enum's
 * value order.
 */
#include "game/race/CharacterType.h"

#include "game/core/EnumNames.h"

namespace {

constexpr EnumNames<CharacterType, kCharacterTypeCount> kNames({"player", "enemy"});

}  // namespace

std::string_view CharacterTypeName(CharacterType type) {
  return kNames.Name(type);
}

std::optional<CharacterType> CharacterTypeFromName(std::string_view name) {
  return kNames.Find(name);
}
