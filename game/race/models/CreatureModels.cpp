/*
 * Decides how high a creature's root rests and which builder fills its model. BuildCreatureModel()
 * sets up a temporary CreatureBuild, hands it to the animal's builder and returns the root, which
 * stays under holder after the build object is gone.
 */
#include "game/race/models/CreatureModels.h"

#include "game/race/models/CreatureBuild.h"

namespace models {

// The CreatureBuild constructor raises the root by this height and MakeBody() lowers the body by
// the same amount, so changing a value shifts the root but not the body as built.
float RestHeight(Animals animal) {
  switch (animal) {
    case Animals::Spider:
      return 0.241f;
    case Animals::Gorilla:
      return -0.25f;
    default:
      return 0;
  }
}

engine::GameObject& BuildCreatureModel(Animals animal, engine::GameObject& holder,
                                       const ModelStyle& style,
                                       engine::Ref<engine::Animator> racer) {
  CreatureBuild build(animal, holder, style, std::move(racer));
  // An animal without a case would get back a hidden root with no body or animator, as the
  // constructor makes neither.
  switch (animal) {
    case Animals::Leopard:
      BuildLeopard(build);
      break;
    case Animals::Elephant:
      BuildElephant(build);
      break;
    case Animals::Shark:
      BuildShark(build);
      break;
    case Animals::Bird:
      BuildBird(build);
      break;
    case Animals::Monkey:
      BuildMonkey(build);
      break;
    case Animals::Snake:
      BuildSnake(build);
      break;
    case Animals::Spider:
      BuildSpider(build);
      break;
    case Animals::Bull:
      BuildBull(build);
      break;
    case Animals::Penguin:
      BuildPenguin(build);
      break;
    case Animals::Gorilla:
      BuildGorilla(build);
      break;
    case Animals::Camel:
      BuildCamel(build);
      break;
    case Animals::Pig:
      BuildPig(build);
      break;
    case Animals::Squirrel:
      BuildSquirrel(build);
      break;
    case Animals::Turtle:
      BuildTurtle(build);
      break;
    case Animals::Duck:
      BuildDuck(build);
      break;
  }
  return build.root;
}

}  // namespace models
