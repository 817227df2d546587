// The authored content: loaders, the level generator, the fairness estimate and the validator.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/content/ContentJson.h"
#include "game/content/ContentSet.h"
#include "game/content/ContentValidator.h"
#include "game/content/LayoutJson.h"
#include "game/content/LevelDataJson.h"
#include "game/content/LevelDesign.h"
#include "game/content/RaceEstimate.h"
#include "game/content/SequenceFile.h"
#include "game/flow/EnvironmentType.h"
#include "game/race/Animals.h"
#include "game/race/CharacterType.h"
#include "game/race/SurfaceType.h"
#include "tests/support/FileText.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Follows authored content from JSON text to checked values and back. The parsing tests feed in
// short texts or files in a temporary folder and look for the field path in the error, while the
// level curve and the race estimate are held against figures worked out by hand. The tests on the
// shipped assets share one ContentSet, loaded from this folder. They write it back and compare, or
// copy it, plant a fault in the copy and look for the matching line from ContentValidator.
const std::filesystem::path kAssets = std::filesystem::path(WILDSHIFT_SOURCE_DIR) / "assets";

LayoutNode Node(const char* name) {
  LayoutNode node;
  node.name = name;
  return node;
}

// Puts each line on its own row, so that one substring search covers the whole list and a failed
// check prints it readably.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(EnumNamesTest, EveryValueReadsBackFromItsName) {
  // The cast relies on the values running from 0 without gaps. A missing name, or one shared by
  // two values, would read back as something else.
  for (int i = 0; i < kAnimalCount; ++i) {
    const auto animal = static_cast<Animals>(i);
    EXPECT_EQ(AnimalFromName(AnimalName(animal)), animal);
  }
  for (int i = 0; i < kSurfaceTypeCount; ++i) {
    const auto surface = static_cast<SurfaceType>(i);
    EXPECT_EQ(SurfaceTypeFromName(SurfaceTypeName(surface)), surface);
    // The tag is a second spelling with its own lookup: turtle carries the tag "Turtle".
    EXPECT_EQ(SurfaceFromTag(SurfaceTag(surface)), surface);
  }
  for (int i = 0; i < KALDOR::kEnvironmentTypeCount; ++i) {
    const auto type = static_cast<KALDOR::EnvironmentType>(i);
    EXPECT_EQ(KALDOR::EnvironmentTypeFromName(KALDOR::EnvironmentTypeName(type)), type);
  }
  EXPECT_EQ(AnimalName(Animals::Duck), "Duck");
  EXPECT_EQ(SurfaceTag(SurfaceType::turtle), "Turtle");
  EXPECT_EQ(CharacterTypeFromName("enemy"), CharacterType::enemy);
  // A value past the last creature gives an empty name. In the other direction an unknown name
  // gives nullopt, and the lookup minds the case, so "leopard" is not "Leopard".
  EXPECT_EQ(AnimalName(static_cast<Animals>(15)), "");
  EXPECT_EQ(AnimalFromName("leopard"), std::nullopt);
  EXPECT_EQ(KALDOR::EnvironmentTypeFromName("MountainsFrostBlue"), std::nullopt);
}

TEST(SequenceFileTest, ParseFaultsNameTheFieldPath) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Each row pairs a text with a part of its message. In the rows with an index the fault comes
  // after a good entry where possible: "Leopard" reads well and "Lepard" does not, so the path has
  // to say _Tracks[1].
  const Case cases[] = {
      {R"({"animalOrder": [], "_Levels": []})", "not a KALDOR.SequenceManager"},
      {R"({"$type": "KALDOR.Levels", "animalOrder": [], "_Levels": []})", "but a KALDOR.Levels"},
      {R"({"$type": "KALDOR.SequenceManager", "animalOrder": []})", "missing member \"_Levels\""},
      {R"({"$type": "KALDOR.SequenceManager", "animalOrder": [], "_Levels": [
          {"_EnvironmentType": "PlainSnowWhite", "animalToUnlock": "Shark",
           "_Tracks": [{"_Animals": "Leopard"}, {"_Animals": "Lepard"}]}]})",
       "_Levels[0]._Tracks[1]._Animals: unknown creature \"Lepard\""},
      {R"({"$type": "KALDOR.SequenceManager", "animalOrder": ["Leopard", 3], "_Levels": []})",
       "animalOrder[1]: expected a name, found 3"},
      {R"({"$type": "KALDOR.SequenceManager", "animalOrder": [], "_Levels": [
          {"_EnvironmentType": "Moon", "animalToUnlock": "Shark", "_Tracks": []}]})",
       "_Levels[0]._EnvironmentType: unknown environment \"Moon\""},
      {R"({"$type": "KALDOR.SequenceManager", "animalOrder": [], "_Levels": [
          {"_EnvironmentType": "PlainSnowWhite", "animalToUnlock": "Shark",
           "_Tracks": [{"_Animals": "Leopard", "isTutorial": "yes"}]}]})",
       "_Levels[0]._Tracks[0].isTutorial: type must be boolean"},
  };
  for (const Case& c : cases) {
    // A fresh string for each row, so that a message left from the row before cannot satisfy the
    // search.
    std::string error;
    EXPECT_FALSE(content::ParseSequence(content::ParseJsonText(c.json), error)) << c.json;
    EXPECT_THAT(error, HasSubstr(c.error)) << c.json;
  }
}

