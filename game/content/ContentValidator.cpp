/*
 * Checks a ContentSet against the rules the race depends on and returns each breach as a line of
 * text that names the file and the place in it. Validate loads the files and puts their load
 * faults first; Check runs the rules on a set already in memory. One Checker does the work: its
 * constructor takes the racers' lanes from the tuning, and the later checks measure positions
 * against them. Layout trees are first flattened into lists with positions in a common space. A
 * fault does not stop the run, and a table that was not loaded is passed over by its own check.
 */
#include "game/content/ContentValidator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "game/content/LevelDataJson.h"
#include "game/content/RaceEstimate.h"
#include "game/content/SequenceFile.h"
#include "game/flow/LevelAssembly.h"
#include "game/race/SurfaceType.h"

namespace {

using KALDOR::Levels;
using KALDOR::SequenceManager;

// Every tag the game reacts to, and "Untagged", "Coin" for coins.
const std::set<std::string> kTags = {
    "Untagged",  "Ground", "Water",   "Air",        "Ice",    "Tree", "Desert", "Mud",
    "Trunk",     "Turtle", "Respawn", "FinishLine", "Hunter", "Axe",  "Climb",  "BonusFinishLine",
    "DiveShark", "Branch", "Javelin", "Coin",       "Player", "Enemy"};

// A new component type must be added here first, or CheckComponent reports it as unknown before
// looking at its fields.
const std::set<std::string> kComponents = {"TutorialManager", "Gold",        "ElephantObstacles",
                                           "Hunter",          "SwordHunter", "LevelFinishManager"};

// The rigs the game builds in code for the nodes that name them.
const std::set<std::string> kModels = {"JavelinHunter", "SwordHunter"};

// Tags that act in a bonus course too: a gap catcher ends the run, a branch blocks it.
const std::set<std::string> kHazardTags = {"Air", "Branch", "Trunk",     "Javelin",
                                           "Axe", "Climb",  "DiveShark", "Hunter"};

// A hunter's target and the racer of the tuning file whose lane it stands in; also the order of
// an "Air" trigger's poles (the opponents take the child at their enemy index).
constexpr std::array<const char*, 3> kHunting = {"Player", "Enemy1", "Enemy2"};
// Must match kHunting place for place: "Enemy2" is found at index 2 there, and index 2 here gives
// the lane of "enemy2".
constexpr std::array<const char*, 3> kRacers = {"player", "enemy1", "enemy2"};

// A coin this high over a water, ice or turtle segment is out of reach of a running racer.
constexpr float kCoinClearance = 1.5f;
// Positions come out of matrix products in floating point, so lanes are compared with this slack
// rather than for equality.
constexpr float kLaneTolerance = 0.01f;
// How far above the track a segment's surface trigger must reach. Racers come into a segment as
// high as they left the gap before it: the bird climbs 3 units and drifts on, the spider climbs
// as it crosses; sweeps of every sequence saw them come in up to 6 units up. A racer that passes
// over the trigger never counts as on the segment's surface.
constexpr float kArrivalReach = 8;
constexpr int kMinLevelSegments = 3;

int Index(Animals animal) {
  return static_cast<int>(animal);
}

std::string Name(Animals animal) {
  return std::string(AnimalName(animal));
}

std::string Quote(const std::string& text) {
  return "\"" + text + "\"";
}

// "%g" drops trailing zeros, so 8.0 reads "8" and 6.5 reads "6.5" in a message.
std::string Units(float units) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", units);
  return text;
}

// Rounds for the message only: times of 41.001 and 41.003 both read "41.00 s", though the
// comparison behind the message tells them apart.
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

// A gap is recognised by the surface of the creature's segment, not by a list of creatures, so a
// new creature over air falls under the gap rules by itself.
bool IsGap(Animals animal) {
  return SegmentSurface(animal) == SurfaceType::air;
}

bool InUnitRange(const glm::vec4& color) {
  for (int i = 0; i < 4; ++i) {
    // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
    // rejected as well.
    if (!(color[i] >= 0.0f && color[i] <= 1.0f)) return false;
  }
  return true;
}

// Builds the node's transform into its parent's space from angles in degrees. A point is scaled
// first, then turned about z, x and y in that order, then moved. Without a turn, a node at x = 2
// with scale 2 takes the local point x = 1 to 2 + 1 * 2 = 4.
glm::mat4 LocalMatrix(const LayoutNode& node) {
  const glm::vec3 radians = glm::radians(node.rotation);
  const glm::quat rotation = glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) *
                             glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
                             glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
  glm::mat4 matrix = glm::mat4_cast(rotation);
  // The first three columns are the node's turned axes; scaling them here applies the scale before
  // the rotation, along the node's own axes.
  matrix[0] *= node.scale.x;
  matrix[1] *= node.scale.y;
  matrix[2] *= node.scale.z;
  matrix[3] = glm::vec4(node.position, 1.0f);
  return matrix;
}

// A node of a layout with its place in the tree.
struct Placed {
  const LayoutNode* node = nullptr;
  const LayoutNode* parent = nullptr;
  std::string path;          // child names from the root, separated by '/'
  glm::vec3 position{0.0f};  // in the root's space
};

// Lists the tree with each parent ahead of its children, the root first with an empty path. The
// entries point into `root`, which must outlive the list and stay unchanged. Paths leave out the
// root's name: a child A with a child B gives "A" and "A/B".
std::vector<Placed> Flatten(const LayoutNode& root) {
  std::vector<Placed> nodes;
  std::function<void(const LayoutNode&, const LayoutNode*, const std::string&, const glm::mat4&)>
      visit = [&](const LayoutNode& node, const LayoutNode* parent, const std::string& path,
                  const glm::mat4& parentMatrix) {
        // Parent matrices carry down the tree, so a child at x = 1.5 under an unturned parent at x
        // = 2 with scale 2 lands at 2 + 1.5 * 2 = 5.
        const glm::mat4 matrix = parentMatrix * LocalMatrix(node);
        nodes.push_back({&node, parent, path, glm::vec3(matrix[3])});
        for (const LayoutNode& child : node.children) {
          visit(child, &node, path.empty() ? child.name : path + "/" + child.name, matrix);
        }
      };
  // The root's own transform is applied too: an unturned, unscaled root at x = 1 shifts every
  // position by 1.
  visit(root, nullptr, "", glm::mat4(1.0f));
  return nodes;
}

