/*
 * Steps and draws the payline walk, the background sparks and the big win. StepWinPresentation
 * changes the state and returns a picture, and DrawWinPresentation draws from that picture, so it
 * doesn't matter that a step may already have cleared the payline list or the amount.
 * ShowcaseActive and Game.Lines drive the walk. The big win runs on BigWinActive, its fade and the
 * counter that writes to Game.BigWinAmount.
 */
#include "slot/showcase.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "slot/effects.h"
#include "slot/motion.h"
#include "slot/paylines.h"
#include "slot/reels.h"
#include "slot/win_effects.h"
#include "slot/state.h"

namespace zv {

namespace {

constexpr int32_t kSpark = 90;
constexpr int32_t kBigWinPicture = 94;
constexpr int32_t kBigWinWindow = 96;
constexpr int32_t kLargeFont = 11;

// Takes off the screen offset for the sprite and text calls; particles get their positions without
// this shift.
float ShiftX(float x) { return x - static_cast<float>(ReelWindowBox.OffsetX); }
float ShiftY(float y) { return y - static_cast<float>(ReelWindowBox.OffsetY); }

// Packs the first channel into the lowest byte: channels 1, 2, 3 give 0x030201.
int32_t Colour(const PaylineRecord& line) {
  return (line.LineColour[0] & 0xFF) | ((line.LineColour[1] & 0xFF) << 8) |
         ((line.LineColour[2] & 0xFF) << 16);
}

// Picks a new line once per step of at least 100 ms, but fills the picture and emits particles on
// every frame in between.
void StepShowcase(WinPresentationPicture& picture) {
  if (!SlotTimers.ShowcaseStepActive) {
    SlotEffects.AnimationStepStart = FrameTime;
    SlotTimers.ShowcaseStepActive = true;
    if (Game.Lines >= 0 && static_cast<size_t>(Game.Lines) < SlotLines.Paylines.Size()) {
      SlotLines.Paylines.SetCurrent(Game.Lines);
      for (bool& flag : SlotLines.Paylines.Current()->RunFlags) flag = true;
    }
    // The counter is both the index of the next line and what the walk leaves behind: started from
    // 0, it stands at 10 after the tenth line.
    ++Game.Lines;
  }
  // Unsigned difference: a wrap of the tick clock does not stall the walk.
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(FrameTime) -
                                               static_cast<uint32_t>(SlotEffects.AnimationStepStart));
  // Only lets the next frame start a new step; the current line is still shown in this one.
  if (elapsed >= 100) SlotTimers.ShowcaseStepActive = false;
  PaylineRecord* line = SlotLines.Paylines.Current();
  if (!line) return;
  picture.ShowcaseLine = true;
  picture.ShowcaseBorder = line->BorderGraphic;
  for (int k = 0; k < 5; ++k) {
    const int32_t cell = line->LineCells[k];
    picture.ShowcaseCells[k] = cell;
    EmitCellParticles(cell, 5000, 5, Colour(*line));
  }
  // Index 9 is the tenth and last line. Its border and cells are already copied into the picture,
  // so clearing the list doesn't stop this frame from drawing it, but the line pointer must not be
  // used afterwards.
  if (SlotLines.Paylines.CurrentIndex() == 9) {
    SlotLines.Paylines.Clear();
    ShowcaseActive = 0;
  }
}

void BackgroundSpark() {
  const float w = static_cast<float>(Game.ScreenWidth), h = static_cast<float>(Game.ScreenHeight);
  // Each value is drawn in its own statement, which fixes the order of the random numbers; as
  // arguments of one call their order would be unspecified.
  const float x = RandomFloatBetween(0, w);
  const float y = RandomFloatBetween(0, h);
  const float vx = RandomFloatBetween(-50, 50);
  const float vy = RandomFloatBetween(-50, 50);
  const float sizeStart = RandomFloatBetween(0.2f, 5);
  const float sizeEnd = RandomFloatBetween(0.2f, 10);
  const int32_t r0 = RandomBetween(0, 200), g0 = RandomBetween(0, 200), b0 = RandomBetween(0, 200);
  const int32_t r1 = RandomBetween(0, 200), g1 = RandomBetween(0, 200), b1 = RandomBetween(0, 200);
  const int32_t alpha = static_cast<int32_t>(std::lround(RandomFloatBetween(100, 255)));
  AddParticle(10, 50, kSpark, kSpark, x, y, vx, vy, 0, sizeStart, sizeEnd, r0, g0, b0, r1, g1, b1,
              0, 0, alpha);
}

// Recognises the big win's count by the address it writes to. It turns false only once that
// counter has left the list, which is what starts the fade-out.
bool BigWinCounting() {
  return std::any_of(SlotEffects.CounterAnimations.begin(), SlotEffects.CounterAnimations.end(),
                     [](const CounterAnimation& c) { return c.Target == &Game.BigWinAmount; });
}

void StepBigWin(WinPresentationPicture& picture) {
  const float w = static_cast<float>(Game.ScreenWidth), h = static_cast<float>(Game.ScreenHeight);
  picture.BigWin = true;
  picture.BigWinPictureFade = std::min(SlotTimers.BigWinFade, 255);
  // The count ends by time, not by comparing amounts: a line priced while it
  // ran makes the pending win larger than the figure, and the fade-out must
  // still come. The pending win keeps the whole amount throughout (the
  // frame's count-up step never drains it), so the figure is only shown and
  // never handed back: handing it back would overwrite the pending win.
  if (!BigWinCounting()) {
    // From 256 the fade takes 64 frames to reach 0. If the count is gone while the fade is still
    // 0, the big win closes at once.
    if (SlotTimers.BigWinFade > 0) SlotTimers.BigWinFade = std::max(SlotTimers.BigWinFade - 4, 0);
    if (SlotTimers.BigWinFade == 0) {
      Game.ShownWin = Game.PendingWin;
      Game.BigWinAmount = 0;
      Game.BigWinActive = 0;
    }
  } else if (SlotTimers.BigWinFade < 255) {
    // Starting from 0, steps of 8 give 248 after 31 frames and 256 after 32, one above the alpha
    // range, so the value is capped at 255 wherever it is read.
    SlotTimers.BigWinFade += 8;
  }
  // What follows the fade step already shows its new value.
  const int32_t fade = std::min(SlotTimers.BigWinFade, 255);
  picture.BigWinFade = fade;
  picture.BigWinAmount = Game.BigWinAmount;
  // Each frame adds 51 sparks over a 650 by 100 area that starts near the corner of the big-win
  // picture. Their alpha is the current fade, so new ones weaken along with the window.
  for (int i = 0; i < 51; ++i) {
    const float life = RandomFloatBetween(0.3f, 1);
    const float x = RandomFloatBetween(0.21f * w, 0.21f * w + 650);
    const float y = RandomFloatBetween(0.4f * h, 0.4f * h + 100);
    const float vx = RandomFloatBetween(-50, 50);
    const float vy = RandomFloatBetween(-50, 50);
    const float sizeStart = RandomFloatBetween(0, 1);
    const float sizeEnd = RandomFloatBetween(0, 20);
    AddParticle(life, 5000, kSpark, kSpark, x, y, vx, vy, 0, sizeStart, sizeEnd, 131, 209, 212,
                255, 255, 255, 0, 0, fade);
  }
}

}  // namespace

