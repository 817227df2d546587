/*
 * Checks the clips that a sound bank adds to a clip library, and how the library caches and
 * replaces clips. The bank's tests share one library and mostly walk the same combined list of
 * names. Because clips stay in that library, the test that expects unmade clips has to run before
 * those that read samples. To compare sounds, each clip is reduced to a small fingerprint and
 * every pair of fingerprints is measured.
 */
#include "game/settings/sound/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A coarse picture of a clip: its length, how its loudness moves over time and how bright it
// is. Two recipes that make the same sound, or one sound under two names, look alike here.
struct Fingerprint {
  static constexpr int slices = 16;
  double seconds = 0;
  std::array<double, slices> loudness{};
  double crossingsPerSecond = 0;

  explicit Fingerprint(const AudioClip& clip) : seconds(clip.lengthSeconds()) {
    const auto& s = clip.samples();
    const auto channels = static_cast<std::size_t>(clip.channels());
    const std::size_t frames = clip.frames();
    std::array<double, slices> energy{};
    int crossings = 0;
    double previous = 0;
    for (std::size_t f = 0; f < frames; ++f) {
      double mono = 0;
      for (std::size_t c = 0; c < channels; ++c) mono += s[f * channels + c];
      // Since f stays below frames, the integer division gives slices 0 to 15. With 44100 frames,
      // frame 2756 falls in slice 0, frame 2757 in slice 1 and frame 44099 in slice 15.
      energy[f * slices / frames] += mono * mono;
      // Zero counts as not positive, so a clip that opens above zero scores a crossing at its
      // first frame. A steady 440 Hz tone gives about 880 a second.
      if ((mono > 0) != (previous > 0)) ++crossings;
      previous = mono;
    }
    const double loudest = std::sqrt(*std::max_element(energy.begin(), energy.end()));
    // Dividing by the loudest slice removes overall volume, so the same sound made quieter still
    // looks the same. This needs at least one slice with energy in it.
    for (int i = 0; i < slices; ++i) loudness[i] = std::sqrt(energy[i]) / loudest;
    crossingsPerSecond = crossings / seconds;
  }

  // Adds three parts, each from 0 to 1: the mean loudness difference, the relative length
  // difference and the relative crossing difference. Clips of 1 s and 2 s differ by 0.5 through
  // length alone. The order of the two clips does not matter.
  double distance(const Fingerprint& other) const {
    double shape = 0;
    for (int i = 0; i < slices; ++i) shape += std::abs(loudness[i] - other.loudness[i]);
    auto relative = [](double a, double b) { return std::abs(a - b) / std::max(a, b); };
    return shape / slices + relative(seconds, other.seconds) +
           relative(crossingsPerSecond, other.crossingsPerSecond);
  }
};

std::vector<std::string> allNames() {
  std::vector<std::string> names = sound::SoundBank::soundNames();
  // The begin and end come from separate calls, so themeNames() has to hand out the same container
  // each time.
  names.insert(names.end(), sound::SoundBank::themeNames().begin(),
               sound::SoundBank::themeNames().end());
  return names;
}

class SoundBankTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so a clip made in one test is still there in the next.
  static void SetUpTestSuite() {
    library_ = new ClipLibrary;
    sound::SoundBank::addTo(*library_);
  }
  static void TearDownTestSuite() { delete library_; }
  static ClipLibrary* library_;
};

ClipLibrary* SoundBankTest::library_ = nullptr;

TEST_F(SoundBankTest, HoldsExactlyTheSoundTableAndThemes) {
  std::vector<std::string> expected = allNames();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(library_->names(), expected);
  // A set drops repeats, so the sizes agree only if no name occurs twice, within a list or across
  // both.
  EXPECT_EQ(std::set<std::string>(expected.begin(), expected.end()).size(), expected.size());
  for (const char* name : {"Transform", "LevelComplete", "LevelFail", "Hit", "IncCoin", "CoinSpawn",
                           "Combo1", "Combo2", "Combo3", "AnimalProgress", "AnimalUnlock",
                           "FoodBite", "AnimalLevelUp", "MystryFood"}) {
    EXPECT_TRUE(library_->contains(name)) << name;
  }
  for (const char* creature :
       {"Leopard", "Elephant", "Shark", "Bird", "Monkey", "Snake", "Spider", "Bull", "Penguin",
        "Gorilla", "Camel", "Pig", "Squirrel", "Turtle", "Duck"}) {
    EXPECT_TRUE(library_->contains(creature)) << creature;
  }
}

