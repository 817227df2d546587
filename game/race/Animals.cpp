/*
 * Converts creatures to names and back through one constant table.
 */
#include "game/race/Animals.h"

#include "game/core/EnumNames.h"

namespace {

// The order must follow the enum values: Snake is value 5 and so comes sixth.
constexpr EnumNames<Animals, kAnimalCount> kNames({"Leopard", "Elephant", "Shark", "Bird", "Monkey",
                                                   "Snake", "Spider", "Bull", "Penguin", "Gorilla",
                                                   "Camel", "Pig", "Squirrel", "Turtle", "Duck"});

}  // namespace

std::string_view AnimalName(Animals animal) {
  return kNames.Name(animal);
}

std::optional<Animals> AnimalFromName(std::string_view name) {
  return kNames.Find(name);
}
