/*
 * Builds the testers' controls as UI elements and connects them to the components that do the
 * work. DeveloperTools creates DeveloperOptions and OpenDebugger first, then passes them to
 * helpers that add buttons, labels and fields and store references to some of these in the
 * components. Button callbacks that act on a component capture an engine::Ref and test it before
 * the call, so a press does nothing once the Ref is empty. The login panel, console window and
 * developer bar are built inactive and handed to the component that refers to them. StartupNotes
 * stands apart and needs no canvas.
 */
#include "game/scenes/DevPanels.h"

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/services/LogConsole.h"
#include "engine/services/LogConsoleWindow.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/Custom_AB_Test.h"
#include "game/flow/UIManager.h"
#include "game/scenes/UiKit.h"
#include "game/settings/ATTCheck.h"
#include "game/settings/OpenDebugger.h"
#include "game/settings/PerformanceCounter.h"
#include "game/settings/PrivacyButton.h"
#include "game/settings/kaldor/AppTrackingTransparency.h"
#include "game/settings/kaldor/DeveloperOptions.h"
#include "game/settings/kaldor/FPSCounter.h"
#include "game/settings/kaldor/Timer.h"

namespace scenes::panels {
namespace {

using engine::GameObject;
using engine::Transform;
using kit::Box;
using namespace kit::colors;

constexpr engine::Key kDeveloperKey = engine::Key::f2;
constexpr glm::vec4 kConsoleCard{0.07f, 0.08f, 0.1f, 0.96f};
constexpr int kConsoleRows = 26;
constexpr float kRowHeight = 42;
// Characters of a console row that fit the card's width at the row's font size.
constexpr size_t kRowCharacters = 68;

// A key that holds the developer-login control down while it is held.
class HoldKey : public engine::Component {
 public:
  engine::Ref<KALDOR::DeveloperOptions> options;
  engine::Key key = kDeveloperKey;