bool IsTrigger(const LayoutNode& node, const std::string& tag) {
  return node.collider == LayoutCollider::trigger && node.tag == tag;
}

bool IsSolid(const LayoutNode& node, const std::string& tag) {
  return node.collider == LayoutCollider::solid && node.tag == tag;
}

// Gives empty text for a field that is absent or not a string, so callers can compare the result
// directly and a missing name fails like a wrong one.
std::string Text(const LayoutComponent& component, const char* field) {
  const auto found = component.data.find(field);
  return found != component.data.end() && found->is_string() ? found->get<std::string>() : "";
}

// Runs the rules over one set and collects the faults. It keeps a reference to the set, so the set
// must live as long as the checker.
class Checker {
 public:
  explicit Checker(const ContentSet& content) : content_(content) {
    // Lanes are read before the checks run, since segments, props and bridges are all measured
    // against them. A racer absent from the tuning leaves its lane at 0.
    if (content.tuning) {
      for (std::size_t k = 0; k < kRacers.size(); ++k) {
        if (const auto* racer = content.tuning->Find(kRacers[k])) lanes_[k] = racer->lane;
      }
    }
  }

  std::vector<std::string> Run() {
    CheckMaterials();
    CheckTuning();
    for (int i = 0; i < kAnimalCount; ++i) {
      const auto animal = static_cast<Animals>(i);
      if (content_.segments[i]) CheckSegment(*content_.segments[i], animal);
    }
    // Unreadable sequences are left out of the list, so one bad file shows up here as a count one
    // too low, besides its own load fault.
    if (content_.sequences.size() != static_cast<std::size_t>(content::kSequenceCount)) {
      Fault("Sequence", "there must be " + std::to_string(content::kSequenceCount) +
                            " sequences, found " + std::to_string(content_.sequences.size()));
    }
    for (const auto& sequence : content_.sequences) CheckSequence(sequence.name, sequence.value);
    CheckFairness();
    CheckEnvironments();
    CheckBonusCourses();
    CheckProps();
    // Hands the list over and leaves the member emptied, so a checker is good for one run.
    return std::move(faults_);
  }

 private:
  void Fault(const std::string& where, const std::string& what) {
    faults_.push_back(where + ": " + what);
  }

  // The root has an empty path, and its faults carry the file name alone, without a dangling
  // colon.
  static std::string At(const std::string& file, const std::string& path) {
    return path.empty() ? file : file + ": " + path;
  }

  // ---- materials and tuning

  void CheckMaterials() {
    // An absent table is no fault here: loading from disk has already noted it, and a small set
    // built in memory may do without one.
    if (!content_.materials) return;
    const std::string where = content::kMaterialsAsset;
    std::set<std::string> names;
    for (const auto& material : content_.materials->materials) {
      if (!names.insert(material.name).second)
        Fault(where, Quote(material.name) + " is listed twice");
      if (!InUnitRange(material.color)) {
        Fault(where, Quote(material.name) + ": colour values must lie in 0..1");
      }
    }
    // These are required whether or not a layout in the set names them.
    for (const char* shared : {"Track", "SideTrack", "Trunk"}) {
      if (!content_.materials->Find(shared)) {
        Fault(where, "the shared material " + Quote(shared) + " is missing");
      }
    }
  }

  void CheckTuning() {
    if (!content_.tuning) return;
    const std::string file = content::kRacerTuningAsset;
    std::set<float> lanes;
    for (std::size_t k = 0; k < kRacers.size(); ++k) {
      const auto* racer = content_.tuning->Find(kRacers[k]);
      if (!racer) {
        Fault(file, "racer " + Quote(kRacers[k]) + " is missing");
        continue;
      }
      const std::string where = file + ": " + kRacers[k];
      // The order of kRacers decides the role: index 0 is the player, and 1 and 2 are the
      // opponents.
      const bool player = k == 0;
      if (racer->_CharacterType != (player ? CharacterType::player : CharacterType::enemy)) {
        Fault(where, std::string("must be of kind ") + (player ? "player" : "enemy"));
      }
      // Opponents find their pole in an "Air" trigger by this index, so enemy1 must have 1 and
      // enemy2 must have 2.
      if (!player && racer->enemyIndex != static_cast<int>(k)) {
        Fault(where, "enemyIndex must be " + std::to_string(k));
      }
      // Two racers with equal lanes would make one position count for both of them in the lane
      // checks.
      if (!lanes.insert(racer->lane).second) Fault(where, "shares its lane with another racer");
      if (player) {
        if (!(racer->sensitivity > 0)) Fault(where, "sensitivity must be above 0");
        for (int i = 0; i < kAnimalCount; ++i) {
          // Only the player's marker heights are checked. The negated test also turns away a NaN.
          if (!(racer->pos[i] > 0)) {
            Fault(where, "pos: the marker height of " + Name(static_cast<Animals>(i)) +
                             " must be above 0");
          }
        }
      }
      CheckCreatures(where, *racer);
    }
  }