class ContentFileTest : public ::testing::Test {
 protected:
  // The test's name is part of the folder name, which keeps the tests of this fixture apart. Both
  // subfolders are made here because an ofstream does not create missing folders.
  void SetUp() override {
    root_ =
        std::filesystem::temp_directory_path() /
        ("wildshift-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "Sequence");
    std::filesystem::create_directories(root_ / "segments");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Binary mode writes line ends as given on every platform. The stream is a temporary and closes
  // at the end of the statement, so the file is complete before a loader opens it.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }

  std::filesystem::path root_;
};

TEST_F(ContentFileTest, MalformedJsonIsLoggedWithItsAssetAndLine) {
  Write("Sequence/Sequence 3.json",
        "{\n  \"$type\": \"KALDOR.SequenceManager\",\n  \"_Levels\": [,]\n}");
  // The capture has to exist before the load, as it is the load that writes the line checked
  // below.
  engine::LogCapture log;
  std::string error;
  EXPECT_FALSE(content::LoadSequence(root_, 3, error));
  EXPECT_THAT(error, HasSubstr("Sequence/Sequence 3: "));
  EXPECT_THAT(error, HasSubstr("line 3"));
  EXPECT_TRUE(log.contains("Content not loaded: Sequence/Sequence 3"));

  // 1E400 is beyond the largest double, about 1.8E308, and must be reported as a fault instead of
  // being read as infinity.
  Write("Sequence/Sequence 2.json", R"({"$type": "KALDOR.SequenceManager", "_Levels": [1E400]})");
  EXPECT_FALSE(content::LoadSequence(root_, 2, error));
  EXPECT_THAT(error, HasSubstr("Sequence/Sequence 2: number overflow parsing '1E400'"));
}

TEST_F(ContentFileTest, MissingFileAndWrongCreatureAreFaults) {
  std::string error;
  EXPECT_FALSE(content::LoadSequence(root_, 1, error));
  EXPECT_THAT(error, HasSubstr("Sequence/Sequence 1: cannot open"));

  // The file is found by the creature asked for, and the "animal" inside must then agree with it.
  Write("segments/Shark.json", R"({"animal": "Duck", "zPos": 20, "root": {"name": "Pond"}})");
  EXPECT_FALSE(content::LoadSegment(root_, Animals::Shark, error));
  EXPECT_THAT(error, HasSubstr("segments/Shark: animal: is Duck, not Shark"));

  // This overwrites the same file. With the creature now right, reading gets as far as the shape
  // of the child.
  Write("segments/Shark.json",
        R"({"animal": "Shark", "zPos": 20, "root": {"name": "River", "children": [
            {"name": "Rock", "shape": {"type": "cone", "size": [1, 1, 1]}}]}})");
  EXPECT_FALSE(content::LoadSegment(root_, Animals::Shark, error));
  // The second "none" in the message is itself an allowed shape type, the first of the list.
  EXPECT_THAT(error, HasSubstr("root.children[0].shape.type: \"cone\" is none of none, box, "
                               "sphere, capsule, cylinder"));
}