  void update() override {
    const auto& input = engine().system<engine::Input>();
    // DeveloperTools assigns the Ref after adding the component, so it can be empty here.
    if (!options) return;
    // Only the press and the release are passed on, through the same SetIsDown that the on-screen
    // hold control uses.
    if (input.keyPressed(key)) options->SetIsDown(true);
    if (input.keyReleased(key)) options->SetIsDown(false);
  }
};

// An invisible surface that still takes presses.
engine::ui::Image& Catcher(engine::Engine& engine, std::string name, Transform& parent,
                           const Box& box) {
  // Zero alpha hides the picture while its element still fills the box.
  return kit::Picture(engine, std::move(name), parent, box, "", {1, 1, 1, 0});
}

// Creates a full-canvas panel holding a backdrop and a card. The card's transform comes back
// through inside for the caller to fill, while the return value is the whole panel, so switching
// it on or off takes the backdrop along with the card.
GameObject& Modal(engine::Engine& engine, Transform& canvas, std::string name, const Box& card,
                  Transform*& inside, const glm::vec4& color = kCard) {
  GameObject& panel = kit::Element(engine, std::move(name), canvas, Box::Fill());
  kit::Backdrop(engine, panel.transform());
  inside = &kit::Picture(engine, "Card", panel.transform(), card, "panel", color).transform();
  panel.setActive(false);
  return panel;
}

// A one-line field on a light plate, with a grey placeholder while it is empty.
engine::ui::InputField& Field(engine::Engine& engine, std::string name, Transform& parent,
                              const Box& box, std::string placeholder, float fontSize) {
  auto& plate = kit::Picture(engine, std::move(name), parent, box, "panel", kCream);
  auto& field = plate.gameObject().addComponent<engine::ui::InputField>();
  // The hint and the typed text use the same inset of 18, size and alignment, so the first typed
  // character appears where the hint began.
  auto& hint =
      kit::Label(engine, "Placeholder", plate.transform(), Box::Fill(18), std::move(placeholder),
                 fontSize, kGrey, engine::ui::TextAnchor::middleLeft);
  hint.setBold(false);
  field.setTextComponent(&kit::Label(engine, "Text", plate.transform(), Box::Fill(18), "", fontSize,
                                     kInk, engine::ui::TextAnchor::middleLeft));
  field.setPlaceholder(&hint);
  return field;
}

// Builds the login form and stores its panel and password field in options. The buttons carry no
// login logic: Cancel and Login both call into DeveloperOptions.
void LoginPanel(engine::Engine& engine, Transform& canvas, KALDOR::DeveloperOptions& options) {
  Transform* card = nullptr;
  GameObject& panel = Modal(engine, canvas, "DeveloperLogin",
                            Box::Centered({0.5f, 0.5f}, {0, 260}, {880, 640}), card);
  kit::Label(engine, "Title", *card, Box::Centered({0.5f, 1}, {0, -90}, {840, 100}),
             "DEVELOPER LOGIN", 64, kGold);
  auto& password = Field(engine, "Password", *card, Box::Centered({0.5f, 1}, {0, -250}, {720, 120}),
                         "Password", 56);
  password.setContentType(engine::ui::InputField::ContentType::password);
  password.setCharacterLimit(64);
  const engine::Ref<KALDOR::DeveloperOptions> ref(options);
  kit::Dismiss(kit::TextButton(engine, "Cancel", *card,
                               Box::Centered({0.5f, 0}, {-200, 110}, {320, 120}), "CANCEL", kGrey,
                               [ref] {
                                 if (ref) ref->OnCancelButtonClick();
                               }));
  kit::Confirm(kit::TextButton(engine, "Login", *card,
                               Box::Centered({0.5f, 0}, {200, 110}, {320, 120}), "LOGIN", kGreen,
                               [ref] {
                                 if (ref) ref->OnLoginButtonClick();
                               }));
  options._loginPanel = panel;
  options._passwordInputField = password;
}

// Shown while developer mode is on: the way to the debug level panel, and the off control.
void DeveloperBar(engine::Engine& engine, Transform& canvas, KALDOR::DeveloperOptions& options,
                  UIManager& ui) {
  auto& bar = kit::Picture(engine, "DevModeBar", canvas, Box::At({1, 1}, {-20, -195}, {740, 110}),
                           "panel", kInk);
  kit::Label(engine, "Caption", bar.transform(), Box::Centered({0, 0.5f}, {75, 0}, {120, 80}),
             "DEV", 48, kGold);
  // The panel is captured by value while the bar is built, so ui.debugLevelPanel must be assigned
  // before this runs; a later change to it would not reach the button.
  kit::TextButton(engine, "DebugPanel", bar.transform(),
                  Box::Centered({0, 0.5f}, {320, 0}, {340, 84}), "DEBUG PANEL", kBlue,
                  [panel = ui.debugLevelPanel] {
                    if (panel) panel->setActive(true);
                  });
  kit::TextButton(engine, "DevOff", bar.transform(), Box::Centered({1, 0.5f}, {-140, 0}, {240, 84}),
                  "DEV OFF", kRed, [ref = engine::Ref<KALDOR::DeveloperOptions>(options)] {
                    if (ref) ref->SwitchOffDeveloperMode();
                  });
  // Under the debug level panel, which it opens, and over every other screen.
  if (ui.debugLevelPanel)
    bar.transform().setSiblingIndex(ui.debugLevelPanel->transform().siblingIndex());
  bar.gameObject().setActive(false);
  // Despite the field's name, this is the whole bar and not just the DEV OFF button, so toggling
  // it also shows or hides the caption and the debug panel button.
  options._devModeOffButton = bar.gameObject();
}

// Drags on the console's lines scroll them, a row's height at a time.
void DragToScroll(GameObject& lines, engine::LogConsoleWindow& window) {
  auto& drag = lines.addComponent<engine::ui::EventTrigger>();
  // Drag distance not yet turned into whole rows. Both listeners share it through the shared_ptr,
  // which keeps it alive after this function returns, and a new drag resets it.
  auto carried = std::make_shared<float>(0.0f);
  const engine::Ref<engine::ui::RectTransform> rect(
      lines.getComponent<engine::ui::RectTransform>());
  const engine::Ref<engine::LogConsoleWindow> ref(window);
  drag.on(engine::ui::EventTrigger::Type::beginDrag).addListener([carried](auto&) {
    *carried = 0;
  });
  drag.on(engine::ui::EventTrigger::Type::drag)
      .addListener([carried, rect, ref](engine::ui::PointerEventData& data) {
        // Both the current and the previous pointer position are converted to the local space of
        // the lines, so their difference is in the same units as kRowHeight whatever the screen's
        // scale. If either conversion fails, the step is dropped.
        glm::vec2 now, before;
        if (!rect || !ref || !rect->screenToLocal(data.position, now) ||
            !rect->screenToLocal(data.position - data.delta, before))
          return;
        // Dragging down pulls older lines into view.
        *carried += before.y - now.y;
        // Truncation toward zero treats both directions alike, and the remainder stays for the
        // next event. With rows of 42, a carried 100 scrolls 2 rows and keeps 16, and -100 scrolls
        // -2 and keeps -16. Without the remainder, slow drags of a few units per event would never
        // scroll.
        const int rows = static_cast<int>(std::trunc(*carried / kRowHeight));
        *carried -= rows * kRowHeight;
        // A positive count moves towards older lines, as the UP button does; a short move passes
        // zero.
        ref->scroll(rows);
      });
}

// Builds the console from top to bottom: title, text rows, command line, then the scroll and close
// buttons. The vertical positions derive from kTop, the row count and the row height, so a change
// to these also needs a check against the card's height.
void ConsoleWindow(engine::Engine& engine, Transform& canvas) {
  GameObject& holder = kit::Element(engine, "LogConsole", canvas, Box::Fill());
  // The component sits on the holder, which is left active, and not on the window panel that Modal
  // returns switched off.
  auto& window = holder.addComponent<engine::LogConsoleWindow>();
  Transform* card = nullptr;
  window.window = Modal(engine, holder.transform(), "Window",
                        Box::Centered({0.5f, 0.5f}, {0, 60}, {1040, 1560}), card, kConsoleCard);
  kit::Label(engine, "Title", *card, Box::Centered({0.5f, 1}, {0, -60}, {1000, 80}), "LOG CONSOLE",
             48, kGold);
  constexpr float kTop = -120;
  // The surface behind the rows is 26 times 42, or 1092, tall and receives the drags that
  // DragToScroll listens for.
  GameObject& lines = Catcher(engine, "Lines", *card,
                              Box::At({0.5f, 1}, {0, kTop}, {1000, kConsoleRows * kRowHeight}))
                          .gameObject();
  // Row 0 is at the top and row 25 starts 1050 below it. The labels are appended in that order, so
  // an index in window.rows is also the line's place on the screen.
  for (int i = 0; i < kConsoleRows; ++i) {
    auto& row = kit::Label(engine, "Row" + std::to_string(i), lines.transform(),
                           Box::At({0, 1}, {0, -i * kRowHeight}, {1000, kRowHeight}), "", 26,
                           kCream, engine::ui::TextAnchor::middleLeft);
    row.setBold(false);
    // Log text can contain characters that look like markup; with rich text off they are shown as
    // written.
    row.setRichText(false);
    // Without wrapping, a long line cannot spill into the row below it.
    row.setWrap(false);
    window.rows.push_back(row);
  }
  // Goes with the font size of 26 and the row width of 1000 above; change them together.
  window.rowCharacters = kRowCharacters;
  DragToScroll(lines, window);

  // With the present constants this is -120 - 1092 - 80 = -1292, and the buttons below come to
  // -1422, within the card's height of 1560.
  const float fieldY = kTop - kConsoleRows * kRowHeight - 80;
  auto& command = Field(engine, "Command", *card,
                        Box::Centered({0.5f, 1}, {-120, fieldY}, {760, 100}), "Type a command", 38);
  command.setCharacterLimit(200);
  window.commandField = command;
  const engine::Ref<engine::LogConsoleWindow> ref(window);
  kit::TextButton(engine, "Run", *card, Box::Centered({0.5f, 1}, {400, fieldY}, {200, 100}), "RUN",
                  kGreen, [ref] {
                    if (ref) ref->runCommand();
                  });
  const float buttonsY = fieldY - 130;
  kit::TextButton(engine, "Older", *card, Box::Centered({0.5f, 1}, {-400, buttonsY}, {180, 100}),
                  "UP", kGrey, [ref] {
                    // Half a page, 13 rows, so the other half of the visible lines stays on screen
                    // as a point of reference.
                    if (ref) ref->scroll(kConsoleRows / 2);
                  });
  kit::TextButton(engine, "Newer", *card, Box::Centered({0.5f, 1}, {-200, buttonsY}, {180, 100}),
                  "DOWN", kGrey, [ref] {
                    if (ref) ref->scroll(-kConsoleRows / 2);
                  });
  kit::Dismiss(kit::TextButton(engine, "Close", *card,
                               Box::Centered({0.5f, 1}, {380, buttonsY}, {240, 100}), "CLOSE", kRed,
                               [ref] {
                                 if (ref) ref->close();
                               }));
}

// The hidden controls: hold the top one for five seconds to log in, tap the one below it ten
// times for the log console.
void HiddenControls(engine::Engine& engine, Transform& page, KALDOR::DeveloperOptions& options,
                    OpenDebugger& debugger) {
  auto& hold = Catcher(engine, "DeveloperHold", page, Box::At({1, 1}, {-20, -200}, {170, 170}));
  // Press and release are separate events, which lets DeveloperOptions follow how long the control
  // is held; a button's click would report only the finished tap.
  auto& press = hold.gameObject().addComponent<engine::ui::EventTrigger>();
  const engine::Ref<KALDOR::DeveloperOptions> ref(options);
  press.on(engine::ui::EventTrigger::Type::pointerDown).addListener([ref](auto&) {
    if (ref) ref->SetIsDown(true);
  });
  press.on(engine::ui::EventTrigger::Type::pointerUp).addListener([ref](auto&) {
    if (ref) ref->SetIsDown(false);
  });

  auto& taps = Catcher(engine, "ConsoleTaps", page, Box::At({1, 1}, {-20, -390}, {170, 170}));
  auto& tap = taps.gameObject().addComponent<engine::ui::Button>();
  // No transition, so the hidden button does not react visibly to a tap.
  tap.setTransition(engine::ui::Selectable::Transition::none);
  tap.onClick().addListener([ref = engine::Ref<OpenDebugger>(debugger)] {
    // Each tap is simply forwarded; nothing is counted here.
    if (ref) ref->TouchButton();
  });
}

// Frame time, frame rate and a clock on a strip along the top of the debug level panel.
void Overlays(engine::Engine& engine, GameObject& debugPanel) {
  // Anchored to both top corners with no extra width, the strip follows the width of the panel and
  // is 330 tall.
  Transform& strip = kit::Picture(engine, "Overlays", debugPanel.transform(),
                                  {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 330}}, "", kInk)
                         .transform();
  auto& frameTime =
      kit::Label(engine, "PerformanceCounter", strip, Box::At({0, 1}, {40, -30}, {700, 120}), "",
                 44, kCream, engine::ui::TextAnchor::upperLeft);
  // PerformanceCounter is given its label explicitly, while FPSCounter and Timer below are only
  // added to the object that carries their label.
  frameTime.gameObject().addComponent<PerformanceCounter>().frameRateText = frameTime;
  kit::Label(engine, "FPSCounter", strip, Box::At({0, 1}, {40, -165}, {400, 60}), "", 44, kGreen,
             engine::ui::TextAnchor::middleLeft)
      .gameObject()
      .addComponent<KALDOR::FPSCounter>();
  auto& clock = kit::Label(engine, "Timer", strip, Box::At({0, 1}, {40, -240}, {260, 60}),
                           "00 : 00", 44, kGold, engine::ui::TextAnchor::middleLeft)
                    .gameObject()
                    .addComponent<KALDOR::Timer>();
  const engine::Ref<KALDOR::Timer> ref(clock);
  kit::TextButton(engine, "ResumeTimer", strip, Box::At({0, 1}, {320, -235}, {200, 70}), "START",
                  kGreen, [ref] {
                    if (ref) ref->ResumeTimer();
                  });
  kit::TextButton(engine, "PauseTimer", strip, Box::At({0, 1}, {540, -235}, {200, 70}), "PAUSE",
                  kGrey, [ref] {
                    if (ref) ref->PauseTimer();
                  });
}

// The level-sequence test switch: one control per sequence along the debug level panel's card.
void SequenceSwitch(engine::Engine& engine, GameObject& tools, GameObject& debugPanel,
                    UIManager& ui) {
  // The component is added to the tools object, so it exists even when the card is not found and
  // no buttons are made.
  auto& test = tools.addComponent<Custom_AB_Test>();
  test.vornDebugger = ui.vornDebugger;
  // The lookup goes by name: a debug level panel whose card is called something else gets no
  // sequence buttons.
  Transform* card = debugPanel.transform().find("Card");
  if (!card) return;
  const engine::Ref<Custom_AB_Test> ref(test);
  // Buttons 0 to 3 are centred at x -300, -100, 100 and 300. The loop count must fit the size of
  // testingButtons.
  for (int i = 0; i < 4; ++i) {
    const std::string number = std::to_string(i + 1);
    test.testingButtons[i] =
        kit::TextButton(engine, "Sequence" + number, *card,
                        Box::Centered({0.5f, 0}, {(i - 1.5f) * 200, 600}, {180, 90}),
                        "SEQ " + number, kBlue, [ref, number] {
                          // AB_Operation receives the one-based number as text, "1" to "4",
                          // matching the caption.
                          if (ref) ref->AB_Operation(number);
                        });
  }
}

// Reopens the ad mediation SDK's consent flow; it shows only where the SDK runs the detailed flow.
void ConsentControl(engine::Engine& engine, Transform& page) {
  // Created without a handler because PrivacyButton has to be added to the button's own object
  // first; the listener that needs it follows.
  auto& button = kit::TextButton(engine, "ConsentButton", page,
                                 Box::At({0, 1}, {36, -600}, {250, 90}), "CONSENT", kGrey, {});
  auto& consent = button.gameObject().addComponent<PrivacyButton>();
  button.onClick().addListener([ref = engine::Ref<PrivacyButton>(consent)] {
    if (ref) ref->OnPressPrivacyButton();
  });
}

}  // namespace

