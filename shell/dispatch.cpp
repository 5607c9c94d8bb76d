// The one bridge from the mouse to the game: control events by control
// number, then the menu, widget and close events of the pass.
#include "controls/controls.h"
#include "highscore/highscore.h"
#include "platform/window.h"
#include "shell/base/game_record.h"
#include "shell/base/main_controls.h"
#include "shell/loop.h"
#include "shell/settings_window.h"
#include "slot/frame.h"
#include "slot/state.h"

namespace zv {

int32_t WindowEvent = 0;

namespace {

// A toggle's lamp flips when clicked; the game may refuse the change, so the
// lamp is set to what the option really is afterwards.
void ShowToggle(int32_t control, int32_t on) {
  SetControlVariable(control, "State", on ? "1" : "0");
}

void SpinOrTake() {
  if (SlotLadder.RiskLadder.LadderActive == 1) {
    StopRiskOrCollect();
  } else if (Game.PendingWin > 0) {
    CollectWin();
    ShowSpinCaption();
  } else {
    PressStartButton();
    // Only a press that started something takes the controls away.
    if (GameState == kStateDrawRunning || GameState == kStateSpinning ||
        GameState == kStatePlacingWilds)
      SetControlDisabled(kEveryRootControl, 1, 1);
  }
}

void EnterOrGambleRiskLadder() {
  if (SlotLadder.RiskLadder.LadderActive == 0) {
    EnterRiskLadder();
  } else {
    GambleRiskLadder();
  }
}

void OpenPrizeDraw() {
  SetControlDisabled(kEveryRootControl, 1, 1);
  SetControlDisabled(kSpinControl, 0, 1);
  StartPrizeDraw();
}

void OpenHighscorePanel() {
  SetControlState(kQuitControl, kControlShown);
  SetControlState(kReturnControl, kControlShown);
  ShowHighscoreList();
}

void HideHighscoreButtons() {
  SetControlState(kQuitControl, kControlHidden);
  SetControlState(kReturnControl, kControlHidden);
}

void EnterOrConfirmHighscoreName() {
  if (Game.HighscoreNameEntry == 0) {
    Game.HighscoreNameEntry = 1;
  } else {
    ConfirmHighscoreName();
    HideHighscoreButtons();
  }
}

void CloseHighscorePanel() {
  HideHighscoreButtons();
  Game.HighscoreListShown = 0;
}

void SwitchExtraWild() {
  ToggleExtraWild();
  ShowToggle(kExtraWildControl, Game.ExtraWild);
}

// Undoes what opening the paytable page hid, whatever the state was.
void BackFromPaytable() {
  GameState = kStateIdle;
  SetControlState(kBackControl, kControlHidden);
  for (int32_t c : kPaytableHiddenControls) SetControlState(c, kControlShown);
  if (Game.DrawAvailable == 1) SetControlState(kMinigameControl, kControlShown);
}

void SwitchFunMode() {
  ToggleFunMode();
  ShowToggle(kFunModeControl, Game.FunMode);
}

struct ControlAction {
  MainControl control;
  void (*action)();
};

// Any other control number does nothing.
constexpr ControlAction kControlActions[] = {
    {kSpinControl, SpinOrTake},
    {kInfoControl, ShowCredits},
    {kGambleControl, EnterOrGambleRiskLadder},
    {kMinigameControl, OpenPrizeDraw},
    {kHighscoreControl, OpenHighscorePanel},
    {kReturnControl, EnterOrConfirmHighscoreName},
    {kQuitControl, CloseHighscorePanel},
    {kExtraWildControl, SwitchExtraWild},
    {kPaytableControl, ShowPaytable},
    {kBackControl, BackFromPaytable},
    {kFunModeControl, SwitchFunMode},
    {kBetFieldControl, CycleBetLevel},
};

}  // namespace

void DispatchControlEvent(int32_t control) {
  for (const ControlAction& row : kControlActions) {
    if (row.control == control) {
      row.action();
      return;
    }
  }
}

bool HandleWindowEvents() {
  WindowEvent = plat::PollWindowEvent();
  if (HandleControlInput(0, WindowEvent) > 0) {
    while (NextQueuedControlEvent()) DispatchControlEvent(GetCurrentControlNumber());
  }
  switch (WindowEvent) {
    case plat::EventMenu:
      if (plat::EventObject() == 3) OpenSettingsWindow();
      return true;
    case plat::EventWidget:
      if (plat::EventWindow() == kSettingsWindow) HandleSettingsWidget(plat::EventObject());
      return true;
    case plat::EventClose:
      if (plat::EventWindow() == kSettingsWindow) {
        HandleSettingsClose();
      } else if (plat::EventWindow() == 0) {
        plat::CloseAppWindow(0);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace zv