TEST(ContentJsonTest, FormatKeepsShortValuesOnOneLine) {
  // Written on one line, the "long" member would take 106 characters: 10 for the indent and key,
  // 96 for the list. It is therefore split with one entry to a row, while the short position stays
  // whole. The test does not fix the exact limit between the two.
  const Json value = content::ParseJsonText(
      R"({"name": "Gate", "position": [0, 6.5, 0.5],
          "long": ["aaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbb", "cccccccccccccccccccc",
                   "dddddddddddddddddddd"]})");
  EXPECT_EQ(content::FormatJson(value),
            "{\n"
            "  \"name\": \"Gate\",\n"
            "  \"position\": [0, 6.5, 0.5],\n"
            "  \"long\": [\n"
            "    \"aaaaaaaaaaaaaaaaaaaa\",\n"
            "    \"bbbbbbbbbbbbbbbbbbbb\",\n"
            "    \"cccccccccccccccccccc\",\n"
            "    \"dddddddddddddddddddd\"\n"
            "  ]\n"
            "}\n");
}

// The reader builds each value itself; it must give what the library's own reader gives, member
// order, number kinds and the message of a fault included.
TEST(ContentJsonTest, ParseGivesTheLibrarysValueAndFaults) {
  // The last two arguments make the library throw on a fault and skip comments. Equality alone
  // would let 1 match 1.0 and -0.0 match 0.0, so the dumped texts are compared as well.
  const auto same = [](const std::string& text) {
    const Json expected = Json::parse(text, nullptr, true, true);
    const Json value = content::ParseJsonText(text);
    EXPECT_EQ(value, expected) << text;
    EXPECT_EQ(value.dump(), expected.dump()) << text;
  };
  // The two long numbers are the largest unsigned and the smallest signed 64-bit values. Neither
  // may turn into a double on the way, which would lose digits.
  for (const char* text : {
           R"({"b": 1, "a": 2, "b": [3, {"c": null}], "d": {}})",  // a repeated key keeps its place
           R"([[], {}, [[1, -2, 3.5e2], {"k": [true, false]}], "\u00e9\n"])",
           "// a note\n{\"a\": /* inline */ 18446744073709551615, \"b\": -9223372036854775808}",
           "\"text\"",
           "  -0.0  ",
       }) {
    same(text);
  }
  // The shipped files go through the same comparison, so a form used in real content but absent
  // from the short texts is covered too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
    if (entry.path().extension() == ".json") same(ReadText(entry.path()));
  }

  // One kind of fault each: no text, no value, an open list, an overflow, trailing text, a missing
  // colon, a raw control character, a byte that is not UTF-8 and an open comment.
  for (const char* text : {"", "{\"a\": }", "[1, 2", "[1E400]", "{\"a\": 1} x", "{\"a\" 1}",
                           "[\"\x01\"]", "[\"\xff\"]", "/* open"}) {
    // The expected message is taken from the library at run time, so its wording is not repeated
    // here and may change with the library.
    std::string expected;
    try {
      [[maybe_unused]] const Json value = Json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::exception& error) {
      expected = content::Describe(error);
    }
    // A text that the library accepts would leave this empty and prove nothing, so the test stops
    // there.
    ASSERT_FALSE(expected.empty()) << text;
    try {
      [[maybe_unused]] const Json value = content::ParseJsonText(text);
      ADD_FAILURE() << "read without a fault: " << text;
    } catch (const ContentError& error) {
      EXPECT_EQ(error.what(), expected) << text;
    }
  }
}

TEST(LevelDesignTest, SegmentCountFollowsTheCurveLessBreathers) {
  LevelDesign::Sequence sequence;
  // Each point is a level and a count. From level 0 to 10 the count climbs from 3 to 8, half a
  // segment per level, so level 6 gives 3 + 3 = 6. Between 10 and 20 it stays at 8.
  sequence.segments = {{0, 3}, {10, 8}, {20, 8}};
  // The first breather, the distance to the next and the segments taken off: levels 4, 7, 10, 13
  // and so on have two less. Level 12 is none of these and keeps 8.
  sequence.breather = {4, 3, 2};
  struct Case {
    int level;
    int count;
  };
  // Levels 4, 7 and 10 are breathers (two less: 5 - 2 floors at 3; 6.5 rounds up to 7, less 2;
  // 8 - 2); level 3 is 4.5 rounded up; beyond the last point the count stays at its value.
  const Case cases[] = {{0, 3}, {3, 5}, {4, 3}, {6, 6}, {7, 5}, {10, 6}, {12, 8}, {78, 8}};
  for (const Case& c : cases)
    EXPECT_EQ(LevelDesign::SegmentCount(sequence, c.level), c.count) << c.level;
}

