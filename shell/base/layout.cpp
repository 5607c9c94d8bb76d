/*
 * Places the game's boxes on a fixed screen size and shifts two of them to fit the window.
 * SetLayoutBoxes has to run first, as it clears the shifts; UpdateScreenOffsets then refreshes
 * them, and DrawBackground reads them from BackgroundBox.
 */
#include "shell/base/layout.h"

#include "platform/window.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"

namespace zv {

LayoutBox BackgroundBox;
LayoutBox ReelWindowBox;
LayoutBox HighscorePanelBox;
LayoutBox ReelCellBox;
LayoutBox ReelColumnBox;
LayoutBox LadderScaleBox;

// ReelCellBox is filled first because the reel boxes derive from it: three rows of 160 make 480.
// The screen size must already be set, since the panel's corner lies at a third of it, 426 and 256
// for 1280 by 768.
void SetLayoutBoxes() {
  ReelCellBox = LayoutBox{};
  ReelCellBox.Height = 160;
  ReelCellBox.Width = 200;
  ReelCellBox.Spacing = 0;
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
  BackgroundBox = LayoutBox{};
}

// An inner area of 1200 by 700 on the 1280 by 768 screen gives offsets 80 and 68: the background
// moves to -80, -68, while the reel window keeps the positive values.
void ApplyScreenOffsets(int innerWidth, int innerHeightWithMenu) {
  Game.ScreenOffsetY = Game.ScreenHeight - innerHeightWithMenu;
  BackgroundBox.Y = -Game.ScreenOffsetY;
  ReelWindowBox.OffsetY = Game.ScreenOffsetY;
  Game.ScreenOffsetX = Game.ScreenWidth - innerWidth;
  BackgroundBox.X = -Game.ScreenOffsetX;
  ReelWindowBox.OffsetX = Game.ScreenOffsetX;
}

void DrawBackground() {
  // The background always follows the shift, also for a minimised window
  // (nothing of it shows then anyway).
  SetSpriteSize(kBackgroundGraphic, static_cast<float>(Game.ScreenWidth),
                static_cast<float>(Game.ScreenHeight));
  DrawSprite(kBackgroundGraphic, static_cast<float>(BackgroundBox.X),
             static_cast<float>(BackgroundBox.Y), 255);
}

void UpdateScreenOffsets() {
  ApplyScreenOffsets(plat::GetWindowInnerWidth(0),
                     plat::GetWindowInnerHeight(0) + plat::MenuBarHeight(0));
}

}  // namespace zv
