// The testers' tools in the real game scene: the five-second developer login, the ten-tap log
// console with its commands, and the debug overlays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/Configuration.h"
#include "engine/services/LogConsole.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/settings/OpenDebugger.h"
#include "game/settings/OskelInfo.h"
#include "game/settings/PerformanceCounter.h"
#include "game/settings/kaldor/DeveloperOptions.h"
#include "game/settings/kaldor/FPSCounter.h"
#include "game/settings/kaldor/Timer.h"
#include "tests/game/flow/FlowScene.h"

namespace {

using KALDOR::DeveloperOptions;

// Mixed case and 15 characters long: the login test types it in lower case to be refused and
// counts 15 asterisks.
constexpr const char* kPassword = "Right-Pass-1234";

// The loaded game scene with a configured password, plus helpers that press, hold and type through
// the engine's input. The password and the analytics folder are set up before Load(), and switched
// records the developer-mode changes in order.
class DeveloperTools : public FlowScene {
 protected:
  DeveloperTools() {
    engine::Log::setConsoleEnabled(false);
    engine.system<engine::Configuration>().set(std::string(DeveloperOptions::kPasswordKey),
                                               kPassword, true);
    engine.system<engine::AnalyticsLog>().open(folder.path());
    engine.system<engine::LogConsole>().clear();
    // The event is static and outlives the fixture, and the handler captures this, so the
    // destructor has to remove it by the id kept here.
    devMode = DeveloperOptions::OnSwitchedDevMode.add([this](bool on) { switched.push_back(on); });
    Load();
  }
  ~DeveloperTools() override {
    DeveloperOptions::OnSwitchedDevMode.remove(devMode);
    engine::Log::setConsoleEnabled(true);
  }

  engine::GameObject& Find(const std::string& path) {
    engine::Transform* found = Hud().mainCanvas->transform().find(path);
    EXPECT_NE(found, nullptr) << path;
    return found->gameObject();
  }
  DeveloperOptions& Options() { return *Find("DeveloperTools").getComponent<DeveloperOptions>(); }
  OpenDebugger& Debugger() { return *Find("DeveloperTools").getComponent<OpenDebugger>(); }
  bool LoginShown() { return Find("DeveloperLogin").activeInHierarchy(); }

