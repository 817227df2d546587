// The four looks of every creature: each must be told apart from the other three at a glance, by
// its pattern and by its colour, never by a tint alone.
#include "game/race/models/CreatureSkins.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

TEST(CreatureSkins, EachOfACreaturesFourLooksHasItsOwnPatternAndGround) {
  // Ground colours closer than this (0..255 per channel) read as one colour under the race's
  // light and fog.
  constexpr float kApart = 60;
  for (int a = 0; a < kAnimalCount; ++a) {
    const auto animal = static_cast<Animals>(a);
    SCOPED_TRACE(AnimalName(animal));
    for (int s = 0; s < models::kSkinCount; ++s)
      for (int t = s + 1; t < models::kSkinCount; ++t) {
        const models::Coat one = models::SkinCoat(animal, s);
        const models::Coat other = models::SkinCoat(animal, t);
        EXPECT_NE(one.pattern, other.pattern) << "skins " << s << " and " << t;
        EXPECT_GT(glm::distance(glm::vec3(one.base), glm::vec3(other.base)) * 255, kApart)
            << "skins " << s << " and " << t;
      }
  }
}

TEST(CreatureSkins, ASkinNumberOutsideTheFourReadsAsTheNaturalCoat) {
  for (const int skin : {-1, 4, 99})
    EXPECT_EQ(models::CreatureSkin(Animals::Leopard, skin),
              models::CreatureSkin(Animals::Leopard, 0))
        << skin;
}

}  // namespace
