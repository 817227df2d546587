// The chase camera never loses the player's racer, checked on real screenshots of the game
// (SDL's offscreen driver, the manual clock, a fixed seed): under a stretch of tree canopies and
// while the racer falls into a gap, the player's own green (its marker and collar) shows.
// The moments sampled belong to the levels as authored; should those levels change, pick moments
// again from pictures (set WILDSHIFT_SCREENSHOT_DIR to keep them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/ReadPng.h"
#include "tests/support/TempFolder.h"

namespace {

struct Moment {
  const char* what;
  int level;           // of the first sequence
  const char* policy;  // the autoplayer's
  double seconds;
};

// Pixels of the player's green over the picture above the animal buttons: green well above red
// and blue, as the marker and the collar are even under a faded canopy, and no leaf, grass or
// pine is.
int PlayersGreen(const std::string& png) {
  const engine::Image image = ReadPng(png);
  if (image.empty()) return -1;
  int count = 0;
  for (int y = 0; y < image.height * 82 / 100; ++y)
    for (int x = 0; x < image.width; ++x) {
      const glm::u8vec4 p = image.pixel(x, y);
      if (p.g > 150 && p.g > 2.6 * p.r && p.g > 2 * p.b) ++count;
    }
  return count;
}

// A screenshot at that moment of the level, played from a fresh start by the autoplayer.
std::string Shoot(const Moment& m, const TempFolder& folder, int index) {
  const std::filesystem::path data = folder.path() / ("data" + std::to_string(index));
  std::filesystem::create_directories(data);
  {
    engine::PrefsStore store;
    if (!store.open(data)) return "";
    store.setInt("LevelManager", m.level - 1);
    store.setInt("LevelCounter", m.level);
    store.setInt("AcceptTOS", 1);
  }
  const char* keep = std::getenv("WILDSHIFT_SCREENSHOT_DIR");
  const std::filesystem::path shot = (keep ? std::filesystem::path(keep) : folder.path()) /
                                     ("racer-in-sight-" + std::to_string(index) + ".png");
  const std::string command =
      "SDL_VIDEODRIVER=offscreen " + std::string(WILDSHIFT_EXE) + " --autoplay " + m.policy +
      " --seed 21 --data-dir '" + data.string() + "' --screenshot '" + shot.string() +
      "' --screenshot-at " + std::to_string(m.seconds) + " > /dev/null 2>&1";
  return std::system(command.c_str()) == 0 ? shot.string() : "";
}

TEST(RacerInSight, UnderCanopiesAndFallingIntoAGapTheRacerShows) {
  // Level 70 runs its gorilla under a row of canopies; on level 6 a wrong creature falls into
  // the bird's gap and lands on the pit's floor.
  const Moment moments[] = {
      {"under the first canopy", 70, "perfect", 7},
      {"under the second canopy", 70, "perfect", 8},
      {"under the third canopy", 70, "perfect", 9},
      {"on the way down into the pit", 6, "random:1", 7.5},
      {"fallen onto the pit's floor", 6, "random:1", 8},
  };
  TempFolder folder;
  int index = 0;
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    const std::string shot = Shoot(m, folder, index++);
    ASSERT_FALSE(shot.empty()) << "no screenshot";
    EXPECT_GE(PlayersGreen(shot), 40) << "the racer is out of sight in " << shot;
  }
}

}  // namespace
