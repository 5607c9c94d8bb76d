#include "slot/win_lines.h"

#include <vector>

#include "platform/sound.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "slot/effects.h"
#include "slot/motion.h"
#include "slot/paylines.h"
#include "slot/reels.h"
#include "slot/spin.h"
#include "slot/state.h"
#include "slot/win_effects.h"

namespace zv {

namespace {

constexpr int32_t kFirstWinSound = 22;

// A line's first showing prices it and plays its win sound; every showing
// sparks over the cells of its run.
void StepShownLine(PaylineRecord& line) {
  if (line.WinUnshown) {
    // A line priced already (taking a win pays unshown lines) is never paid
    // twice.
    PayUnpaidLine(line);
    line.WinUnshown = false;
    Game.WinScore += WinScoreOfSymbol(line.WinSymbol);
    ++SlotSpin.WinSoundCounter;
    PlayWinSound(SlotSpin.WinSoundCounter);
  }
  const int32_t colour = (line.LineColour[0] & 0xFF) | ((line.LineColour[1] & 0xFF) << 8) |
                         ((line.LineColour[2] & 0xFF) << 16);
  for (int k = 0; k < 5; ++k) {
    if (!line.RunFlags[k]) continue;
    EmitCellParticles(line.LineCells[k], 5000, 1, colour);
  }
}

void DrawLineBorders(const PaylineRecord& line) {
  for (int k = 0; k < 5; ++k) {
    if (!line.RunFlags[k]) continue;
    const int32_t cell = line.LineCells[k];
    DrawSprite(line.BorderGraphic,
               static_cast<float>(GetReelCellPosition(cell, 1, 0) - ReelWindowBox.OffsetX),
               static_cast<float>(GetReelCellPosition(cell, 0, 1) - ReelWindowBox.OffsetY), 255);
  }
}

}  // namespace

int32_t WinScoreOfSymbol(int32_t symbol) {
  if (symbol >= 0 && symbol <= 3) return 1;
  if (symbol == 4 || symbol == 5) return 3;
  if (symbol >= 6 && symbol <= 9) return 2;
  if (symbol == 10 || symbol == 11) return 4;
  return 0;
}

void PlayWinSound(int32_t number) {
  if (number < 1 || number > 10) return;
  plat::PlaySoundChannel(kFirstWinSound + number, plat::SoundNewChannel, Game.EffectsVolume);
}

void DrawSymbolAnimations() {
  const int32_t w = ReelCellBox.Width, h = ReelCellBox.Height;
  for (const HighlightAnimation& a : SlotEffects.SymbolAnimations) DrawHighlightAnimation(a, w, h);
}

WinLinesPicture StepWinLines() {
  WinLinesPicture picture;
  if (SlotEffects.FeatureAnimationShowing || ShowcaseActive == 1) return picture;
  picture.Shown = true;
  std::vector<PaylineRecord>& lines = SlotLines.Paylines.Items();
  if (SlotLines.Paylines.Size() > 1) {
    if (!SlotTimers.LineStepActive) {
      SlotTimers.LineStepActive = true;
      SlotTimers.LineStepStart = FrameTime;
    }
    // Unsigned difference, so a wrap of the tick clock does not stall the
    // cycle.
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(FrameTime) -
                                                 static_cast<uint32_t>(SlotTimers.LineStepStart));
    if (elapsed >= Game.LineCycleTime) {
      SlotTimers.LineStepActive = false;
      SlotLines.Paylines.Advance();
    } else if (PaylineRecord* current = SlotLines.Paylines.Current()) {
      StepShownLine(*current);
      picture.Lines.push_back(static_cast<size_t>(current - lines.data()));
    }
  } else {
    for (size_t i = 0; i < lines.size(); ++i) {
      StepShownLine(lines[i]);
      picture.Lines.push_back(i);
    }
  }
  if (SlotSpin.WinSoundCounter >= 10) SlotSpin.WinSoundCounter = 0;
  Game.ShownWin = Game.PendingWin;
  return picture;
}

void DrawWinLines(const WinLinesPicture& picture) {
  if (!picture.Shown) return;
  DrawSymbolAnimations();
  const std::vector<PaylineRecord>& lines = SlotLines.Paylines.Items();
  for (size_t i : picture.Lines) DrawLineBorders(lines[i]);
}

bool PaylinesEmpty() { return SlotLines.Paylines.Empty(); }

bool PaylinePresentationAtLast() {
  return SlotLines.Paylines.Empty() || SlotLines.Paylines.CurrentIndex() + 1 == static_cast<int>(SlotLines.Paylines.Size());
}

}  // namespace zv
