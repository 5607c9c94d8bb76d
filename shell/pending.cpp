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

LayoutBox BackgroundBox;
LayoutBox ReelWindowBox;
LayoutBox HighscorePanelBox;
LayoutBox ReelCellBox;
LayoutBox ReelColumnBox;
LayoutBox LadderScaleBox;

void SetLayoutBoxes() {
  ReelCellBox = LayoutBox{};
  ReelCellBox.Height = 160;
  ReelCellBox.Width = 200;
  ReelWindowBox = LayoutBox{};
  ReelWindowBox.X = 118;
  ReelWindowBox.Y = 145;
  ReelWindowBox.Height = 3 * ReelCellBox.Height;
  ReelWindowBox.Width = ReelCellBox.Width;
  HighscorePanelBox = LayoutBox{};
  HighscorePanelBox.X = Game.ScreenWidth / 3;
  HighscorePanelBox.Y = Game.ScreenHeight / 3;
  HighscorePanelBox.PanelHeight = 300;
  HighscorePanelBox.PanelWidth = 300;
  ReelColumnBox = LayoutBox{};
  ReelColumnBox.Height = 3 * ReelCellBox.Height;
  ReelColumnBox.Width = ReelCellBox.Width;
  LadderScaleBox = LayoutBox{};
  LadderScaleBox.Height = 60;
  LadderScaleBox.Width = 60;
}

void UpdateScreenOffsets() {
  Game.ScreenOffsetY =
      Game.ScreenHeight - (plat::GetWindowInnerHeight(0) + plat::MenuBarHeight(0));
  Game.ScreenOffsetX = Game.ScreenWidth - plat::GetWindowInnerWidth(0);
  BackgroundBox.X = -Game.ScreenOffsetX;
  BackgroundBox.Y = -Game.ScreenOffsetY;
  ReelWindowBox.OffsetX = Game.ScreenOffsetX;
  ReelWindowBox.OffsetY = Game.ScreenOffsetY;
}

int32_t MusicChannel = 0;
void LoadFonts() {}
void LoadGraphics() {}
void LoadSounds() {}
SpriteObject* LoadGraphicFile(int32_t, const std::string&) { return nullptr; }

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