  void CheckCreatures(const std::string& where, const RacerTuning::Racer& racer) {
    // The entries are read by creature index below, so a list of the wrong length stops here
    // instead of being read past its end.
    if (racer._Creatures.size() != static_cast<std::size_t>(kAnimalCount)) {
      Fault(where, "_Creatures must hold one entry per creature (15), holds " +
                       std::to_string(racer._Creatures.size()));
      return;
    }
    for (int i = 0; i < kAnimalCount; ++i) {
      const auto& creature = racer._Creatures[i];
      const std::string at = where + ": _Creatures[" + std::to_string(i) + "]";
      // Both the index and the name identify a creature, and they have to agree; two swapped
      // entries give two faults.
      if (creature.name != Name(static_cast<Animals>(i))) {
        Fault(at, "must be " + Name(static_cast<Animals>(i)) + ", is " + Quote(creature.name));
      }
      // Equal speeds pass. With decreaseSpeed 6 and defaultSpeed 5 the entry fails, since the
      // slowed racer would be the faster one.
      if (!(creature.decreaseSpeed > 0 && creature.defaultSpeed >= creature.decreaseSpeed)) {
        Fault(at, "speeds must be above 0 with defaultSpeed at least decreaseSpeed");
      }
      if (!(creature.scale > 0)) Fault(at, "scale must be above 0");
    }
  }

  // ---- layouts

  // The checks every layout shares: tags, shapes, colliders, bodies, materials, models,
  // components and unique names among siblings.
  void CheckLayout(const std::string& file, const LayoutNode& root) {
    for (const Placed& placed : Flatten(root)) {
      const LayoutNode& node = *placed.node;
      const std::string where = At(file, placed.path);
      if (!kTags.count(node.tag)) Fault(where, "unknown tag " + Quote(node.tag));
      // The shape gives a collider its form. The reverse is allowed: a shape without a collider is
      // merely drawn or used for its size.
      if (node.collider != LayoutCollider::none && node.shape == LayoutShape::none) {
        Fault(where, "a collider needs a shape");
      }
      // Sizes matter only where there is a shape, so a plain grouping node may keep a size of
      // zero.
      if (node.shape != LayoutShape::none &&
          !(node.size.x > 0 && node.size.y > 0 && node.size.z > 0)) {
        Fault(where, "shape sizes must be above 0");
      }
      // freezeAll counts as having a moving body even when the body kind is fixed.
      if ((node.body != LayoutBody::fixed || node.freezeAll) &&
          node.collider == LayoutCollider::none) {
        Fault(where, "a moving body needs a collider");
      }
      // An empty material name means none was asked for. Without a material table the names cannot
      // be judged and are passed over.
      if (!node.material.empty() && content_.materials &&
          !content_.materials->Find(node.material)) {
        Fault(where, "unknown material " + Quote(node.material));
      }
      if (!node.model.empty() && !kModels.count(node.model)) {
        Fault(where, "unknown model " + Quote(node.model));
      }
      std::set<std::string> names;
      // Nodes are addressed by paths of child names, so twins under one parent would share a path.
      // The same name under different parents is fine.
      for (const LayoutNode& child : node.children) {
        if (!names.insert(child.name).second) {
          Fault(where, "two children are named " + Quote(child.name));
        }
      }
      for (const LayoutComponent& component : node.components) {
        CheckComponent(where, node, component);
      }
    }
  }

  void CheckComponent(const std::string& where, const LayoutNode& node,
                      const LayoutComponent& component) {
    const std::string at = where + ": " + component.type;
    // An unknown type ends the check, because there are no rules for its fields. ElephantObstacles
    // passes through here without a look at its fields; CheckObstacles covers them for segments.
    if (!kComponents.count(component.type)) {
      Fault(where, "unknown component " + Quote(component.type));
      return;
    }
    if (component.type == "TutorialManager") {
      if (!AnimalFromName(Text(component, "_AnimalTutorial"))) {
        Fault(at, "_AnimalTutorial must name a creature");
      }
    } else if (component.type == "Gold") {
      if (node.collider != LayoutCollider::trigger) Fault(at, "a coin must be a trigger");
      const auto sounds = component.data.find("audioName");
      // The empty test is needed on its own, because all_of is true for an empty list. The tests
      // run left to right, so the list is not read before it is known to be there.
      if (sounds == component.data.end() || !sounds->is_array() || sounds->empty() ||
          !std::all_of(sounds->begin(), sounds->end(),
                       [](const Json& j) { return j.is_string(); })) {
        Fault(at, "audioName must list sound names");
      }
      const auto pos = component.data.find("pos");
      // The length is tested before the two items are read, so a shorter array is reported and
      // never indexed.
      if (pos == component.data.end() || !pos->is_array() || pos->size() != 2 ||
          !(*pos)[0].is_number() || !(*pos)[1].is_number()) {
        Fault(at, "pos must hold two numbers");
      }
    } else if (component.type == "Hunter" || component.type == "SwordHunter") {
      // Both hunter kinds share the rules for target, trigger and dead material; they differ in
      // the model, and javelin hunters also need a template to throw.
      const bool javelins = component.type == "Hunter";
      const std::string target = Text(component, "_Hunting");
      if (std::find(kHunting.begin(), kHunting.end(), target) == kHunting.end()) {
        Fault(at, "_Hunting must be Player, Enemy1 or Enemy2");
      }
      if (!IsTrigger(node, "Hunter")) Fault(at, "a hunter stands in a trigger tagged \"Hunter\"");
      if (node.model != (javelins ? "JavelinHunter" : "SwordHunter")) {
        Fault(at, std::string("needs the model ") + (javelins ? "JavelinHunter" : "SwordHunter"));
      }
      const std::string dead = Text(component, "deadMaterial");
      if (content_.materials && !content_.materials->Find(dead)) {
        Fault(at, "deadMaterial must name a material");
      }
      if (javelins) {
        // The field holds the bare prop name, "Javelin" and not "props/Javelin", because Prop adds
        // the folder itself.
        const LayoutNode* javelin = content_.Prop(Text(component, "javelinTemplate"));
        if (!javelin || javelin->tag != "Javelin") {
          Fault(at, "javelinTemplate must name a prop tagged \"Javelin\"");
        }
      }
    }
  }

  // Gives the lane of a hunter's target: "Enemy1" is at index 1 and so takes lanes_[1]. An unknown
  // target gives 0; CheckComponent reports the bad name itself.
  float Lane(const std::string& target) const {
    const auto found = std::find(kHunting.begin(), kHunting.end(), target);
    return found == kHunting.end() ? 0.0f : lanes_[found - kHunting.begin()];
  }

