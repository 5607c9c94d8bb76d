#include "shell/startup.h"

#include <cmath>
#include <cstdlib>

#include "controls/controls.h"
#include "highscore/highscore.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "platform/window.h"
#include "render/font.h"
#include "render/sprite.h"
#include "script/engine.h"
#include "script/registry.h"
#include "shell/base/assets.h"
#include "shell/base/fatal.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "shell/base/main_controls.h"
#include "shell/base/services.h"
#include "shell/base/texts.h"
#include "shell/loop.h"
#include "shell/settings.h"
#include "shell/title.h"
#include "slot/points_text.h"
#include "slot/slot_game.h"

namespace zv {
namespace {

constexpr int kMainWindow = 0;
constexpr int kPointerGraphic = 59;
constexpr int kPaceWithoutRefreshRate = 60;

// What the start-up and the frame loop keep between calls.
struct LoopRecord {
  bool PlatformStarted = false;
  uint32_t PreviousPassClock = 0;   // 0: no pass yet
  int64_t PreviousRateClock = -1;  // for the caption's frame rate
};
LoopRecord g_loop;

struct ControlSpec {
  MainControl number;
  const char* type;
  const char* params;
};

// Creation order matters: the design file's scripts see earlier controls.
const ControlSpec kMainControls[] = {
    {kBackControl, "Button", "80,670,150,60,'Back'"},
    {kSpinControl, "Button", "820,680,100,40,'Spin'"},
    {kGambleControl, "Button", "950,680,120,40,'Gamble'"},
    {kPaytableControl, "Buttonsmall", "80,70,90,30,'Paytable'"},
    {kMinigameControl, "Buttonsmall", "180,70,90,30,'Minigame'"},
    {kHighscoreControl, "Buttonsmall", "280,70,100,30,'Highscore'"},
    {kFunModeControl, "Buttonsmalltoggle", "390,70,100,30,'Fun Mode'"},
    {kInfoControl, "Buttonsmall", "500,70,50,30,'Info'"},
    {kExtraWildControl, "Buttonsmalltoggle", "560,70,100,30,'Extra Wild'"},
    {kReturnControl, "Buttonsmall", "490,500,90,30,'Return',100,$0000FF,$FFFFFF"},
    {kQuitControl, "Buttonsmall", "600,500,90,30,'Quit',100,$0000FF,$FFFFFF"},
    {kBetFieldControl, "Buttonohne", "640,680,140,40,''"},
};

void CreateMainControls() {
  for (const ControlSpec& c : kMainControls) {
    CreateControl(c.number, c.type, c.params);
    // What each control needs right after it is made.
    switch (c.number) {
      case kBackControl:
      case kGambleControl:
        SetControlState(c.number, kControlHidden);
        break;
      case kMinigameControl:
        if (Game.DrawAvailable == 0) SetControlState(kMinigameControl, kControlHidden);
        break;
      case kFunModeControl:
        if (Game.FunMode == 1) SetControlVariable(kFunModeControl, "State", "1");
        break;
      case kQuitControl:
        SetControlState(kQuitControl, kControlHidden);
        SetControlState(kReturnControl, kControlHidden);
        break;
      case kBetFieldControl:
        SetControlVariable(kBetFieldControl, "Text", plat::FormatAmount(Game.Bet));
        break;
      default:
        break;
    }
  }
}

void OpenDevicesOrDie() {
  // Mouse, screen system and keyboard all come with the platform's start.
  bool ok = g_loop.PlatformStarted && plat::ScreenSystemUsable() && plat::OpenSound();
  if (!ok) FatalErrorExitTitled("Can't open DirectX 7-9");
}

}  // namespace

void ResetLoopState() {
  g_loop = LoopRecord{};
  WindowEvent = 0;
}

// Every global record, list and table back to its process-start state; a
// no-op in a fresh process, and what lets tests start the game again.
void ZeroGlobalState() {
  ResetShellGlobals();
  ResetLoopState();
  ResetControls();
  ResetSlotGame();
  ResetFontRegistry();
  ResetSpriteLayer();
  ResetScriptEngine();
}

void StartUp() {
  ZeroGlobalState();
  plat::SeedRandomFromSystem();
  g_loop.PlatformStarted = StartPlatformServices();
  StatisticsFileName = "Zorvane.Dat";
  MakerFolderName = "Kel-Brask";
  MouseCaptured = 1;
  HighlightStartTime = static_cast<int32_t>(plat::Ticks());
  RegisterCoreBuiltins();

  // Before anything is read from disk.
  if (!plat::AcquireInstanceLock("Zorvane")) {
    plat::MessageBox("", "Zorvane 2 Already started");
    CommonEnd();
  }

  LoadSettingsAndInitGame();
  RegisterHostBuiltins(ControlScriptHost());
  LoadHighscoreServiceSettings();
  CreateHighscoreRows();
  ChooseUiTexts(Game.Language);

  OpenDevicesOrDie();
  RunLoadingAndTitle();

  if (!plat::OpenAppWindow(kMainWindow, 0, 0, Game.ScreenWidth, Game.ScreenHeight, "Zorvane",
                           plat::WindowCentered | plat::WindowSizable | plat::WindowHidden |
                               plat::WindowCloseBox))
    FatalErrorExitTitled("Can't open Main Window");
  plat::SetAppWindowTitle(kMainWindow, BuildWindowCaption());
  if (!plat::OpenScreen(kMainWindow, Game.ScreenWidth, Game.ScreenHeight))
    FatalErrorExitTitled("Can't open Main Screen");
  plat::CreateMenuBar(kMainWindow, "Options", 3, "Settings");
  plat::SetWindowSizeLimits(kMainWindow, 1080, 668, Game.ScreenWidth, Game.ScreenHeight - 20);
  // A monitor that reports no refresh rate (0 Hz under Xvfb, some virtual
  // machines) would leave the frames unpaced, drawn as fast as the processor
  // allows; they go at 60 a second there.
  plat::SetFramePace(Game.TargetFrameRate > 0 ? Game.TargetFrameRate : kPaceWithoutRefreshRate);
  plat::OpenSecureRandom();

  LoadFonts();
  LoadGraphics();
  SetUpSlotReels();
  FatalErrorExitTitledIf(LoadDesignFile("Gfx/Controls.xml"));
  CreateMainControls();

  ProbeNetworkService();
  CommonEndIfAsked();  // its box may have been closed by a TERM

  plat::CaptureMouse(true);
  UpdateMouseButtons();
  // Escape that skipped the title may still be down: its release must not
  // end the game.
  plat::HoldBackHeldKeys();
  plat::SetScreensaverEnabled(false);
  GameState = kStateIdleAfterStartUp;
  plat::ShowAppWindow(kMainWindow, true);
  BeginSlotShowcase();
}

float FrameRate() {
  int64_t now = plat::Ticks();
  int64_t diff = now - g_loop.PreviousRateClock;
  g_loop.PreviousRateClock = now;
  if (diff <= 0) return 0.0f;
  return 1000.0f / static_cast<float>(diff);
}

std::string BuildWindowCaption() {
  std::string c = "Zorvane v2.5";
  c += UiTexts.UiCaptionPointsLabel + " " + MakePointsText(plat::FormatAmount(Game.Points));
  c += UiTexts.UiCaptionBetLabel + MakePointsText(plat::FormatAmount(Game.Bet));
  c += UiTexts.UiCaptionWinLabel + plat::FormatAmount(Game.ShownWin);
  if (Game.GameMode == kFreeGamesMode) {
    c += UiTexts.UiFreeGamesLabel + " " + std::to_string(Game.FreeGamesPlayed) + " von " +
         std::to_string(Game.FreeGamesAwarded);
  }
  c += " -  Framerate:" + std::to_string(static_cast<long>(std::lround(FrameRate())));
  return c;
}

namespace {

// The screen takes the mouse when the cursor comes inside and hands it back
// when the game's pointer touches an edge.
void HandOverMouse() {
  int x = -1, y = -1;
  plat::WindowMousePosition(kMainWindow, x, y);
  int w = Game.ScreenWidth, h = Game.ScreenHeight;
  if (x > 0 && y > 0 && x < w - 1 && y < h - 1 && MouseCaptured == 0) {
    plat::CaptureMouse(true);
    plat::SetScreenMousePosition(static_cast<float>(x), static_cast<float>(y));
    MouseCaptured = 1;
  }
  float mx = plat::ScreenMouseX(), my = plat::ScreenMouseY();
  bool onEdge = mx == 0 || my == 0 || mx == w - 1 || my == h - 1;
  if (onEdge && MouseCaptured == 1) {
    plat::CaptureMouse(false);
    MouseCaptured = 0;
  }
}

}  // namespace

// One pass: frame step and bet, clock, scene and background, the game keys,
// the mouse, the slot game's step (ladder, picks, reels drawn and moved,
// overlays, lines, spin end), the draws (HUD, controls, effects, pointer),
// present, count-ups, Take and Gamble, the big-win start, caption, events.
bool RunFrame() {
  // The keys and the control events below may ask the high-score service
  // several times; together they hold the frame no longer than one request.
  HighscoreFrame highscoreRequests;
  uint32_t now = plat::Ticks();
  FrameStep = g_loop.PreviousPassClock == 0 ? 0.0f : static_cast<float>(now - g_loop.PreviousPassClock) * 0.001f;
  g_loop.PreviousPassClock = now;
  UpdateSlotBet();
  FrameTime = static_cast<int32_t>(plat::Ticks());

  plat::BeginScene();
  UpdateScreenOffsets();
  DrawBackground();
  HandleSlotKeys();
  UpdateMouseButtons();
  HandOverMouse();
  StepSlotGame();

  DrawSlotHud();
  const ControlPicture controls = StepControlDrawing(-1, 0.0f, 0.0f);
  DrawControlPicture(controls);
  DrawSlotEffects(FrameStep);
  DrawSprite(kPointerGraphic, plat::ScreenMouseX(), plat::ScreenMouseY(), 255);
  plat::EndScene();
  plat::PresentScreen();

  CountSlotWins();

  if (Game.PendingWin > 0 && GetControlState(kGambleControl) != 0) {
    SetControlVariable(kSpinControl, "Text", "Take");
    if (GameState != kStatePrizeWon) {
      SetControlState(kGambleControl, kControlShown);
      SetControlDisabled(kGambleControl, 0, 1);
    }
  }
  EndSlotFrame();

  plat::SetAppWindowTitle(kMainWindow, BuildWindowCaption());

  if (!HandleWindowEvents()) plat::SleepMs(1);
  return GameState != kStateQuit && plat::AppWindowExists(kMainWindow);
}

void Shutdown() {
  SaveSettingsAndClose();
  plat::SetScreensaverEnabled(true);
  ClosePlatformServices();
}

int RunGame() {
  StartUp();
  while (RunFrame()) {
  }
  Shutdown();
  return 0;
}

}  // namespace zv
