/*
 * Builds playable level sequences from a design file that says when creatures arrive, how long
 * levels are and which environments suit whom. `Load` parses and checks the design, and `Build`
 * relies on those checks. For each level, `Build` makes a plan, lets a composer draw arrangements
 * until one meets the rules, then picks the environment and the creature to unlock. Draws come
 * from a generator seeded per level, so the same design gives the same levels. Any change to the
 * number or order of draws changes the levels built.
 */
#include "game/content/LevelDesign.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "game/content/LevelDataJson.h"
#include "game/content/SegmentLayout.h"

namespace {

using KALDOR::EnvironmentType;

constexpr int kMinSegments = 3;
// Tries for each `Owing` stage, so a level may take up to 12000 before `Build` gives up.
constexpr int kAttempts = 4000;
// Weight a creature keeps for each segment of it the level already has: levels stay varied.
constexpr double kRepeatFactor = 0.35;
// A giant segment after a plain run is favoured: only there can it show its hunter camp.
constexpr double kGiantAfterRunFactor = 1.3;
// How much a plain run gains for every challenge since the last one.
constexpr double kRunSpacing = 0.5;
// Chance that a creature the level still owes is placed at the next free slot.
constexpr double kOwedChance = 0.5;

// splitmix64: small, and the same numbers on every platform.
class DesignRandom {
 public:
  explicit DesignRandom(std::uint64_t seed) : state_(seed) {}

  // Relies on unsigned arithmetic wrapping around, which the language defines.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The result
  // is at least 0 and below 1.
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

// Enumerator values serve as array positions, so they must run from 0 to kAnimalCount - 1 without
// holes.
int Index(Animals animal) {
  return static_cast<int>(animal);
}

bool IsGap(Animals animal) {
  return animal == Animals::Bird || animal == Animals::Snake || animal == Animals::Spider;
}

bool IsGiant(Animals animal) {
  return animal == Animals::Elephant || animal == Animals::Bull;
}

// What a level owes to its recent creatures, dropped step by step when the rules leave no room:
// first the newcomer's second segment, then the practice segments.
enum class Owing { nothing, practice, all };

// What the segment draw of one level needs to know.
struct LevelPlan {
  // Borrowed, so the sequence must outlive the plan.
  const LevelDesign::Sequence& sequence;
  int level = 0;
  int count = 0;
  std::vector<Animals> newcomers;  // arrive in this level, at slots 1, 3, ...
  std::vector<Animals> practice;   // arrived in the last practice levels
  std::vector<Animals> known;      // every creature that has arrived, in animal order
  Owing owe = Owing::all;

  // Both ends count: with practiceLevels 2, level 5 treats arrivals at levels 3, 4 and 5 as
  // recent. Unlike `practice`, this includes the level's own newcomers.
  bool Recent(Animals animal) const {
    const int arrival = sequence.introduce[Index(animal)];
    return arrival <= level && arrival >= level - sequence.practiceLevels;
  }
};

// Fills a level's slots from left to right, giving up at the first dead end instead of
// backtracking. It holds references to the plan and the generator: `Build` can relax `owe` between
// attempts, and each attempt carries on the random stream and so draws differently.
class LevelComposer {
 public:
  LevelComposer(const LevelPlan& plan, DesignRandom& random) : plan_(plan), random_(random) {}

  // One attempt at the level's creatures, or nothing when the draw ran into the rules.
  std::optional<std::vector<Animals>> Compose() {
    const int n = plan_.count;
    fixed_.assign(n, std::nullopt);
    fixed_[0] = Animals::Leopard;
    for (std::size_t k = 0; k < plan_.newcomers.size(); ++k) {
      // Newcomers take every other slot: the first gets slot 1, the second slot 3. The slots
      // between them stay open for known creatures.
      const int slot = 1 + 2 * static_cast<int>(k);
      if (slot >= n) return std::nullopt;
      fixed_[slot] = plan_.newcomers[k];
    }
    owed_.clear();
    if (plan_.owe >= Owing::practice) owed_ = plan_.practice;
    // Shorter levels have no room for a second segment of each newcomer. A Monkey newcomer can't
    // have one at any length, because `Legal` allows one Monkey per level; such a level succeeds
    // only once `Build` drops to Owing::practice.
    if (plan_.owe == Owing::all && n >= 5) {
      owed_.insert(owed_.end(), plan_.newcomers.begin(), plan_.newcomers.end());
    }

    slots_.assign(n, Animals::Leopard);
    for (int s = 1; s < n; ++s) {
      if (fixed_[s]) {
        // Newcomers are pinned before anything is drawn, so they are still checked against the
        // slot before them, the rule for the last slot and the single Monkey.
        if (!Legal(s, *fixed_[s])) return std::nullopt;
        slots_[s] = *fixed_[s];
        continue;
      }
      const auto pick = PickFor(s);
      if (!pick) return std::nullopt;
      slots_[s] = *pick;
    }
    // An attempt counts only when every owed creature found a slot and the mix is varied enough.
    if (!owed_.empty() || !Varied()) return std::nullopt;
    return slots_;
  }