TEST(RaceEstimateTest, OpponentLosesItsReactionOnEverySegmentChange) {
  std::array<std::optional<SegmentLayout>, kAnimalCount> segments;
  // Only the creatures on the track below get a segment. The other entries stay empty, so this
  // estimate can serve no level that uses them.
  for (const auto& [animal, length] :
       {std::pair{Animals::Leopard, 24.0f}, {Animals::Shark, 26.0f}, {Animals::Squirrel, 30.0f}}) {
    segments[static_cast<int>(animal)] = SegmentLayout{animal, length, "", Node("Segment")};
  }
  RaceEstimate::Speeds speeds;
  speeds.fast.fill(12);
  speeds.slow.fill(6);
  // A slow speed unlike the others shows whose speed counts during the reaction: leaving the
  // water, it is the shark's 4 and not the leopard's 6.
  speeds.slow[static_cast<int>(Animals::Shark)] = 4;
  const RaceEstimate estimate(segments);

  KALDOR::Levels level;
  level._Tracks = {{Animals::Leopard}, {Animals::Shark}, {Animals::Leopard}, {Animals::Squirrel}};
  // A perfect run loses nothing at a change: 104 units at 12 make about 8.67 s.
  EXPECT_DOUBLE_EQ(estimate.PerfectTime(level, speeds), (24 + 26 + 24 + 30) / 12.0);
  // Leopard run at full speed; water: 1 s as a slow leopard (6 units) then 20 at 12; ground:
  // 1 s as a slow shark (4 units) then 20 at 12; trunk: 1 s stopped, then 30 at 12.
  const double expected = 2.0 + (1 + 20 / 12.0) + (1 + 20 / 12.0) + (1 + 30 / 12.0);
  EXPECT_DOUBLE_EQ(estimate.OpponentTime(level, speeds, 1.0), expected);
}

// The shipped content, loaded once; each case plants one fault in a copy.
class ShippedContentTest : public ::testing::Test {
 protected:
  // The suite owns this set from here to TearDownTestSuite. Its tests share it, so a change made
  // to it directly would reach the tests that run later.
  static void SetUpTestSuite() { content_ = new ContentSet(ContentSet::Load(kAssets)); }
  static void TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
  }

  static std::vector<std::string> FaultsOf(const ContentSet& set) {
    return ContentValidator::Check(set);
  }

  // Looks at direct children only and returns the first of that name, or null. The plants below
  // use the result unchecked, so the names they ask for must exist in the shipped templates. The
  // pointer leads into node.children and is good only until that list changes.
  static LayoutNode* Child(LayoutNode& node, const std::string& name) {
    for (LayoutNode& child : node.children) {
      if (child.name == name) return &child;
    }
    return nullptr;
  }

  static ContentSet* content_;
};

ContentSet* ShippedContentTest::content_ = nullptr;

TEST_F(ShippedContentTest, ValidatorPassesOnTheShippedContent) {
  // Faults met while loading are kept in the set itself, apart from the rules that Check applies,
  // so both lists have to be empty.
  EXPECT_THAT(content_->loadFaults, IsEmpty()) << Joined(content_->loadFaults);
  const auto faults = FaultsOf(*content_);
  EXPECT_THAT(faults, IsEmpty()) << Joined(faults);
  EXPECT_EQ(content_->sequences.size(), 4u);
}

TEST_F(ShippedContentTest, GeneratorReproducesTheCheckedInSequences) {
  std::string error;
  const auto design = LevelDesign::Load(kAssets, error);
  ASSERT_TRUE(design) << error;
  // Without this count, a design that lost a sequence would pass, as the loop would merely have
  // less to compare.
  ASSERT_EQ(design->sequences.size(), 4u);
  for (const auto& sequence : design->sequences) {
    // The whole text is compared, not the values, so a change in FormatJson or in the order of
    // members also makes the checked-in files stale.
    const std::string built = content::FormatJson(content::SequenceToJson(design->Build(sequence)));
    EXPECT_EQ(built, ReadText(content::SequenceFilePath(kAssets, sequence.number)))
        << content::SequenceAssetName(sequence.number)
        << " is stale: run generate_levels after changing the design";
  }
}

