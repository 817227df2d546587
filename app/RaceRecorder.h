// Watches every race of a headless run from the tap to its end and writes one JSON object per
// finished race: which level was played, how it ended, what it paid and how the racer got there.
// A race's line is written once the game has moved on from it (the next scene load), so the
// stored balance it reports is the one the race left behind.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

class RaceRecorder {
 public:
  struct Tally {
    int races = 0;
    int wins = 0;
    int losses = 0;
    int deaths = 0;
    int timeouts = 0;
  };

  // report may be null: the races are still counted.
  RaceRecorder(engine::Engine& engine, std::ostream* report);

  // Looks at the race after a frame.
  void AfterFrame();
  // Writes the race that has ended but not been written yet.
  void Flush();
  // Game seconds since the tap of the race under way; nothing between races.
  std::optional<double> RunningFor() const;
  // Ends the race under way with the result "timeout"; it is written as any other race is.
  void TimeOut();

  // Races written so far.
  const Tally& tally() const { return tally_; }

 private:
  struct Segment {
    float startZ = 0;
    std::string built;
    std::string crossed;  // the creature shown halfway through it
  };

  struct Race {
    int levelCounter = 0;
    int levelManager = 0;
    std::string sequence;
    bool bonus = false;
    double startedAt = 0;
    int goldAtStart = 0;
    int spent = 0;  // coins spent on the start page before the race
    int lastCreature = 0;
    int transforms = 0;
    std::vector<Segment> segments;
    float finishZ = 0;
    // Filled at the end.
    std::string result;
    std::optional<int> place;
    std::optional<int> stars;
    int coinsCollected = 0;
    // What the result screen paid: the stars' base reward and the multiplier a video applied.
    int coinsEarned = 0;
    int multiplier = 1;
    double seconds = 0;
    int falls = 0;
    // The ads of the scene load: where the run's paid placements and interstitials stood at it.
    size_t videosAtLoad = 0;
    int interstitialsAtLoad = 0;
  };

  void Begin();
  void Follow(Race& race);
  bool End(Race& race);
  // What the race came to when it ended: its coins, time and falls.
  void Settle(Race& race) const;
  // Reads what the result screen has paid so far, while it is up.
  void FollowResult(Race& race);
  void Write(const Race& race);

  engine::Engine& engine_;
  std::ostream* report_;
  int sceneLoads_ = -1;
  std::optional<Race> race_;
  bool ended_ = false;
  size_t videosAtLoad_ = 0;
  int interstitialsAtLoad_ = 0;
  Tally tally_;
};