  // `racer` is an index into kRacers. The comparison is strict, so an offset of 0.005 is in the
  // lane and one of 0.02 is not.
  bool InLane(float x, std::size_t racer) const {
    return std::fabs(x - lanes_[racer]) < kLaneTolerance;
  }

  // Which of the three lanes the positions cover.
  std::array<bool, 3> LanesCovered(const std::vector<glm::vec3>& positions) const {
    // Only x counts, and several positions in one lane count once. With lanes at 0, 3 and -3,
    // positions at x = 3 and x = -3 give false, true, true.
    std::array<bool, 3> covered{};
    for (const glm::vec3& position : positions) {
      for (std::size_t k = 0; k < covered.size(); ++k)
        covered[k] = covered[k] || InLane(position.x, k);
    }
    return covered;
  }

  // ---- segment templates

  void CheckSegment(const SegmentLayout& segment, Animals animal) {
    // Rules that hold for every template come first, then those tied to single nodes, then those
    // of particular creatures. The flattened list is made once and shared, so the helpers can
    // compare node addresses with the ones in `segment`.
    const std::string file = content::SegmentAssetName(animal);
    CheckLayout(file, segment.root);
    const auto nodes = Flatten(segment.root);
    const SurfaceType surface = SegmentSurface(animal);

    CheckTutorialTrigger(file, segment.root, animal, nodes);

    const std::string surfaceTag(SurfaceTag(surface));
    auto count = [&](auto&& test) {
      return std::count_if(nodes.begin(), nodes.end(),
                           [&](const Placed& p) { return test(*p.node); });
    };
    if (count([&](const LayoutNode& n) { return IsTrigger(n, surfaceTag); }) == 0) {
      Fault(file, "no surface trigger tagged " + Quote(surfaceTag));
    }
    // The racers come in on the run-up at the foot of a wall, else at the template's origin.
    const float track = animal == Animals::Monkey ? -assembly::kMonkeyRaise : 0.0f;
    // Every trigger of the surface tag is held to the reach rule, not just one of them. For the
    // Monkey `track` is negative, so subtracting it adds the raise to the trigger's height.
    for (const Placed& placed : nodes) {
      if (IsTrigger(*placed.node, surfaceTag)) {
        CheckReach(At(file, placed.path), *placed.node, placed.position.y - track);
      }
    }
    if (count([](const LayoutNode& n) { return IsTrigger(n, "Respawn"); }) == 0) {
      Fault(file, "no \"Respawn\" trigger before the challenge");
    }

    // The tag "Air" marks two things told apart by collider kind: a trigger is the gap itself, a
    // solid is what catches a fallen racer. They can come in either order, so they are compared
    // only after the loop.
    bool gapTrigger = false;
    bool catcher = false;
    for (const Placed& placed : nodes) {
      const LayoutNode& node = *placed.node;
      const std::string where = At(file, placed.path);
      if (IsTrigger(node, "Air")) {
        gapTrigger = true;
        CheckPoles(where, placed, nodes);
      }
      catcher = catcher || IsSolid(node, "Air");
      if (IsTrigger(node, "Trunk")) CheckTrunk(where, node, placed.parent);
      if (node.tag == "Branch") CheckBranch(where, node);
      if (const auto* obstacles = node.Component("ElephantObstacles")) {
        CheckObstacles(where, node, *obstacles, animal);
      }
      for (const char* type : {"Hunter", "SwordHunter"}) {
        if (const auto* hunter = node.Component(type)) {
          const std::string target = Text(*hunter, "_Hunting");
          // Uses the position in the whole template, so a hunter inside a shifted group is judged
          // by where it really stands.
          if (std::fabs(placed.position.x - Lane(target)) > kLaneTolerance) {
            Fault(where, "a hunter of " + target + " must stand in that racer's lane");
          }
        }
      }
      if (node.Component("Gold")) CheckCoin(where, placed, surface);
    }
    if (gapTrigger && !catcher) Fault(file, "a gap needs a solid \"Air\" catcher below it");

    // Looked for on the root itself; the component on a deeper node does not satisfy this rule.
    if (animal == Animals::Elephant || animal == Animals::Bull) {
      if (!segment.root.Component("ElephantObstacles")) {
        Fault(file, "the template object needs ElephantObstacles");
      }
    }
    if (animal == Animals::Squirrel) {
      // Bridges are gathered by their triggers, and three bridges are not enough by themselves:
      // two in one lane leave another uncovered.
      std::vector<glm::vec3> bridges;
      for (const Placed& p : nodes) {
        if (IsTrigger(*p.node, "Trunk")) bridges.push_back(p.position);
      }
      const auto covered = LanesCovered(bridges);
      if (!(covered[0] && covered[1] && covered[2])) {
        Fault(file, "every lane needs its own trunk bridge");
      }
    }
    if (animal == Animals::Turtle) CheckHunterTargets(file, nodes, "SwordHunter");
    // The wall and the trigger at its top carry the same tag, so both collider kinds are looked
    // for separately.
    if (animal == Animals::Monkey) {
      if (count([](const LayoutNode& n) { return IsSolid(n, "Climb"); }) == 0) {
        Fault(file, "no solid \"Climb\" wall");
      }
      if (count([](const LayoutNode& n) { return IsTrigger(n, "Climb"); }) == 0) {
        Fault(file, "no \"Climb\" trigger at the top of the wall");
      }
    }
  }

