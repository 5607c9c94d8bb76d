// The one bridge from the mouse to the game: control events by control
// number, then the menu, widget and close events of the pass.
#include "controls/controls.h"
#include "highscore/highscore.h"
#include "platform/window.h"
#include "shell/base/game_record.h"
#include "shell/loop.h"
#include "shell/settings_window.h"
#include "slot/frame.h"

namespace zv {

int32_t WindowEvent = 0;

namespace {
// A toggle's lamp flips when clicked; the game may refuse the change, so the
// lamp is set to what the option really is afterwards.
void ShowToggle(int32_t control, int32_t on) {
  SetControlVariable(control, "State", on ? "1" : "0");
}
}  // namespace

void DispatchControlEvent(int32_t control) {
  switch (control) {
    case 1:
      if (RiskLadder.LadderActive == 1) {
        StopRiskOrCollect();
      } else if (Game.PendingWin > 0) {
        CollectWin();
        SetControlState(4, 1);
        SetControlVariable(1, "Text", "Spin");
      } else {
        PressStartButton();
        if (GameState == 11 || GameState == 0 || GameState == 4) SetControlDisabled(-1, 1, 1);
      }
      break;
    case 2:
      ShowCredits();
      break;
    case 4:
      if (RiskLadder.LadderActive == 0) {
        EnterRiskLadder();
      } else {
        GambleRiskLadder();
      }
      break;
    case 5:
      SetControlDisabled(-1, 1, 1);
      SetControlDisabled(1, 0, 1);
      StartPrizeDraw();
      break;
    case 6:
      SetControlState(8, 0);
      SetControlState(7, 0);
      ShowHighscoreList();
      break;
    case 7:
      if (Game.HighscoreNameEntry == 0) {
        Game.HighscoreNameEntry = 1;
      } else {
        ConfirmHighscoreName();
        SetControlState(8, 1);
        SetControlState(7, 1);
      }
      break;
    case 8:
      SetControlState(8, 1);
      SetControlState(7, 1);
      Game.HighscoreListShown = 0;
      break;
    case 9:
      ToggleExtraWild();
      ShowToggle(9, Game.ExtraWild);
      break;
    case 10:
      ShowPaytable();
      break;
    case 11:
      GameState = 1;
      SetControlState(11, 1);
      for (int32_t c : {12, 1, 10, 2, 9}) SetControlState(c, 0);
      if (Game.DrawAvailable == 1) SetControlState(5, 0);
      SetControlState(6, 0);
      break;
    case 12:
      ToggleFunMode();
      ShowToggle(12, Game.FunMode);
      break;
    case 13:
      CycleBetLevel();
      break;
    default:
      break;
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