TEST_F(ShippedContentTest, RecordsSurviveAWriteAndReadBack) {
  for (const auto& sequence : content_->sequences) {
    std::string error;
    // A field that the writer leaves out or the reader ignores comes back with its default and
    // breaks the equality, provided the shipped value differs from that default.
    const auto again = content::ParseSequence(content::SequenceToJson(sequence.value), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(*again, sequence.value) << sequence.name;
  }
  for (const auto& segment : content_->segments) {
    // An entry is empty when its creature has no template, and the next line reads through it.
    ASSERT_TRUE(segment);
    EXPECT_EQ(Json(*segment).get<SegmentLayout>(), *segment) << AnimalName(segment->animal);
  }
}

TEST_F(ShippedContentTest, ValidatorNamesAPlantedSequenceFault) {
  struct Case {
    const char* what;
    // The plants capture nothing, so a plain function pointer can hold them, and each works only
    // on the value it is handed.
    void (*plant)(KALDOR::SequenceManager&);
    const char* fault;
  };
  const Case cases[] = {
      {"a level opening on water",
       [](KALDOR::SequenceManager& s) { s._Levels[17]._Tracks[0]._Animals = Animals::Shark; },
       "Sequence/Sequence 2: level 17 segment 0: a level opens on a Leopard run"},
      {"two walls",
       [](KALDOR::SequenceManager& s) {
         // The walls stand at indices 1 and 3 with water between them, so the rule counts walls
         // over the whole level and not just neighbours. The fault names the second one.
         s._Levels[40]._Tracks = {{Animals::Leopard},
                                  {Animals::Monkey},
                                  {Animals::Shark},
                                  {Animals::Monkey},
                                  {Animals::Leopard}};
       },
       "Sequence/Sequence 2: level 40 segment 3: a second Monkey wall"},
      {"gap then gap",
       [](KALDOR::SequenceManager& s) {
         // Bird and Snake both count as gaps. The fault is put on the later of the pair, index 2.
         s._Levels[50]._Tracks = {
             {Animals::Leopard}, {Animals::Bird}, {Animals::Snake}, {Animals::Leopard}};
       },
       "Sequence/Sequence 2: level 50 segment 2: two gaps in a row"},
      {"out of water onto the bridge",
       [](KALDOR::SequenceManager& s) {
         // Duck is a water segment here, so the Squirrel at index 2 follows it directly.
         s._Levels[60]._Tracks = {
             {Animals::Leopard}, {Animals::Duck}, {Animals::Squirrel}, {Animals::Leopard}};
       },
       "Sequence/Sequence 2: level 60 segment 2: Squirrel straight out of water"},
      {"a lesson without its tutorial",
       [](KALDOR::SequenceManager& s) { s._Levels[0]._Tracks[1].isTutorial = false; },
       "Sequence/Sequence 2: level 0 segment 1: the first segment of Shark must be a tutorial"},
      {"a wrong unlock",
       [](KALDOR::SequenceManager& s) { s._Levels[3].animalToUnlock = Animals::Duck; },
       "Sequence/Sequence 2: level 3: animalToUnlock must be the next creature to come"},
      {"a short sequence", [](KALDOR::SequenceManager& s) { s._Levels.pop_back(); },
       "Sequence/Sequence 2: a sequence holds 80 levels, this one 79"},
  };
  for (const Case& c : cases) {
    // Each case starts from a new copy, so no earlier plant is left in the set.
    ContentSet set = *content_;
    // Index 1 holds Sequence 2, the name that the expected messages carry.
    c.plant(set.sequences[1].value);
    const auto faults = FaultsOf(set);
    // A plant may break further rules besides the one meant, so the check looks for its line among
    // the others and does not ask for it to be alone.
    EXPECT_THAT(Joined(faults), HasSubstr(c.fault)) << c.what;
  }
}

TEST_F(ShippedContentTest, ValidatorNamesAPlantedTemplateFault) {
  struct Case {
    const char* what;
    Animals animal;
    void (*plant)(LayoutNode& root);
    const char* fault;
  };
  const Case cases[] = {
      {"an active tutorial trigger", Animals::Penguin,
       [](LayoutNode& root) { root.children[0].active = true; },
       "segments/Penguin: Tutorial trigger: the tutorial trigger must be inactive in the template"},
      {"a pole short", Animals::Bird,
       [](LayoutNode& root) { Child(root, "Surface trigger")->children.pop_back(); },
       "segments/Bird: Surface trigger: an \"Air\" trigger needs a pole per racer (3 children), "
       "has 2"},
      {"a trunk without pieces", Animals::Squirrel,
       [](LayoutNode& root) {
         // Cutting the list to its first 4 children takes away the respawn point that the message
         // asks for.
         Child(*Child(*Child(root, "Bridges"), "Bridge Enemy1"), "Trunk trigger")
             ->children.resize(4);
       },
       "segments/Squirrel: Bridges/Bridge Enemy1/Trunk trigger: a trunk trigger holds its respawn "
       "point"},
      {"a bridge trigger a racer off a gap passes over", Animals::Squirrel,
       [](LayoutNode& root) {
         // A height of 5 reaches 2.5 above the track, half its size, against the 8 that is
         // required.
         Child(*Child(*Child(root, "Bridges"), "Bridge Player"), "Trunk trigger")->size.y = 5;
       },
       "segments/Squirrel: Bridges/Bridge Player/Trunk trigger: a surface trigger must reach 8 "
       "above the track, this one 2.5"},
      {"the hunter camp first", Animals::Bull,
       [](LayoutNode& root) {
         // This has to be a reference, since a copy would leave the template unchanged. The place
         // in the list matters: the validator expects the hunter variant at index 3, and the swap
         // puts another one there.
         auto& obstacles = root.components[0].data["obstacles"];
         std::swap(obstacles[0], obstacles[3]);
       },
       "segments/Bull: ElephantObstacles: obstacles[3]: the hunter variant needs a javelin hunter "
       "for each racer"},
      {"a coin in the water", Animals::Duck,
       [](LayoutNode& root) {
         // The coin is complete, with sphere, trigger and Gold data, so that its place in the
         // water is what the validator objects to and not the way it is built.
         LayoutNode coin = Node("Coin");
         coin.shape = LayoutShape::sphere;
         coin.collider = LayoutCollider::trigger;
         coin.position = {-2.5f, 0.5f, 10.0f};
         coin.components.push_back(
             {"Gold", content::ParseJsonText(R"({"pos": [0, 0], "audioName": ["Coin1"]})")});
         root.children.push_back(coin);
       },
       "segments/Duck: Coin: a coin within reach here restarts the surface rules"},
      {"a tag misspelt", Animals::Shark,
       [](LayoutNode& root) { Child(root, "Dive")->tag = "DiveSharks"; },
       "segments/Shark: Dive: unknown tag \"DiveSharks\""},
  };
  for (const Case& c : cases) {
    ContentSet set = *content_;
    // The templates are indexed by creature, and the entry must be filled, because the plant works
    // directly on its root.
    c.plant(set.segments[static_cast<int>(c.animal)]->root);
    EXPECT_THAT(Joined(FaultsOf(set)), HasSubstr(c.fault)) << c.what;
  }
}

TEST_F(ShippedContentTest, ValidatorNamesOtherPlantedFaults) {
  {
    ContentSet set = *content_;
    for (auto& course : set.bonusCourses) {
      if (course.name != "bonus/Bonus1") continue;
      // The trigger is looked for two levels down, in the children of each group under the
      // course's root.
      for (LayoutNode& group : course.value.children) {
        for (LayoutNode& node : group.children) {
          if (node.tag == "BonusFinishLine") node.tag = "FinishLine";
        }
      }
    }
    // Contains asks for a line equal to this text, which is stricter than the substring search
    // used elsewhere.
    EXPECT_THAT(FaultsOf(set),
                Contains("bonus/Bonus1: no trigger tagged \"BonusFinishLine\" ends the course"));
  }
  {
    ContentSet set = *content_;
    // The shipped set passes with its 12 environments, so taking one off leaves 11.
    set.environments->environments.pop_back();
    EXPECT_THAT(Joined(FaultsOf(set)),
                HasSubstr("environments: there must be an entry for each of the 12"));
  }
  {
    ContentSet set = *content_;
    for (auto& racer : set.tuning->racers) {
      if (racer.racer != "enemy2") continue;
      // Only enemy2 gets faster, by 5 with every creature, while the other racers keep their
      // speeds and so fall behind it.
      for (auto& creature : racer._Creatures) creature.defaultSpeed += 5;
    }
    EXPECT_THAT(Joined(FaultsOf(set)), HasSubstr("does not beat enemy2 at its quickest"));
  }
  {
    ContentSet set = *content_;
    // An empty entry is how the set shows a creature without a template. The validator must name
    // it and not try to read it.
    set.segments[static_cast<int>(Animals::Camel)].reset();
    EXPECT_THAT(Joined(FaultsOf(set)), HasSubstr("no segment template for Camel"));
  }
}

}  // namespace