  void CheckTutorialTrigger(const std::string& file, const LayoutNode& root, Animals animal,
                            const std::vector<Placed>& nodes) {
    // Without children there is no first child to read, so the other tutorial rules are skipped.
    if (root.children.empty()) {
      Fault(file, "the template has no children; its first child must be the tutorial trigger");
      return;
    }
    const LayoutNode& first = root.children.front();
    const std::string where = At(file, first.name);
    const auto* tutorial = first.Component("TutorialManager");
    if (!tutorial) {
      // The place in the child list matters, not the name: a TutorialManager on the second child
      // gives a fault here and another in the loop below.
      Fault(where, "the first child must be the tutorial trigger (TutorialManager)");
    } else if (Text(*tutorial, "_AnimalTutorial") != Name(animal)) {
      Fault(where, "the tutorial must ask for the " + Name(animal));
    }
    if (first.active) Fault(where, "the tutorial trigger must be inactive in the template");
    if (first.collider != LayoutCollider::trigger)
      Fault(where, "the tutorial trigger must be a trigger");
    if (!InLane(first.position.x, 0))
      Fault(where, "the tutorial trigger belongs in the player's lane");
    for (const Placed& placed : nodes) {
      // Compares addresses, because names can repeat in different branches. This works only if
      // `nodes` was flattened from this same `root`.
      if (placed.node != &first && placed.node->Component("TutorialManager")) {
        Fault(At(file, placed.path), "only the first child may carry a TutorialManager");
      }
    }
  }

  void CheckPoles(const std::string& where, const Placed& placed,
                  const std::vector<Placed>& nodes) {
    const LayoutNode& node = *placed.node;
    // More than three children are allowed; the first three are taken as poles, in kRacers order.
    if (node.children.size() < kRacers.size()) {
      Fault(where, "an \"Air\" trigger needs a pole per racer (3 children), has " +
                       std::to_string(node.children.size()));
      return;
    }
    for (std::size_t k = 0; k < kRacers.size(); ++k) {
      // A child's own position is relative to the trigger, so its flattened entry is looked up.
      // Under an unturned, unscaled trigger at x = -1, a pole with local x = 1 stands in the lane
      // at 0.
      const auto pole = std::find_if(nodes.begin(), nodes.end(),
                                     [&](const Placed& p) { return p.node == &node.children[k]; });
      if (pole != nodes.end() && !InLane(pole->position.x, k)) {
        Fault(where + "/" + node.children[k].name, std::string("pole ") + std::to_string(k) +
                                                       " must lie in the " + kRacers[k] +
                                                       "'s lane");
      }
    }
  }

  // A surface trigger whose centre is overTrack above the track.
  void CheckReach(const std::string& where, const LayoutNode& trigger, float overTrack) {
    // Adds half the scaled height to the centre. A trigger of height 10 centred 3 above the track
    // reaches 3 + 5 = 8 and passes; centred at 2 it reaches 7 and fails.
    const float top = overTrack + trigger.size.y * trigger.scale.y / 2;
    if (top < kArrivalReach) {
      Fault(where, "a surface trigger must reach " + Units(kArrivalReach) +
                       " above the track, this one " + Units(top) +
                       ": a racer coming off a gap passes over it and never counts as on the "
                       "segment's surface");
    }
  }

  // Checks the child order a trunk bridge relies on. It serves both the bridges in the segments
  // and the replacement bridge among the props, so both must be built alike.
  void CheckTrunk(const std::string& where, const LayoutNode& trigger, const LayoutNode* parent) {
    constexpr std::size_t kFirstPiece = 4;
    // Five children are the least that pass: indexes 0 to 3 are taken, and the first piece sits at
    // 4.
    if (trigger.children.size() <= kFirstPiece) {
      Fault(where,
            "a trunk trigger holds its respawn point, three more children and its pieces "
            "from child 4 on");
      return;
    }
    if (trigger.children[0].collider != LayoutCollider::none) {
      Fault(where, "child 0 is the respawn point and must have no collider");
    }
    for (std::size_t k = kFirstPiece; k < trigger.children.size(); ++k) {
      const LayoutNode& piece = trigger.children[k];
      if (piece.body != LayoutBody::kinematic || piece.collider == LayoutCollider::none) {
        Fault(where + "/" + piece.name, "a trunk piece needs a kinematic body and a collider");
      }
    }
    // A trigger that is itself the root has no parent and so no walkway. The walkway is found by
    // its place as first child, so putting another node ahead of it breaks the rule.
    const bool walkway = parent && !parent->children.empty() &&
                         parent->children.front().collider == LayoutCollider::solid &&
                         parent->children.front().shape == LayoutShape::box;
    if (!walkway) {
      Fault(where,
            "the first child of the trunk trigger's parent must be the walkway box collider");
    }
  }

  void CheckBranch(const std::string& where, const LayoutNode& branch) {
    if (branch.collider != LayoutCollider::solid || branch.shape != LayoutShape::box) {
      Fault(where, "a branch is a solid box collider");
    }
    if (branch.children.empty()) Fault(where, "a branch needs pieces");
    for (const LayoutNode& piece : branch.children) {
      // Having a disabled collider differs from having none: each piece must carry a collider that
      // is switched off, beside the solid one of the whole branch.
      if (piece.collider == LayoutCollider::none || piece.colliderEnabled ||
          piece.body != LayoutBody::dynamic) {
        Fault(where + "/" + piece.name,
              "a branch piece needs a disabled collider and a dynamic body");
      }
    }
  }

