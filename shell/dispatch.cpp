// The one bridge from the mouse to the game: control events by control
// number, then the menu, widget and close events of the pass.
#include "controls/controls.h"
#include "highscore/highscore.h"
#include "platform/window.h"
#include "shell/base/game_record.h"
#include "shell/base/main_controls.h"
#include "shell/loop.h"
#include "shell/settings_window.h"
#include "slot/slot_game.h"

namespace zv {

int32_t WindowEvent = 0;

namespace {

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

// Undoes what opening the paytable page hid, whatever the state was.
void BackFromPaytable() {
  GameState = kStateIdle;
  SetControlState(kBackControl, kControlHidden);
  for (int32_t c : kPaytableHiddenControls) SetControlState(c, kControlShown);
  if (Game.DrawAvailable == 1) SetControlState(kMinigameControl, kControlShown);
}

struct ControlAction {
  MainControl control;
  void (*action)();
};

// The shell's own controls; the slot game handles the rest of the game's
// (HandleSlotControl), and any other control number does nothing.
constexpr ControlAction kControlActions[] = {
    {kInfoControl, ShowCredits},
    {kHighscoreControl, OpenHighscorePanel},
    {kReturnControl, EnterOrConfirmHighscoreName},
    {kQuitControl, CloseHighscorePanel},
    {kBackControl, BackFromPaytable},
};

}  // namespace

void DispatchControlEvent(int32_t control) {
  if (HandleSlotControl(control)) return;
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
