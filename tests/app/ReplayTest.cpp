// Recordings and replays of whole runs: a replay writes the same race report, byte for byte, as
// the run it was recorded from; a recording that is not whole, or from another build, is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/FileText.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

class ReplayTest : public ::testing::Test {
 protected:
  // Replays the recording into a data folder of its own and returns the report it wrote.
  std::string Replayed(const std::filesystem::path& recording) {
    const Outcome run = Wildshift("--headless --replay " + Quoted(recording) + " --data-dir " +
                                      Quoted(replayData.path()) + " --report " +
                                      Quoted(replayData.path() / "replayed.ndjson"),
                                  true);
    EXPECT_EQ(run.status, 0) << run.output;
    return ReadText(replayData.path() / "replayed.ndjson");
  }

  TempFolder files;
  TempFolder data;
  TempFolder replayData;
};

TEST_F(ReplayTest, AnAutoplayedRunReplaysToTheSameReport) {
  {
    // The run starts part way into the game, with remote settings: the replay must start there.
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    store.setInt("LevelManager", 6);
    store.setInt("LevelCounter", 7);
    store.setString("sequenceNumber", "3");
    store.setFloat("SoundVolume", 0.25f);
  }
  Write(data.path() / "remote_settings.json", "{\"interstitial_gap\": 2}");
  {
    // The replay's folder holds other progress, which the recording's start replaces.
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(replayData.path()));
    store.setInt("LevelCounter", 40);
  }
  const auto recording = files.path() / "run.recording";
  const auto report = files.path() / "recorded.ndjson";
  const Outcome recorded = Wildshift(
      "--headless --autoplay random:0.3 --levels 3 --seed 4 --data-dir " + Quoted(data.path()) +
          " --report " + Quoted(report) + " --record " + Quoted(recording),
      true);
  ASSERT_EQ(recorded.status, 0) << recorded.output;
  const std::string races = ReadText(report);
  ASSERT_NE(races.find("\"levelCounter\":7"), std::string::npos) << races;

  EXPECT_EQ(Replayed(recording), races);
  EXPECT_EQ(ReadText(replayData.path() / "remote_settings.json"), "{\"interstitial_gap\": 2}");
}

// The feeding screen counts days on the local clock: a recording replays on the day it was made,
// not the day it is watched (then the leopard would be hungry again and the daily reminder would
// ask for its mystery food video).
TEST_F(ReplayTest, AFeedingRunReplaysOnTheDayItWasRecorded) {
  {
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    store.setInt("LevelManager", 9);
    store.setInt("LevelCounter", 10);
    store.setInt("AcceptTOS", 1);
    store.setInt("IsFoodTutorialFinish", 1);
    store.setInt("Gold", 5000);
    // Fed on 2026-03-01 at 09:00 UTC.
    const std::string fed = "-8584292512854775808";
    store.setString("GetPrevDate", fed);
    store.setString("FeedAnimals",
                    "{\"Items\": [{\"name\": \"Leopard\", \"levelSliderValue\": 60, "
                    "\"preSliderValue\": 60, \"maxFat\": 100, \"date\": \"" +
                        fed + "\"}]}");
  }
  const auto recording = files.path() / "run.recording";
  const auto report = files.path() / "recorded.ndjson";
  const Outcome recorded = Wildshift(
      "--headless --autoplay perfect --feed --levels 1 --seed 4 --now 2026-03-01T12:00Z "
      "--data-dir " +
          Quoted(data.path()) + " --report " + Quoted(report) + " --record " + Quoted(recording),
      true);
  ASSERT_EQ(recorded.status, 0) << recorded.output;
  const std::string races = ReadText(report);
  ASSERT_NE(races.find("\"spent\":1000"), std::string::npos) << races;
  ASSERT_NE(races.find("\"videos\":[]"), std::string::npos) << "no reminder that day: " << races;
  EXPECT_EQ(Replayed(recording), races);
}

// The real window on the real clock, under a virtual X display, with the autoplayer's taps and
// mouse and key events sent through the X server.
TEST_F(ReplayTest, AWindowRunWithSyntheticInputReplaysHeadlessToTheSameReport) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1"))
    GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/setup.sh installs them)";
  const auto recording = files.path() / "window.recording";
  const auto report = files.path() / "window.ndjson";
  const std::string game = std::string(WILDSHIFT_EXE) +
                           " --autoplay perfect --frames 900 --data-dir " + Quoted(data.path()) +
                           " --report " + Quoted(report) + " --record " + Quoted(recording);
  const std::string input =
      "sleep 2; xdotool mousemove 200 300 click 1 mousemove 260 700 key space";
  const std::string command =
      "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1080x1920x24' sh "
      "-c \"" +
      game + " & " + input + "; wait \\$!\" > " + Quoted(files.path() / "out.txt") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(files.path() / "out.txt");
  const std::string races = ReadText(report);
  ASSERT_FALSE(races.empty()) << "no race finished in the window";
  const std::string taped = ReadText(recording);
  EXPECT_NE(taped.find("\nf 0."), std::string::npos) << "real-clock readings are written";
  EXPECT_NE(taped.find("\nk "), std::string::npos) << "the key press is recorded";

  EXPECT_EQ(Replayed(recording), races);

  // Watched in a window, at the speed it was recorded, it is the same run too.
  const auto watched = files.path() / "watched.ndjson";
  const std::string watch = "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1080x1920x24' " +
                            std::string(WILDSHIFT_EXE) + " --replay " + Quoted(recording) +
                            " --data-dir " + Quoted(replayData.path()) + " --report " +
                            Quoted(watched) + " > " + Quoted(files.path() / "watch.txt") + " 2>&1";
  ASSERT_EQ(std::system(watch.c_str()), 0) << ReadText(files.path() / "watch.txt");
  EXPECT_EQ(ReadText(watched), races);
}

TEST_F(ReplayTest, ARecordingThatIsNotWholeOrFromAnotherBuildIsRefused) {
  const auto recording = files.path() / "good.recording";
  ASSERT_EQ(Wildshift("--headless --autoplay perfect --frames 200 --seed 2 --data-dir " +
                      Quoted(data.path()) + " --record " + Quoted(recording))
                .status,
            0);
  const std::string good = ReadText(recording);
  const size_t gameLine = good.find("\ngame ") + 6;
  const size_t tap = good.find("\nd ") + 3;
  ASSERT_NE(tap, std::string::npos + 3);

  std::string otherBuild = good;
  otherBuild.replace(gameLine, 4, "0000");
  std::string movedTap = good;
  movedTap[tap] = movedTap[tap] == '0' ? '1' : '0';
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"another build", otherBuild, "recorded by another version of the game"},
      {"a changed byte", movedTap, "damaged (its checksum does not match)"},
      {"cut short", good.substr(0, good.size() / 2), "cut short"},
      {"not a recording", "{\"levelCounter\": 1}\n", "not a Wildshift recording"},
      {"empty", "", "not a Wildshift recording"},
  };
  for (const Case& c : cases) {
    const auto file = files.path() / "bad.recording";
    Write(file, c.text);
    const Outcome run = Wildshift("--headless --replay " + Quoted(file), true);
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
  }
  EXPECT_EQ(Wildshift("--headless --replay " + Quoted(files.path() / "missing")).status, 2);
  EXPECT_EQ(Wildshift("--headless --replay " + Quoted(recording) + " --autoplay perfect").status,
            2);
}

}  // namespace