WinPresentationPicture StepWinPresentation() {
  WinPresentationPicture picture;
  if (ShowcaseActive == 1) StepShowcase(picture);
  BackgroundSpark();
  if (Game.BigWinActive == 1) StepBigWin(picture);
  return picture;
}

void DrawWinPresentation(const WinPresentationPicture& picture) {
  if (picture.ShowcaseLine) {
    for (const int32_t cell : picture.ShowcaseCells)
      DrawSprite(picture.ShowcaseBorder, ShiftX(static_cast<float>(GetReelCellPosition(cell, 1, 0))),
                 ShiftY(static_cast<float>(GetReelCellPosition(cell, 0, 1))), 255);
  }
  if (!picture.BigWin) return;
  const float w = static_cast<float>(Game.ScreenWidth), h = static_cast<float>(Game.ScreenHeight);
  DrawSprite(kBigWinPicture, ShiftX(0.2f * w), ShiftY(0.4f * h), picture.BigWinPictureFade);
  const int32_t fade = picture.BigWinFade;
  DrawSprite(kBigWinWindow, ShiftX(0.15f * w), ShiftY(0.85f * h), fade);
  DrawText(kLargeFont, ShiftX(0.3f * w), ShiftY(0.9f * h), "WIN:", fade, 0xFFFFFF, kUnsetFloat,
           kUnsetFloat);
  DrawText(kLargeFont, ShiftX(0.45f * w), ShiftY(0.9f * h), plat::FormatAmount(picture.BigWinAmount),
           fade, 0x0000FF, kUnsetFloat, kUnsetFloat);
}

}  // namespace zv