// Needs ui.mainPagePanel to be set, while ui.debugLevelPanel may be empty, which leaves out the
// overlays and the sequence switch. The login panel and then the console are added to the canvas
// last, which places them after the developer bar among its children.
void DeveloperTools(engine::Engine& engine, Transform& canvas, UIManager& ui) {
  GameObject& tools = kit::Element(engine, "DeveloperTools", canvas, Box::Fill());
  auto& options = tools.addComponent<KALDOR::DeveloperOptions>();
  tools.addComponent<HoldKey>().options = options;
  auto& debugger = tools.addComponent<OpenDebugger>();

  HiddenControls(engine, ui.mainPagePanel->transform(), options, debugger);
  if (ui.debugLevelPanel) {
    Overlays(engine, *ui.debugLevelPanel);
    SequenceSwitch(engine, tools, *ui.debugLevelPanel, ui);
  }
  ConsentControl(engine, ui.mainPagePanel->transform());
  DeveloperBar(engine, canvas, options, ui);
  LoginPanel(engine, canvas, options);
  ConsoleWindow(engine, canvas);
}

// Each call creates another object with both components, so keeping it to once a run is up to the
// caller.
void StartupNotes(engine::Engine& engine) {
  GameObject& notes = engine.createObject("ATTCheck");
  notes.addComponent<KALDOR::AppTrackingTransparency>();
  notes.addComponent<ATTCheck>();
}

}  // namespace scenes::panels
