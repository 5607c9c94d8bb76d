// Shell operations whose owners have not written them yet. They do the least
// that lets the start-up and the loop run.
#include "platform/gfx.h"
#include "platform/window.h"
#include "shell/assets.h"
#include "shell/game_record.h"
#include "shell/layout.h"
#include "shell/settings.h"
#include "shell/settings_window.h"
#include "shell/title.h"

namespace zv {

int32_t LoadSettingsAndInitGame() {
  ApplyGameRecordStartValues(Game);
  Game.Points = 1000;
  Game.FunPoints = 5000;
  Game.LastDrawDate.assign(1, '0');
  Game.DrawAvailable = 1;
  Game.MusicVolume = 50;
  Game.EffectsVolume = 60;
  plat::ListMonitors();
  Game.TargetFrameRate = plat::MonitorRefreshRate();
  SetLayoutBoxes();
  return 0;
}

int32_t SaveSettingsAndClose() {
  plat::CloseScreen();
  plat::CloseAppWindow(0);
  return 0;
}

void RunLoadingAndTitle() { LoadSounds(); }

void OpenSettingsWindow() {}
void HandleSettingsWidget(int32_t) {}
void HandleSettingsClose() { plat::CloseAppWindow(kSettingsWindow); }
void ShowCredits() {}

}  // namespace zv
