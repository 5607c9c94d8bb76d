#pragma once
// The screen layout: six boxes the slot game places its reels, cells, panels
// and pages by, and the per-frame shift for a window smaller than the screen.
#include <cstdint>
#include <string>

namespace zv {

struct LayoutBox {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  int32_t Height = 0;
  int32_t Width = 0;
  int32_t Spacing = 0;
  int32_t PanelHeight = 0;
  int32_t PanelWidth = 0;
  std::string LineText;

  bool operator==(const LayoutBox&) const = default;
};

extern LayoutBox BackgroundBox;
extern LayoutBox ReelWindowBox;
extern LayoutBox HighscorePanelBox;
extern LayoutBox ReelCellBox;
extern LayoutBox ReelColumnBox;
extern LayoutBox LadderScaleBox;

// Sets the boxes' fixed values (the settings load calls it).
void SetLayoutBoxes();
// Once per frame after the clear: the shifts from the main window's inner
// size (DrawBackground then shows the background at them).
void UpdateScreenOffsets();
// The same for a given inner size (menu bar counted in the height).
void ApplyScreenOffsets(int innerWidth, int innerHeightWithMenu);
// The background picture at the shift.
void DrawBackground();

// The background picture's graphic number.
inline constexpr int32_t kBackgroundGraphic = 15;

}  // namespace zv