  // The obstacle paths are relative to `owner`, the node that carries the component.
  void CheckObstacles(const std::string& where, const LayoutNode& owner,
                      const LayoutComponent& component, Animals animal) {
    const std::string at = where.empty() ? "ElephantObstacles" : where + ": ElephantObstacles";
    if (animal != Animals::Elephant && animal != Animals::Bull) {
      Fault(at, "belongs to the Elephant and Bull segments only");
    }
    const auto list = component.data.find("obstacles");
    if (list == component.data.end() || !list->is_array() || list->size() != 4) {
      Fault(at, "obstacles must list 4 variants, the hunter variant last (index 3)");
      return;
    }
    for (std::size_t k = 0; k < list->size(); ++k) {
      // An entry that is not a string becomes an empty path and is reported as a missing node,
      // like a path that leads nowhere.
      const std::string path = (*list)[k].is_string() ? (*list)[k].get<std::string>() : "";
      const LayoutNode* variant = owner.Find(path);
      const std::string variantAt = at + ": obstacles[" + std::to_string(k) + "]";
      if (!variant || path.empty()) {
        Fault(variantAt, "no node at " + Quote(path));
        continue;
      }
      if (variant->active) Fault(variantAt, "variants start inactive; the component shows one");
      std::vector<glm::vec3> hunters, branches;
      std::set<std::string> targets;
      for (const Placed& p : Flatten(owner)) {
        // Keeps the variant and what lies beneath it. The added slash stops "Set 1" from also
        // taking in "Set 10/Branch".
        if (p.path != path && p.path.rfind(path + "/", 0) != 0) continue;
        if (const auto* hunter = p.node->Component("Hunter")) {
          targets.insert(Text(*hunter, "_Hunting"));
          hunters.push_back(p.position);
        }
        if (p.node->tag == "Branch") branches.push_back(p.position);
      }
      if (k == 3) {
        // The set holds distinct targets, so three hunters of which two chase the player give a
        // size of 2 and fail.
        if (targets.size() != kHunting.size()) {
          Fault(variantAt, "the hunter variant needs a javelin hunter for each racer");
        }
      } else {
        if (!hunters.empty())
          Fault(variantAt, "hunters belong to the hunter variant (index 3) only");
        // Branches are measured for each variant alone, since the component shows one; a lane open
        // in one variant is not made up for by another.
        const auto covered = LanesCovered(branches);
        if (!(covered[0] && covered[1] && covered[2])) {
          Fault(variantAt, "every lane needs a branch");
        }
      }
    }
  }

  void CheckHunterTargets(const std::string& file, const std::vector<Placed>& nodes,
                          const char* type) {
    std::set<std::string> targets;
    for (const Placed& p : nodes) {
      if (const auto* hunter = p.node->Component(type)) targets.insert(Text(*hunter, "_Hunting"));
    }
    // Counts distinct targets over the whole template. That each one stands in its target's lane
    // is checked per node in CheckSegment.
    if (targets.size() != kHunting.size()) {
      Fault(file, std::string("every racer needs a ") + type + " in its lane");
    }
  }

  void CheckCoin(const std::string& where, const Placed& placed, SurfaceType surface) {
    if (!InLane(placed.position.x, 0)) Fault(where, "coins belong in the player's lane");
    const bool resetsOnPassing = surface == SurfaceType::water || surface == SurfaceType::ice ||
                                 surface == SurfaceType::turtle;
    // A coin at exactly 1.5 passes and one at 1.4 does not. Other surfaces set no lower limit on
    // height.
    if (resetsOnPassing && placed.position.y < kCoinClearance) {
      Fault(where,
            "a coin within reach here restarts the surface rules when passed (the drowning "
            "timer, the slide, the spin); raise it to 1.5 or more");
    }
  }

  // ---- sequences

  void CheckSequence(const std::string& file, const SequenceManager& sequence) {
    // A wrong count does not stop the check; the levels that are there are still examined.
    if (sequence._Levels.size() != static_cast<std::size_t>(SequenceManager::kLevelCount)) {
      Fault(file, "a sequence holds " + std::to_string(SequenceManager::kLevelCount) +
                      " levels, this one " + std::to_string(sequence._Levels.size()));
    }
    // Maps each creature to its place in animalOrder, with -1 for not named. In a list of 15 with
    // one creature twice, another stays at -1, so both faults appear.
    std::array<int, kAnimalCount> order{};
    order.fill(-1);
    for (std::size_t k = 0; k < sequence.animalOrder.size(); ++k) {
      int& place = order[Index(sequence.animalOrder[k])];
      if (place >= 0) Fault(file, "animalOrder names " + Name(sequence.animalOrder[k]) + " twice");
      place = static_cast<int>(k);
    }
    if (std::count(order.begin(), order.end(), -1) > 0) {
      Fault(file, "animalOrder must name all 15 creatures");
    } else if (sequence.animalOrder.front() != Animals::Leopard) {
      Fault(file, "animalOrder starts with the Leopard, the creature racers start as");
    }

    // The level in which each creature first appears, -1 until then. It is filled as the levels
    // are walked, so at any level it knows only that level and the ones before.
    std::array<int, kAnimalCount> firstLevel{};
    firstLevel.fill(-1);
    // Kept apart from firstLevel because an opening run counts as an appearance but not as a
    // lesson: the Leopard of level 0 segment 0 is seen there, yet its tutorial is due at its next
    // segment.
    std::array<bool, kAnimalCount> taught{};
    for (std::size_t i = 0; i < sequence._Levels.size(); ++i) {
      const Levels& level = sequence._Levels[i];
      const std::string where = file + ": level " + std::to_string(i);
      CheckLevelShape(where, level);
      for (std::size_t s = 0; s < level._Tracks.size(); ++s) {
        const auto& track = level._Tracks[s];
        const int a = Index(track._Animals);
        const std::string at = where + " segment " + std::to_string(s);
        if (!content_.segments[a]) Fault(at, "no segment template for " + Name(track._Animals));
        const bool opening = s == 0;
        const bool lesson = !opening && !taught[a];
        if (track.isTutorial && !lesson) {
          Fault(at,
                "a tutorial belongs to the creature's first segment only (the opening run "
                "has none)");
        }
        if (lesson && !track.isTutorial) {
          Fault(at, "the first segment of " + Name(track._Animals) + " must be a tutorial");
        }
        // Set even when the tutorial flag was missing, so one forgotten tutorial is reported once
        // and not at each later segment of that creature.
        taught[a] = taught[a] || lesson;
        if (firstLevel[a] < 0) firstLevel[a] = static_cast<int>(i);
      }
      // Called after the level's own segments are entered, so a creature that first appears in
      // this level already counts as arrived.
      CheckUnlock(where, sequence, level, static_cast<int>(i), firstLevel);
    }
    CheckArrivalOrder(file, sequence, firstLevel);
  }

