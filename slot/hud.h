#pragma once
// The game's fixed screen texts and pictures, drawn every frame: points, win
// and bet labels, the information ticker or the free-games count, the level
// with its feature pictures, date and time, notices and the risk ladder.
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct InfoTickerEntry {
  float X = 0, Y = 0;
  std::string Text;
  int32_t Size = 1;
  int32_t Color = 0xFFFFFF;
  int32_t Transparency = 255;
  int32_t Font = 11;

  bool operator==(const InfoTickerEntry&) const = default;
};

extern const char* const kCreditLine;

// The three ticker lines for a screen of w x h, the first one current.
void InitInfoTicker(int32_t w, int32_t h);

// floor(value * percent / 100).
int32_t PercentOf(int32_t value, float percent);
// Draws a non-empty text with its right edge at x, white or highlighted.
void DrawRightAlignedText(float x, float y, const std::string& text, int32_t highlight,
                          int32_t font);
// The frame's HUD: the ticker's step, the texts drawn at the state before
// the prize draw's step (StepPrizeDraw), and the panels drawn after it (the
// prize picture, the risk ladder, the high-score panel).
void StepInfoTicker();
void DrawHudTexts();
void DrawHudPanels();

}  // namespace zv