// Every clip's length is known before its sound is made, and the sound comes out that long.
TEST_F(SoundBankTest, EveryClipIsMadeWhenFirstHeardAtTheLengthItWasGiven) {
  LogCapture log;
  for (const std::string& name : allNames()) {
    SCOPED_TRACE(name);
    auto clip = library_->clip(name);
    EXPECT_FALSE(clip->isMade());
    // The length is read before samples() is called, so it is the length promised in advance,
    // which the finished sound then has to match.
    const std::size_t frames = clip->frames();
    EXPECT_EQ(clip->samples().size(), frames * static_cast<std::size_t>(clip->channels()));
  }
  EXPECT_EQ(log.count(LogLevel::error, "Audio"), 0);
}

TEST_F(SoundBankTest, EveryClipIsAudibleAndInRange) {
  for (const std::string& name : allNames()) {
    SCOPED_TRACE(name);
    auto clip = library_->clip(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_GT(clip->frames(), 0u);
    float peak = 0;
    double energy = 0;
    for (float s : clip->samples()) {
      // std::max keeps the old peak when the sample is NaN, so the peak alone would not reveal
      // one.
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
      energy += double(s) * s;
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);
    // The root mean square catches clips that are nearly all silence: one full-scale sample in
    // 44100 passes the peak check but gives only about 0.005 here.
    EXPECT_GT(std::sqrt(energy / clip->samples().size()), 0.02);
  }
}

TEST_F(SoundBankTest, EffectsAreShortAndThemesAreStereoLoops) {
  for (const std::string& name : sound::SoundBank::soundNames()) {
    EXPECT_LT(library_->clip(name)->lengthSeconds(), 3.0) << name;
  }
  for (const std::string& name : sound::SoundBank::themeNames()) {
    auto theme = library_->clip(name);
    EXPECT_EQ(theme->channels(), 2) << name;
    EXPECT_GE(theme->lengthSeconds(), 8.0) << name;
    EXPECT_LE(theme->lengthSeconds(), 20.0) << name;
  }
}

TEST_F(SoundBankTest, EveryClipSoundsDifferent) {
  const std::vector<std::string> names = allNames();
  std::vector<Fingerprint> prints;
  for (const std::string& name : names) prints.emplace_back(*library_->clip(name));
  for (std::size_t a = 0; a < names.size(); ++a) {
    // Starting at a + 1 compares each pair once and never a clip with itself, whose distance would
    // be 0.
    for (std::size_t b = a + 1; b < names.size(); ++b) {
      EXPECT_GT(prints[a].distance(prints[b]), 0.1) << names[a] << " and " << names[b];
    }
  }
}

TEST_F(SoundBankTest, ClipsAreBuiltOnceAndShared) {
  auto first = library_->clip("Hit");
  EXPECT_EQ(library_->clip("Hit"), first);
}

TEST(ClipLibraryTest, UnknownNameGivesNoClipAndAWarning) {
  LogCapture log;
  ClipLibrary library;
  EXPECT_EQ(library.clip("Nope"), nullptr);
  EXPECT_EQ(log.count(LogLevel::warning, "\"Nope\""), 1);
}

TEST(ClipLibraryTest, ReplacingARecipeDropsTheCachedClip) {
  ClipLibrary library;
  library.add("Blip", [] { return AudioClip("Blip", 1, {0.5f}); });
  auto before = library.clip("Blip");
  library.add("Blip", [] { return AudioClip("Blip", 1, {0.25f, 0.25f}); });
  // The clip handed out earlier keeps its single frame; only later lookups see the new recipe.
  EXPECT_EQ(before->frames(), 1u);
  EXPECT_EQ(library.clip("Blip")->frames(), 2u);
}

}  // namespace
}  // namespace engine