  void CheckLevelShape(const std::string& where, const Levels& level) {
    const auto& tracks = level._Tracks;
    if (tracks.size() < static_cast<std::size_t>(kMinLevelSegments)) {
      Fault(where, "a level needs at least " + std::to_string(kMinLevelSegments) + " segments");
      // A short level is still checked as far as it goes; only an empty one stops, since its first
      // and last segments are read below.
      if (tracks.empty()) return;
    }
    if (tracks.front()._Animals != Animals::Leopard) {
      Fault(where + " segment 0", "a level opens on a Leopard run: the racers start as leopards");
    }
    int monkeys = 0;
    for (std::size_t s = 0; s < tracks.size(); ++s) {
      const Animals animal = tracks[s]._Animals;
      const std::string at = where + " segment " + std::to_string(s);
      // The count rises only on a Monkey segment, and the test for exactly 2 reports a level once,
      // even if it has a third wall.
      if (animal == Animals::Monkey && ++monkeys == 2) {
        Fault(at, "a second Monkey wall: climbing works on the first wall of a race only");
      }
      if (s > 0 && animal == tracks[s - 1]._Animals) {
        Fault(at, Name(animal) + " twice in a row");
      }
      if (s > 0 && IsGap(animal) && IsGap(tracks[s - 1]._Animals)) {
        Fault(at, "two gaps in a row: the bird would climb out of reach of the next trigger");
      }
      if (s > 0 && NoMomentToTurn(tracks[s - 1]._Animals, animal)) {
        Fault(at, Name(animal) + " straight out of water: no moment to turn");
      }
    }
    if (IsGap(tracks.back()._Animals)) {
      Fault(where + " segment " + std::to_string(tracks.size() - 1),
            "a level must not end on a gap: the finish line follows it directly");
    }
  }

  // Walks animalOrder past the creatures seen so far; the first one still to come must be the
  // level's animalToUnlock. If the first three in the order have appeared by this level, the
  // fourth is required.
  void CheckUnlock(const std::string& where, const SequenceManager& sequence, const Levels& level,
                   int index, const std::array<int, kAnimalCount>& firstLevel) {
    for (const Animals animal : sequence.animalOrder) {
      const int first = firstLevel[Index(animal)];
      if (first >= 0 && first <= index) continue;
      if (level.animalToUnlock != animal) {
        Fault(where, "animalToUnlock must be the next creature to come, " + Name(animal) +
                         ", not " + Name(level.animalToUnlock));
      }
      return;
    }
    // Reached once every creature in the order has appeared. There is no next one then, and
    // anything but the Leopard is accepted.
    if (level.animalToUnlock == Animals::Leopard) {
      Fault(where, "animalToUnlock: the Leopard is every racer's starting creature");
    }
  }

  void CheckArrivalOrder(const std::string& file, const SequenceManager& sequence,
                         const std::array<int, kAnimalCount>& firstLevel) {
    int previous = 0;
    for (const Animals animal : sequence.animalOrder) {
      const int first = firstLevel[Index(animal)];
      if (first < 0) {
        Fault(file, Name(animal) + " never appears");
        continue;
      }
      // Creatures may arrive in the same level. For first levels 0, 2, 1 in animalOrder, the third
      // is reported because 1 is below 2.
      if (first < previous) {
        Fault(file, Name(animal) + " arrives (level " + std::to_string(first) +
                        ") before a creature ahead of it in animalOrder");
      }
      // Takes the larger value so that an early arrival does not lower the mark for the creatures
      // after it.
      previous = std::max(previous, first);
    }
  }

  // A player with the right creature on every segment must beat both opponents at their quickest
  // reaction and fully upgraded, on every level.
  void CheckFairness() {
    if (!content_.tuning) return;
    // The estimate is built from the whole array of templates, so with one missing no race is
    // judged at all.
    for (const auto& segment : content_.segments) {
      if (!segment) return;
    }
    const auto* player = content_.tuning->Find("player");
    if (!player || player->_Creatures.size() != static_cast<std::size_t>(kAnimalCount)) return;
    const RaceEstimate estimate(content_.segments);
    // The player is taken with an upgrade of 0, the opponents with kOpponentUpgrade, so the
    // comparison is the hardest one for the player.
    const auto perfect = RaceEstimate::FromTuning(*player, 0.0);
    for (const auto& sequence : content_.sequences) {
      for (std::size_t i = 0; i < sequence.value._Levels.size(); ++i) {
        const Levels& level = sequence.value._Levels[i];
        if (level._Tracks.empty()) continue;
        const double best = estimate.PerfectTime(level, perfect);
        for (const char* name : {"enemy1", "enemy2"}) {
          // An opponent missing from the tuning or with an incomplete creature list is passed over
          // here; CheckTuning has reported it. The other is still compared.
          const auto* enemy = content_.tuning->Find(name);
          if (!enemy || enemy->_Creatures.size() != static_cast<std::size_t>(kAnimalCount))
            continue;
          const double rival = estimate.OpponentTime(
              level, RaceEstimate::FromTuning(*enemy, ContentValidator::kOpponentUpgrade),
              ContentValidator::kQuickestReaction);
          // A tie is a fault as well: the perfect run has to be strictly shorter.
          if (rival <= best) {
            Fault(sequence.name + ": level " + std::to_string(i),
                  "a perfect run (" + Seconds(best) + ") does not beat " + name +
                      " at its quickest (" + Seconds(rival) + ")");
          }
        }
      }
    }
  }

  // ---- environments, bonus courses, props