  // The window pixel at the middle of a UI element.
  glm::vec2 PixelOf(engine::GameObject& element) {
    auto* rect = element.getComponent<engine::ui::RectTransform>();
    const auto corners = rect->worldCorners();
    // Corners 0 and 2 are opposite ones, so their mean is the centre, in canvas units until the
    // scale factor is applied.
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f * rect->canvas()->scaleFactor();
  }
  void Press(const std::string& path) {
    engine.system<engine::Input>().pointerDown(0, PixelOf(Find(path)));
    engine.runFrame();
  }
  void Release(const std::string& path) {
    engine.system<engine::Input>().pointerUp(0, PixelOf(Find(path)));
    engine.runFrame();
  }
  void Tap(const std::string& path) {
    Press(path);
    Release(path);
  }
  void Hold(const std::string& path, double seconds) {
    Press(path);
    // Press() has already run one frame, which is taken off here so that the whole hold lasts the
    // given time.
    RunSeconds(seconds - 1.0 / 60);
    Release(path);
  }
  // Types into the login panel's password field, as a person would: a tap on it, then the text.
  void TypePassword(const std::string& text) {
    Tap("DeveloperLogin/Card/Password");
    engine.system<engine::Input>().text(text);
    engine.runFrame();
  }
  std::string Read(const char* file) {
    // A file that cannot be opened reads as empty text.
    std::ifstream in(folder.path() / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  int devMode = 0;
  std::vector<bool> switched;
};

TEST_F(DeveloperTools, TwoThreeSecondHoldsOpenTheLoginDuringTheSecond) {
  // Letting go keeps the time gathered: 3 s here, then 1.9 s makes about 4.9, short of the five
  // needed, and 0.2 s more passes it.
  Hold("MainPage/DeveloperHold", 3);
  EXPECT_FALSE(LoginShown());
  EXPECT_NEAR(Options()._timer, 3, 0.02);
  Press("MainPage/DeveloperHold");
  RunSeconds(1.9);
  EXPECT_FALSE(LoginShown());
  RunSeconds(0.2);
  EXPECT_TRUE(LoginShown());
  EXPECT_EQ(Options()._timer, 0);
  EXPECT_FALSE(Options().IsDown()) << "the hold is used up";
  // The pointer is still down here, for longer than a full hold.
  RunSeconds(6);
  EXPECT_EQ(Options()._timer, 0) << "nothing adds up while the panel is open";
}

TEST_F(DeveloperTools, AHoldAtTimeScaleZeroAddsNothing) {
  engine.setTimeScale(0);
  // Eight seconds would be enough at normal speed, so the hold must count scaled time.
  Hold("MainPage/DeveloperHold", 8);
  EXPECT_EQ(Options()._timer, 0);
  EXPECT_FALSE(LoginShown());
}

TEST_F(DeveloperTools, HoldingTheDeveloperKeyCountsAsHoldingTheControl) {
  auto& input = engine.system<engine::Input>();
  input.keyDown(engine::Key::f2);
  RunSeconds(4);
  input.keyUp(engine::Key::f2);
  engine.runFrame();
  EXPECT_FALSE(LoginShown());
  input.keyDown(engine::Key::f2);
  RunSeconds(1.1);
  EXPECT_TRUE(LoginShown());
  input.keyUp(engine::Key::f2);
}

TEST_F(DeveloperTools, LoginSwitchesOnWithTheRightPasswordAndOffWithTheOffControl) {
  // Starts with the time already gathered, so one frame with the control down opens the panel.
  Options()._timer = DeveloperOptions::_delay;
  Options().SetIsDown(true);
  engine.runFrame();
  ASSERT_TRUE(LoginShown());

  TypePassword("right-pass-1234");  // case counts
  EXPECT_EQ(Find("DeveloperLogin/Card/Password/Text").getComponent<engine::ui::Text>()->text(),
            std::string(15, '*'));
  Tap("DeveloperLogin/Card/Login");
  EXPECT_TRUE(LoginShown()) << "a wrong password leaves the panel open";
  // The flag is true although no login has succeeded, so it does not mean that developer mode is
  // on; switched tells that.
  EXPECT_TRUE(Options()._isLogin);
  EXPECT_TRUE(switched.empty());
  // The field must be empty after a refusal, since the next password is typed into it and would
  // otherwise be added to the old text.
  EXPECT_TRUE(Options()._passwordInputField->text().empty());

  TypePassword(kPassword);
  // Enter ends the edit and presses the login control.
  engine.system<engine::Input>().keyDown(engine::Key::enter);
  engine.runFrame();
  engine.system<engine::Input>().keyUp(engine::Key::enter);
  engine.runFrame();
  EXPECT_FALSE(LoginShown());
  EXPECT_TRUE(Find("DevModeBar").activeSelf());
  EXPECT_EQ(switched, std::vector<bool>{true});
  EXPECT_TRUE(Options()._passwordInputField->text().empty());

  Tap("DevModeBar/DebugPanel");
  EXPECT_TRUE(Hud().debugLevelPanel->activeSelf());
  Hud().debugLevelPanel->setActive(false);
  Tap("DevModeBar/DevOff");
  EXPECT_FALSE(Find("DevModeBar").activeSelf());
  EXPECT_FALSE(Options()._isLogin);
  EXPECT_EQ(switched, (std::vector<bool>{true, false}));

  engine.runFrame();
  // The searched text belongs to the lower-case attempt. The right password has a capital inside
  // that stretch and is looked for in the next test.
  for (const char* file : {"analytics.ndjson"})
    EXPECT_EQ(Read(file).find("ight-pass-1234"), std::string::npos) << file;
}

TEST_F(DeveloperTools, NeitherThePasswordNorTheTypedTextReachesTheLog) {
  engine::LogCapture log;
  ASSERT_TRUE(engine::Log::setFile(folder.path() / "wildshift.log"));
  // Opens the panel directly, without the hold. The wrong text goes first because the right one
  // closes the panel.
  Options()._loginPanel->setActive(true);
  for (const char* typed : {"guess-not-right", kPassword}) {
    TypePassword(typed);
    Tap("DeveloperLogin/Card/Login");
  }
  ASSERT_EQ(switched, std::vector<bool>{true});
  EXPECT_TRUE(log.contains("Developer mode switched on"));
  for (const auto& entry : log.entries()) {
    EXPECT_EQ(entry.message.find(kPassword), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("guess-not-right"), std::string::npos) << entry.message;
  }
  for (const auto& line : engine.system<engine::LogConsole>().lines())
    EXPECT_EQ(line.message.find(kPassword), std::string::npos) << line.message;
  engine.runFrame();
  engine::Log::setFile({});
  for (const char* file : {"wildshift.log", "analytics.ndjson"}) {
    const std::string text = Read(file);
    EXPECT_EQ(text.find(kPassword), std::string::npos) << file;
    EXPECT_EQ(text.find("guess-not-right"), std::string::npos) << file;
  }
  // Proves that the log file was written: the checks for missing text would also pass on an empty
  // one.
  EXPECT_NE(Read("wildshift.log").find("Developer mode switched on"), std::string::npos);
}

TEST_F(DeveloperTools, WithoutAConfiguredPasswordNoTextLogsIn) {
  // The casts give both elements one type; without them the list's type could not be deduced from
  // a string and nullptr.
  for (const char* configured : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
    auto& configuration = engine.system<engine::Configuration>();
    if (configured) {
      configuration.set(std::string(DeveloperOptions::kPasswordKey), configured, true);
    } else {
      // For the missing key, an in-memory asset without values takes the configuration's place,
      // and reload() reads it instead of what was set before.
      engine::Assets::addInMemory(std::string(engine::Configuration::assetPath), {{"values", {}}});
      configuration.reload();
    }
    Options()._loginPanel->setActive(true);
    engine::LogCapture log;
    Options()._passwordInputField->setText("");
    Options().OnLoginButtonClick();
    EXPECT_TRUE(switched.empty());
    EXPECT_TRUE(log.contains("Developer login:")) << (configured ? "empty" : "missing");
  }
  // The in-memory assets are shared beyond this engine, so the entry is taken out again for later
  // tests.
  engine::Assets::removeInMemory(std::string(engine::Configuration::assetPath));
}

TEST_F(DeveloperTools, TheTenthTapOpensTheConsoleAndTheEleventhCountsAgain) {
  auto& console = engine.system<engine::LogConsole>();
  for (int i = 1; i <= 9; ++i) Tap("MainPage/ConsoleTaps");
  EXPECT_EQ(Debugger().touchesCounter, 9);
  EXPECT_FALSE(console.isOpen());
  Tap("MainPage/ConsoleTaps");
  EXPECT_TRUE(console.isOpen());
  EXPECT_EQ(Debugger().touchesCounter, 0);
  EXPECT_TRUE(Find("LogConsole/Window").activeSelf());

  Tap("LogConsole/Window/Card/Close");
  EXPECT_FALSE(console.isOpen());
  Tap("MainPage/ConsoleTaps");
  EXPECT_EQ(Debugger().touchesCounter, 1);
  // Eight direct calls on top of the one tap make nine, so the console stays shut until the next
  // call.
  for (int i = 2; i <= 9; ++i) Debugger().TouchButton();
  EXPECT_FALSE(console.isOpen());
  Debugger().TouchButton();
  EXPECT_TRUE(console.isOpen());
  Debugger().ResetCounter();
  EXPECT_EQ(Debugger().touchesCounter, 0);
}

TEST_F(DeveloperTools, CommandsRunOnlyFromTheControlsOwnList) {
  auto& ads = engine.system<engine::AdMediation>();
  auto& text = Find("DeveloperLogin/Card/Title").addComponent<engine::ui::Text>();
  text.setText("  CallMediationDebugger ");
  // Spaces around the name are cut off before it is looked up.
  Debugger().GetCommand(text);
  EXPECT_TRUE(ads.mediationDebuggerShown());
  ads.closeMediationDebugger();

  engine::LogCapture log;
  // A name has to match a listed command exactly, including case. Two commands joined by a
  // semicolon count as one unknown name, and the warning count expects one line for each entry.
  const std::string refused[] = {"OnRestartGame",  // a method of another class
                                 "",
                                 std::string(5000, 'T') + "ouchButton",
                                 "touchbutton",
                                 "TouchButton; ResetCounter",
                                 "Quit"};
  for (const std::string& name : refused) {
    text.setText(name);
    Debugger().GetCommand(text);
  }
  EXPECT_EQ(log.count(engine::LogLevel::warning, "OpenDebugger: unknown command"),
            static_cast<int>(std::size(refused)));
  // One refused name is over 5000 characters long, so the warning has to shorten what it quotes.
  for (const auto& entry : log.entries()) EXPECT_LT(entry.message.size(), 120u) << entry.message;
  EXPECT_EQ(Debugger().touchesCounter, 0);
  EXPECT_FALSE(ads.mediationDebuggerShown());
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_EQ(engine.sceneLoads(), 1) << "no reload";

  text.setText("TouchButton");
  Debugger().GetCommand(text);
  EXPECT_EQ(Debugger().touchesCounter, 1);
}

TEST_F(DeveloperTools, TheConsoleWindowShowsTheLatestLinesScrollsAndRunsTypedCommands) {
  auto& console = engine.system<engine::LogConsole>();
  console.clear();
  for (int i = 0; i < 40; ++i) engine::Log::info("line " + std::to_string(i));
  console.open();
  engine.runFrame();
  auto row = [&](int i) {
    return Find("LogConsole/Window/Card/Lines/Row" + std::to_string(i))
        .getComponent<engine::ui::Text>()
        ->text();
  };
  // The window has 26 rows with the newest line at the bottom: 39 in row 25 puts 39 - 25 = 14 in
  // row 0.
  EXPECT_EQ(row(25), "line 39");
  EXPECT_EQ(row(0), "line 14");

  Tap("LogConsole/Window/Card/Older");
  EXPECT_EQ(row(25), "line 26");
  for (int i = 0; i < 3; ++i) Tap("LogConsole/Window/Card/Older");
  EXPECT_EQ(row(0), "line 0") << "held at the oldest line";
  // From 14 lines back, two taps at that step reach the end: 14, 1, 0.
  Tap("LogConsole/Window/Card/Newer");
  Tap("LogConsole/Window/Card/Newer");
  EXPECT_EQ(row(25), "line 39");

  // A drag down the lines pulls older ones into view, a row at a time.
  auto& input = engine.system<engine::Input>();
  const glm::vec2 middle = PixelOf(Find("LogConsole/Window/Card/Lines"));
  const float rowPixels = 42 * Find("LogConsole/Window/Card/Lines")
                                   .getComponent<engine::ui::RectTransform>()
                                   ->canvas()
                                   ->scaleFactor();
  input.pointerDown(0, middle);
  engine.runFrame();
  for (int step = 1; step <= 3; ++step) {
    input.pointerMove(0, middle - glm::vec2(0, step * rowPixels * 1.5f));
    engine.runFrame();
  }
  input.pointerUp(0, middle - glm::vec2(0, 4.5f * rowPixels));
  engine.runFrame();
  EXPECT_EQ(row(25), "line 35");
  // Back to the newest line, so that the command's own lines show in the bottom row.
  Tap("LogConsole/Window/Card/Newer");

  Tap("LogConsole/Window/Card/Command");
  engine.system<engine::Input>().text("TouchButton");
  engine.runFrame();
  Tap("LogConsole/Window/Card/Run");
  EXPECT_EQ(Debugger().touchesCounter, 1);
  EXPECT_EQ(row(25), "> TouchButton");

  Tap("LogConsole/Window/Card/Command");
  engine.system<engine::Input>().text("OnRestartGame");
  engine.system<engine::Input>().keyDown(engine::Key::enter);
  engine.runFrame();
  engine.system<engine::Input>().keyUp(engine::Key::enter);
  engine.runFrame();
  EXPECT_EQ(row(25), "Unknown command: OnRestartGame");
  EXPECT_EQ(engine.sceneLoads(), 1);

  Tap("LogConsole/Window/Card/Close");
  EXPECT_FALSE(console.isOpen());
  EXPECT_FALSE(Find("LogConsole/Window").activeSelf());
}

TEST_F(DeveloperTools, TheOverlaysRunOnTheDebugPanel) {
  Hud().debugLevelPanel->setActive(true);
  RunSeconds(2);
  const auto text = [&](const char* path) {
    return Find(std::string("DebugLevelPanel/Overlays/") + path)
        .getComponent<engine::ui::Text>()
        ->text();
  };
  // Half-second periods of 29, 30 or 31 frames, doubled, give 58, 60 or 62.
  EXPECT_THAT(text("FPSCounter"), testing::MatchesRegex("(58|60|62) FPS"));
  EXPECT_EQ(text("Timer"), "00 : 00") << "the clock stands until it is started";
  EXPECT_NE(text("PerformanceCounter").find(" ms ("), std::string::npos);
  Tap("DebugLevelPanel/Overlays/ResumeTimer");
  RunSeconds(3.1);
  EXPECT_EQ(text("Timer"), "00 : 03");
  Tap("DebugLevelPanel/Overlays/PauseTimer");
  RunSeconds(2);
  EXPECT_EQ(text("Timer"), "00 : 03");
}

// ---- the overlays on their own

TEST(PerformanceCounter, SmoothsTheFrameTimeFromZeroByATenth) {
  engine::Engine engine;
  auto& counter = engine.createObject("Counter").addComponent<PerformanceCounter>();
  float expected = 0;
  for (int frame = 0; frame < 5; ++frame) {
    engine.runFrame();
    // A step takes a tenth of the gap: after one frame 0.00167, after two 0.00317, on the way to
    // 0.01667.
    expected += (1.0f / 60 - expected) * 0.1f;
    EXPECT_FLOAT_EQ(counter.deltaTime, expected) << frame;
  }
  // After 205 frames the gap has shrunk by 0.9 to the power 205, far below the tolerance.
  engine.runFrames(200);
  EXPECT_NEAR(counter.deltaTime, 1.0f / 60, 1e-6);

  EXPECT_EQ(PerformanceCounter::Format(1.0f / 60, 5.5f), "16.7 ms (60 fps \nTime: 05.50");
  EXPECT_EQ(PerformanceCounter::Format(0.04f, 125.256f), "40.0 ms (25 fps \nTime: 125.26");
  // A frame time of zero has to give 0 fps without dividing by it.
  EXPECT_EQ(PerformanceCounter::Format(0, 0), "0.0 ms (0 fps \nTime: 00.00");
}

TEST(Timer, ShowsTwoDigitMinutesAndSecondsAndWrapsTheMinutesAtSixty) {
  // Fractions are cut, not rounded: 9.99 shows 09. 3725 s is 62 min 5 s, and the minutes start
  // over at 60, so it shows 02 : 05.
  const std::pair<float, const char*> cases[] = {
      {0, "00 : 00"},       {9.99f, "00 : 09"}, {61, "01 : 01"},   {599, "09 : 59"},
      {3599.5f, "59 : 59"}, {3600, "00 : 00"},  {3725, "02 : 05"},
  };
  for (auto [seconds, shown] : cases) EXPECT_EQ(KALDOR::Timer::Format(seconds), shown) << seconds;
}

TEST(Timer, StandsFromCreationUntilResumedAndKeepsItsTime) {
  engine::Engine engine;
  auto& object = engine.createObject("Clock");
  auto& text = object.addComponent<engine::ui::Text>();
  auto& clock = object.addComponent<KALDOR::Timer>();
  engine.runFrames(60);
  EXPECT_EQ(clock.gameTimer, 0);
  clock.ResumeTimer();
  engine.runFrames(90);
  // 90 frames at 60 a second are 1.5 s, shown as one whole second.
  EXPECT_NEAR(clock.gameTimer, 1.5f, 1e-4);
  EXPECT_EQ(text.text(), "00 : 01");
  clock.PauseTimer();
  engine.runFrames(120);
  EXPECT_NEAR(clock.gameTimer, 1.5f, 1e-4);
}

TEST(FPSCounter, CountsFramesOverHalfSecondsOfRealTime) {
  engine::Engine engine;
  auto& object = engine.createObject("Fps");
  auto& text = object.addComponent<engine::ui::Text>();
  auto& counter = object.addComponent<KALDOR::FPSCounter>();
  engine.runFrames(29);
  EXPECT_EQ(text.text(), "") << "no whole period yet";
  // A period's count takes in the frame that ends it, so at exactly 60 frames a second the
  // periods read a frame more or less than 30 as the frame times round.
  for (int period = 0; period < 8; ++period) {
    engine.runFrames(30);
    // One frame in half a second counts as 2 fps, so the tolerance allows a count off by one.
    EXPECT_NEAR(counter.m_CurrentFps, 60, 2) << period;
    EXPECT_EQ(text.text(), std::to_string(counter.m_CurrentFps) + " FPS");
  }
}

TEST(OskelInfo, HidesWhenCreatedAndItsRoutineWritesTheFrameRate) {
  engine::Engine engine;
  auto& object = engine.createObject("Info");
  auto& info = object.addComponent<OskelInfo>();
  EXPECT_FALSE(object.activeSelf());
  object.setActive(true);
  auto& text = object.addComponent<engine::ui::Text>();
  info.fpsText = text;
  engine.runFrame();
  // The routine runs up to its first wait inside startRoutine(), so the text is there without a
  // frame.
  info.startRoutine(info.ShowFps());
  EXPECT_EQ(text.text(), "FPS: 60");
  // Clearing the text makes the next write visible: none within 29 frames, one by frame 31, so the
  // routine waits about half a second.
  text.setText("");
  engine.runFrames(29);
  EXPECT_EQ(text.text(), "");
  engine.runFrames(2);
  EXPECT_EQ(text.text(), "FPS: 60");
}

}  // namespace