 private:
  // Tells whether a creature may stand in slot s, given the slots filled so far and the pinned
  // ones ahead. s must be at least 1, since the slot before it is read. No creature follows
  // itself, no gap creature follows another, and none of them ends a level.
  bool Legal(int s, Animals animal) const {
    const int n = plan_.count;
    const Animals previous = slots_[s - 1];
    if (animal == previous || (IsGap(animal) && IsGap(previous))) return false;
    if (NoMomentToTurn(previous, animal)) return false;
    if (s == n - 1 && IsGap(animal)) return false;
    // A pinned newcomer can't move, so a draw that would clash with it is refused here, one slot
    // early.
    if (s + 1 < n && fixed_[s + 1]) {
      const Animals next = *fixed_[s + 1];
      if (animal == next || (IsGap(animal) && IsGap(next))) return false;
      if (NoMomentToTurn(animal, next)) return false;
    }
    if (animal == Animals::Monkey) {
      // Earlier slots hold real choices, while later ones still hold placeholders; there a Monkey
      // can be known only from `fixed_`.
      for (int t = 0; t < n; ++t) {
        const bool monkeyBefore = t < s && slots_[t] == Animals::Monkey;
        const bool monkeyAfter = t > s && fixed_[t] == Animals::Monkey;
        if (monkeyBefore || monkeyAfter) return false;
      }
    }
    return true;
  }

  int FreeSlotsFrom(int s) const {
    int free = 0;
    for (int t = s; t < plan_.count; ++t) free += fixed_[t] ? 0 : 1;
    return free;
  }

  // Chooses between paying off an owed creature and a free draw. An owed creature that is placed
  // leaves `owed_`, so it is not owed twice.
  std::optional<Animals> PickFor(int s) {
    std::vector<std::size_t> placeable;
    for (std::size_t k = 0; k < owed_.size(); ++k) {
      if (Legal(s, owed_[k])) placeable.push_back(k);
    }
    // Once the free slots left, this one included, are no more than the creatures owed, each must
    // take an owed one. With two owed and two free slots, a free draw would leave one unplaced.
    const bool mustPlace = FreeSlotsFrom(s) <= static_cast<int>(owed_.size());
    if (!placeable.empty() && (mustPlace || random_.Uniform() < kOwedChance)) {
      const std::size_t k = placeable[random_.Next() % placeable.size()];
      const Animals animal = owed_[k];
      owed_.erase(owed_.begin() + static_cast<std::ptrdiff_t>(k));
      return animal;
    }
    // No owed creature fits here and no slot can be spared, so the attempt is lost.
    if (mustPlace && !owed_.empty()) return std::nullopt;
    return DrawFor(s);
  }

  // Weighted draw among the legal creatures. With weights 1.3, 0.7 and 2.0 and a draw of 1.5, the
  // first is passed, leaving 0.2, which is below 0.7, so the second is taken.
  std::optional<Animals> DrawFor(int s) {
    std::vector<std::pair<Animals, double>> weighted;
    double total = 0;
    for (const Animals animal : plan_.known) {
      if (!Legal(s, animal)) continue;
      const double weight = Weight(s, animal);
      weighted.emplace_back(animal, weight);
      total += weight;
    }
    if (weighted.empty()) return std::nullopt;
    double draw = random_.Uniform() * total;
    for (const auto& [animal, weight] : weighted) {
      if (draw < weight) return animal;
      draw -= weight;
    }
    // Reached when rounding in the subtractions leaves the draw just past the last weight.
    return weighted.back().first;
  }

  // Sets how likely a creature is in slot s from the slots before it. After three challenges in a
  // row a Leopard run weighs 2.5 times its base weight. A challenge starts from recentWeight or 1
  // and shrinks with each use: used twice already, it keeps 0.35 * 0.35 = 0.1225 of that.
  double Weight(int s, Animals animal) const {
    const LevelDesign::Sequence& sequence = plan_.sequence;
    if (animal == Animals::Leopard) {
      int sinceRun = 0;
      for (int t = s - 1; t >= 0 && slots_[t] != Animals::Leopard; --t) ++sinceRun;
      return sequence.leopardWeight * (1.0 + kRunSpacing * sinceRun);
    }
    double weight = plan_.Recent(animal) ? sequence.recentWeight : 1.0;
    for (int t = 0; t < s; ++t) {
      if (slots_[t] == animal) weight *= kRepeatFactor;
    }
    if (IsGiant(animal) && slots_[s - 1] == Animals::Leopard) weight *= kGiantAfterRunFactor;
    return weight;
  }