  void CheckEnvironments() {
    if (!content_.environments) return;
    const std::string file = content::kEnvironmentsAsset;
    const auto& entries = content_.environments->environments;
    if (entries.size() != static_cast<std::size_t>(KALDOR::kEnvironmentTypeCount)) {
      Fault(file, "there must be an entry for each of the 12 environment types, found " +
                      std::to_string(entries.size()));
    }
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const auto& entry = entries[k];
      const std::string where = file + ": " + std::string(KALDOR::EnvironmentTypeName(entry.type));
      // An entry's index must equal its type's value. One entry left out in the middle moves all
      // later ones down, and each of them is reported.
      if (static_cast<std::size_t>(entry.type) != k) {
        Fault(where, "entries go in value order; entry " + std::to_string(k) + " must be " +
                         std::string(
                             KALDOR::EnvironmentTypeName(static_cast<KALDOR::EnvironmentType>(k))));
      }
      for (const glm::vec4& color : {entry.trackColor, entry.sideTrackColors, entry.skyColor}) {
        if (!InUnitRange(color)) Fault(where, "colour values must lie in 0..1");
      }
      const auto& scenery = entry.sideEnvironment;
      if (!(scenery.length > 0 && scenery.tileLength > 0)) {
        Fault(where, "sideEnvironment: length and tileLength must be above 0");
      }
      // Ground and tile are separate trees, so each is checked from its own root and labelled in
      // the message.
      CheckLayout(where + ": ground", scenery.ground);
      CheckLayout(where + ": tile", scenery.tile);
    }
  }

  void CheckBonusCourses() {
    if (content_.bonusCourses.size() != static_cast<std::size_t>(ContentSet::kBonusCourseCount)) {
      Fault("bonus",
            "there must be 3 bonus courses, found " + std::to_string(content_.bonusCourses.size()));
    }
    for (const auto& course : content_.bonusCourses) {
      CheckLayout(course.name, course.value);
      bool finish = false;
      bool coins = false;
      for (const Placed& p : Flatten(course.value)) {
        // One finish trigger and one coin anywhere in the tree are enough, so both flags gather
        // over all nodes before they are judged.
        finish = finish || IsTrigger(*p.node, "BonusFinishLine");
        coins = coins || p.node->Component("Gold");
        // These tags pass the general tag check above, since they are valid in a race; only the
        // bonus courses forbid them.
        if (kHazardTags.count(p.node->tag)) {
          Fault(At(course.name, p.path), "the tag " + Quote(p.node->tag) +
                                             " has no place in a "
                                             "bonus course");
        }
      }
      if (!finish) Fault(course.name, "no trigger tagged \"BonusFinishLine\" ends the course");
      if (!coins) Fault(course.name, "a bonus course without coins");
    }
  }

  void CheckProps() {
    // Shared layout rules run over whatever props are present. The four named ones are then looked
    // up singly, so an absent prop gets one fault and its own rules are skipped.
    for (const auto& prop : content_.props) CheckLayout(prop.name, prop.value);
    const auto missing = [&](const char* prop) {
      Fault(ContentSet::PropAssetName(prop), "missing");
    };
    if (const auto* javelin = content_.Prop("Javelin")) {
      if (!IsSolid(*javelin, "Javelin") || javelin->body != LayoutBody::kinematic) {
        Fault("props/Javelin",
              "the javelin is a solid collider tagged \"Javelin\" on a kinematic "
              "body");
      }
    } else {
      missing("Javelin");
    }
    if (const auto* bridge = content_.Prop("TrunkBridge")) {
      // The child count is tested first, so child 1 is read only when it exists. Its position is
      // compared exactly, and even a small offset is reported.
      const bool shaped = bridge->children.size() >= 2 && IsTrigger(bridge->children[1], "Trunk") &&
                          bridge->children[1].position == glm::vec3(0.0f);
      if (!shaped) {
        Fault("props/TrunkBridge", "child 1 must be the \"Trunk\" trigger at the bridge's origin");
      } else {
        const std::string where = "props/TrunkBridge: " + bridge->children[1].name;
        // The bridge is passed as the parent by hand, so its child 0 must be the walkway box that
        // CheckTrunk looks for.
        CheckTrunk(where, bridge->children[1], bridge);
        // The trigger sits at the bridge's origin, so its centre is 0 above the track and half its
        // height must reach 8: an unscaled trigger has to be at least 16 tall.
        CheckReach(where, bridge->children[1], 0);
      }
    } else {
      missing("TrunkBridge");
    }
    if (const auto* finish = content_.Prop("FinishLine")) {
      const auto nodes = Flatten(*finish);
      const bool trigger = std::any_of(nodes.begin(), nodes.end(), [](const Placed& p) {
        return IsTrigger(*p.node, "FinishLine");
      });
      // The component must be on the root, while the trigger may be at any depth.
      if (!finish->Component("LevelFinishManager") || !trigger) {
        Fault("props/FinishLine",
              "needs LevelFinishManager on its root and a \"FinishLine\" trigger");
      }
    } else {
      missing("FinishLine");
    }
    if (const auto* start = content_.Prop("StartLine")) {
      for (std::size_t k = 0; k < kHunting.size(); ++k) {
        // The marks are found by path, such as "Start marks/Start Enemy1", so renaming the group
        // or a mark is reported like a mark out of its lane.
        const LayoutNode* mark = start->Find(std::string("Start marks/Start ") + kHunting[k]);
        if (!mark || !InLane(mark->position.x, k)) {
          Fault("props/StartLine", std::string("Start marks/Start ") + kHunting[k] +
                                       " must stand in the " + kRacers[k] + "'s lane");
        }
      }
    } else {
      missing("StartLine");
    }
  }

  const ContentSet& content_;
  // The x of each racer's lane, indexed like kRacers.
  std::array<float, 3> lanes_{};
  std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> ContentValidator::Check(const ContentSet& content) {
  return Checker(content).Run();
}

std::vector<std::string> ContentValidator::Validate(const std::filesystem::path& assetRoot) {
  const ContentSet content = ContentSet::Load(assetRoot);
  // Load faults lead the list, so the cause of an unreadable file comes before the faults that
  // follow from its absence.
  std::vector<std::string> faults = content.loadFaults;
  for (std::string& fault : Check(content)) faults.push_back(std::move(fault));
  return faults;
}
