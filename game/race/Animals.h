// The fifteen creatures a racer can turn into. Racers' creature arrays and the HUD's animal
// buttons are indexed by the value; a creature is named by its member name ("Leopard" ... "Duck").
#pragma once

#include <optional>
#include <string_view>

enum class Animals : int {
  Leopard = 0,
  Elephant = 1,
  Shark = 2,
  Bird = 3,
  Monkey = 4,
  Snake = 5,
  Spider = 6,
  Bull = 7,
  Penguin = 8,
  Gorilla = 9,
  Camel = 10,
  Pig = 11,
  Squirrel = 12,
  Turtle = 13,
  Duck = 14,
};

inline constexpr int kAnimalCount = 15;

// "Leopard" ... "Duck"; an empty text for a value outside the table.
std::string_view AnimalName(Animals animal);
std::optional<Animals> AnimalFromName(std::string_view name);