  // At least half the segments after the opening run are different challenges, as far as the
  // creatures met so far allow.
  bool Varied() const {
    std::set<Animals> challenges;
    for (const Animals animal : slots_) {
      if (animal != Animals::Leopard) challenges.insert(animal);
    }
    // The Leopard is known but is no challenge, hence the - 1. With 8 creatures known and 9
    // segments, min(7, 4) asks for 4 different challenges; with 3 known it asks for 2.
    const int wanted = std::min(static_cast<int>(plan_.known.size()) - 1, plan_.count / 2);
    return static_cast<int>(challenges.size()) >= wanted;
  }

  const LevelPlan& plan_;
  DesignRandom& random_;
  // Slots settled before the draw: the opening Leopard and the newcomers. Empty entries are free.
  std::vector<std::optional<Animals>> fixed_;
  // Final up to the slot being filled; beyond it the entries are Leopard placeholders.
  std::vector<Animals> slots_;
  // Creatures that still need a slot in this attempt.
  std::vector<Animals> owed_;
};

// The creature the level's colours are chosen for: its newcomer, else its most frequent
// challenge, the later arrival on a tie.
Animals Featured(const LevelDesign::Sequence& sequence, const LevelPlan& plan,
                 const std::vector<Animals>& slots) {
  if (!plan.newcomers.empty()) return plan.newcomers.front();
  std::array<int, kAnimalCount> uses{};
  for (const Animals animal : slots) ++uses[Index(animal)];
  Animals featured = Animals::Leopard;
  for (const Animals animal : sequence.animalOrder) {
    if (animal == Animals::Leopard || uses[Index(animal)] == 0) continue;
    // animalOrder is sorted by arrival, so >= hands a tie to the later creature. Leopard here
    // means that none has been chosen yet.
    if (featured == Animals::Leopard || uses[Index(animal)] >= uses[Index(featured)]) {
      featured = animal;
    }
  }
  return featured;
}

std::string LevelName(int level, const std::vector<Animals>& newcomers) {
  std::string name = "Level " + std::to_string(level + 1);
  for (std::size_t k = 0; k < newcomers.size(); ++k) {
    name += (k == 0 ? ": meet the " : " and the ") + std::string(AnimalName(newcomers[k]));
  }
  return name;
}

// The next creature still to arrive; once all have arrived, each creature after the Leopard in
// turn, for two levels at a time.
Animals NextToUnlock(const LevelDesign::Sequence& sequence, int level, int lastArrival) {
  // Arrivals never fall along animalOrder, so the first one above this level is also the nearest.
  for (const Animals animal : sequence.animalOrder) {
    if (sequence.introduce[Index(animal)] > level) return animal;
  }
  const int turns = static_cast<int>(sequence.animalOrder.size()) - 1;
  // The 1 + skips the Leopard at the front. With the last arrival at level 20, levels 21 and 22
  // give entry 1, and 23 and 24 entry 2, wrapping round after the last. At level 20 itself, -1 / 2
  // truncates to 0, which is entry 1 too.
  return sequence.animalOrder[1 + ((level - lastArrival - 1) / 2) % turns];
}

// Gives each level its own random stream, so extra attempts in one level don't shift the draws of
// the next. The + 1 keeps level 0 from using the bare seed.
std::uint64_t LevelSeed(std::uint64_t seed, int level) {
  DesignRandom mix(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(level + 1)));
  return mix.Next();
}

}  // namespace

std::filesystem::path LevelDesign::FilePath(const std::filesystem::path& assetRoot) {
  return assetRoot / "design" / "sequences.json";
}

std::optional<LevelDesign> LevelDesign::Load(const std::filesystem::path& assetRoot,
                                             std::string& error) {
  return content::LoadJson(FilePath(assetRoot), "design/sequences", error,
                           [](const Json& json) { return json.get<LevelDesign>(); });
}

