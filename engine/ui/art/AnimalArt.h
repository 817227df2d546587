// The fifteen creature icons, one sprite per creature named as the creature is ("Leopard",
// "Elephant", "Shark", "Bird", "Monkey", "Snake", "Spider", "Bull", "Penguin", "Gorilla", "Camel",
// "Pig", "Squirrel", "Turtle", "Duck"), each with its own colour and outline so that a player
// tells them apart at a glance.
#pragma once

namespace engine::ui {

void addAnimalSprites();

}  // namespace engine::ui