// Interpolates between the design's points and rounds halves up: with points (0, 3) and (10, 8),
// level 5 gives 5.5 and so 6 segments. Levels before the first point or after the last take that
// point's count. There must be at least one point.
int LevelDesign::SegmentCount(const Sequence& sequence, int level) {
  const auto& points = sequence.segments;
  double count = points.front().second;
  if (level >= points.back().first) {
    count = points.back().second;
  } else {
    for (std::size_t k = 1; k < points.size(); ++k) {
      const auto [x0, y0] = points[k - 1];
      const auto [x1, y1] = points[k];
      if (level >= x0 && level < x1) {
        count = y0 + static_cast<double>(y1 - y0) * (level - x0) / (x1 - x0);
        break;
      }
    }
  }
  int segments = static_cast<int>(std::floor(count + 0.5));
  const Breather& breather = sequence.breather;
  // With from 6 and every 5, levels 6, 11, 16 and so on are shortened. Testing `every` first keeps
  // a zero out of the remainder.
  if (breather.every > 0 && level >= breather.from &&
      (level - breather.from) % breather.every == 0) {
    segments -= breather.shorter;
  }
  // A breather can't push a level below the minimum.
  return std::max(segments, kMinSegments);
}

// Levels must be built in ascending order, since the creatures already taught, the environment
// counts and the previous environment carry over from one level to the next. Throws ContentError
// when a level can't be arranged.
KALDOR::SequenceManager LevelDesign::Build(const Sequence& sequence) const {
  KALDOR::SequenceManager built;
  built.animalOrder = sequence.animalOrder;

  std::array<bool, kAnimalCount> taught{};
  std::array<int, KALDOR::kEnvironmentTypeCount> environmentUses{};
  std::optional<EnvironmentType> previousEnvironment;
  int lastArrival = 0;
  for (const Animals animal : sequence.animalOrder) {
    lastArrival = std::max(lastArrival, sequence.introduce[Index(animal)]);
  }

  for (int level = 0; level < levelCount; ++level) {
    LevelPlan plan{sequence, level, 0, {}, {}, {}, Owing::all};
    for (const Animals animal : sequence.animalOrder) {
      const int arrival = sequence.introduce[Index(animal)];
      if (arrival > level) continue;
      plan.known.push_back(animal);
      if (animal == Animals::Leopard) continue;
      if (arrival == level) plan.newcomers.push_back(animal);
      if (arrival < level && arrival >= level - sequence.practiceLevels) {
        plan.practice.push_back(animal);
      }
    }
    // Makes room for the newcomers at slots 1, 3, ... and one segment after the last of them: two
    // newcomers need at least 5 segments, whatever the curve says.
    plan.count =
        std::max(SegmentCount(sequence, level), 2 * static_cast<int>(plan.newcomers.size()) + 1);

    DesignRandom random(LevelSeed(sequence.seed, level));
    LevelComposer composer(plan, random);
    std::optional<std::vector<Animals>> slots;
    for (const Owing owe : {Owing::all, Owing::practice, Owing::nothing}) {
      // The composer sees this change through its reference to the plan. Demands are relaxed only
      // after all attempts at the stricter stage have failed.
      plan.owe = owe;
      for (int attempt = 0; attempt < kAttempts && !slots; ++attempt) slots = composer.Compose();
      if (slots) break;
    }
    // A level where just the Leopard is known ends here, because it can't follow itself. So
    // another creature has to arrive at level 0.
    if (!slots) {
      throw ContentError(
          "sequence " + std::to_string(sequence.number) + " level " + std::to_string(level),
          "no arrangement of " + std::to_string(plan.count) + " segments meets the rules");
    }

    KALDOR::Levels record;
    record.name = LevelName(level, plan.newcomers);
    for (std::size_t s = 0; s < slots->size(); ++s) {
      const Animals animal = (*slots)[s];
      KALDOR::Tracks track{animal, false};
      const bool opening = s == 0;
      // A creature's first segment in the sequence is its tutorial. The opening run is passed
      // over, so the Leopard's tutorial falls on its first run later in a level.
      if (!opening && !taught[Index(animal)]) {
        track.isTutorial = true;
        taught[Index(animal)] = true;
      }
      record._Tracks.push_back(track);
    }

    const auto& choices = environmentsFor[Index(Featured(sequence, plan, *slots))];
    std::optional<EnvironmentType> environment;
    for (const EnvironmentType candidate : choices) {
      // Avoids the same scenery twice running, unless the creature has a single choice. Among the
      // rest the least used wins, and the earlier in the list on a tie. Before the first level the
      // previous environment is empty and equals no candidate.
      if (candidate == previousEnvironment && choices.size() > 1) continue;
      if (!environment || environmentUses[static_cast<int>(candidate)] <
                              environmentUses[static_cast<int>(*environment)]) {
        environment = candidate;
      }
    }
    record._EnvironmentType = *environment;
    ++environmentUses[static_cast<int>(*environment)];
    previousEnvironment = environment;

    record.animalToUnlock = NextToUnlock(sequence, level, lastArrival);
    built._Levels.push_back(std::move(record));
  }
  return built;
}

void from_json(const Json& json, LevelDesign::Breather& breather) {
  breather.from = content::Get<int>(json, "from");
  breather.every = content::Get<int>(json, "every");
  breather.shorter = content::Get<int>(json, "shorter");
  // `SegmentCount` divides by this interval.
  if (breather.every < 1) throw ContentError("every", "must be at least 1");
}

void from_json(const Json& json, LevelDesign::Sequence& sequence) {
  using content::Get;
  sequence.number = Get<int>(json, "number");
  sequence.label = content::GetOr<std::string>(json, "label", "");
  sequence.about = content::GetOr<std::string>(json, "about", "");
  sequence.seed = Get<std::uint64_t>(json, "seed");

  // Read before "introduce", whose check walks the creatures in this order.
  sequence.animalOrder = content::GetItems<Animals>(json, "animalOrder");
  std::set<Animals> distinct(sequence.animalOrder.begin(), sequence.animalOrder.end());
  // The size check catches missing or extra entries, the set catches a name given twice.
  if (sequence.animalOrder.size() != kAnimalCount || distinct.size() != kAnimalCount) {
    throw ContentError("animalOrder", "must name each of the 15 creatures once");
  }
  if (sequence.animalOrder.front() != Animals::Leopard) {
    throw ContentError("animalOrder", "must start with the Leopard, the creature racers start as");
  }

  const Json& introduce = content::Member(json, "introduce");
  content::Within("introduce", [&] {
    // Starting from 0 also refuses negative levels. `NextToUnlock` and `Featured` depend on
    // arrivals that never fall along animalOrder.
    int previous = 0;
    for (const Animals animal : sequence.animalOrder) {
      const int arrival = Get<int>(introduce, AnimalName(animal));
      if (arrival < previous) {
        throw ContentError(std::string(AnimalName(animal)),
                           "arrives before a creature listed ahead of it in animalOrder");
      }
      sequence.introduce[Index(animal)] = previous = arrival;
    }
    if (sequence.introduce[Index(Animals::Leopard)] != 0) {
      throw ContentError("Leopard", "must arrive at level 0");
    }
  });

  sequence.segments = content::GetItems<std::pair<int, int>>(json, "segments");
  if (sequence.segments.empty()) throw ContentError("segments", "needs at least one point");
  for (std::size_t k = 0; k < sequence.segments.size(); ++k) {
    const auto [level, count] = sequence.segments[k];
    // Strictly rising levels also keep the interpolation in `SegmentCount` from dividing by zero.
    if (count < kMinSegments || (k > 0 && level <= sequence.segments[k - 1].first)) {
      throw ContentError("segments[" + std::to_string(k) + "]",
                         "levels must rise and counts be at least 3");
    }
  }
  sequence.breather = Get<LevelDesign::Breather>(json, "breather");
  sequence.practiceLevels = Get<int>(json, "practiceLevels");
  sequence.recentWeight = Get<double>(json, "recentWeight");
  sequence.leopardWeight = Get<double>(json, "leopardWeight");
  // Zero or negative weights would break the draw in `DrawFor`. Written as a negation, the test
  // refuses NaN as well.
  if (!(sequence.recentWeight > 0 && sequence.leopardWeight > 0)) {
    throw ContentError("weights must be above 0");
  }
}

void from_json(const Json& json, LevelDesign& design) {
  design.levelCount = content::Get<int>(json, "levelCount");
  if (design.levelCount <= KALDOR::SequenceManager::kLoopStart) {
    throw ContentError("levelCount", "must be above the first repeated level");
  }
  const Json& environments = content::Member(json, "environmentsFor");
  content::Within("environmentsFor", [&] {
    // Every creature needs a list, the Leopard included, and the lists are stored by enumerator
    // value, as `Index` expects.
    for (int i = 0; i < kAnimalCount; ++i) {
      const auto name = AnimalName(static_cast<Animals>(i));
      design.environmentsFor[i] = content::GetItems<EnvironmentType>(environments, name);
      if (design.environmentsFor[i].empty()) {
        throw ContentError(std::string(name), "needs at least one environment");
      }
    }
  });
  design.sequences = content::GetItems<LevelDesign::Sequence>(json, "sequences");
}
