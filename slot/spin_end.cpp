#include "slot/spin_end.h"

#include "controls/controls.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/base/game_record.h"
#include "shell/base/texts.h"
#include "slot/effects.h"
#include "slot/motion.h"
#include "slot/paylines.h"
#include "slot/points_text.h"
#include "slot/random_draw.h"
#include "slot/reel_draw.h"
#include "slot/reels.h"
#include "slot/spin.h"
#include "slot/win_effects.h"
#include "slot/state.h"

namespace zv {

namespace {

constexpr int32_t kRespinSound = 33;
constexpr int32_t kFreeGamesMusic = 3;
constexpr int32_t kResultBacking = 60;
constexpr int32_t kPaidScatterGraphic = 10;
constexpr int32_t kAwardScatterGraphic = 12;
constexpr int32_t kFeatureSparkColour = 0x0000FF;

int32_t StampNow() {
  HighlightStartTime = static_cast<int32_t>(plat::Ticks());
  return HighlightStartTime;
}

// Turns a cell wild for the level feature. A scatter under it no longer
// counts; one that lay under a placed wild was never counted.
void MakeFeatureWild(int32_t cell) {
  if (SlotLines.SymbolGrid[cell] == kScatter && !SlotLines.WildCellFlags[cell]) --SlotLines.ScatterCount;
  SlotLines.SymbolGrid[cell] = kWild;
  SlotLines.WildCellFlags[cell] = true;
  EmitCellParticles(cell, 5000, 100, kFeatureSparkColour);
}

void AddScatterLine(float weight, int32_t runWeight) {
  PaylineRecord line;
  line.PaylineIndex = kScatterLineIndex;
  line.BorderGraphic = 79;
  line.LineColour[0] = line.LineColour[1] = line.LineColour[2] = 200;
  line.WinSymbol = kScatter;
  line.WinUnshown = true;
  line.WinAdded = false;
  line.PayWeight = weight;
  line.RunWeight = runWeight;
  int32_t n = 0;
  for (int32_t c = 0; c < kCellCount && n < 5; ++c) {
    if (SlotLines.SymbolGrid[c] != kScatter) continue;
    line.LineCells[n] = c;
    line.RunFlags[n] = true;
    ++n;
  }
  SlotLines.Paylines.InsertAfterCurrent(line);
}

void AnimateScatters(bool paidPlay) {
  for (int32_t c = 0; c < kCellCount; ++c) {
    if (SlotLines.SymbolGrid[c] != kScatter) continue;
    if (paidPlay)
      AddSymbolAnimation(StampNow(), 25, 5, 40, kPaidScatterGraphic, ReelCellX(c), ReelCellY(c));
    else
      AddFeatureAnimation(StampNow(), 25, 5, 40, kAwardScatterGraphic, ReelCellX(c), ReelCellY(c));
  }
}

const std::string& FeatureName(int32_t level) {
  switch (level) {
    case 2: return UiTexts.UiFeatureRespin;
    case 3: return UiTexts.UiFeatureRandomWild;
    case 4: return UiTexts.UiFeatureExpandingWild;
    default: return UiTexts.UiFeatureDoubleWins;
  }
}

}  // namespace

std::string LevelUpText(int32_t level) {
  return UiTexts.UiLevelUp + "\r\nLevel: " + std::to_string(level) + "\r\nFeature: " +
         FeatureName(level);
}

void HandleSpinEnd() {
  if (SpinFinished != 1) return;
  SpinFinished = 0;
  if (Game.RespinPending == 1 && Game.LandedScatters == 2)
    StartRespin();
  else
    Game.RespinPending = 0;
  if (Game.RespinPending == 1) return;

  SlotSpin.SpinUnsettled = false;
  Game.NoPointsNoticeArmed = 1;
  Game.RespinRunning = 0;
  plat::StopSoundChannel(kRespinSound, SlotEffects.EffectChannel);
  GameState = kStateIdle;
  CollectVisibleSymbols();
  ApplyWildFeature(Game.Level);
  EvaluatePaylines();
  ShowSpinResultTexts();
  SetControlDisabled(kEveryRootControl, 0, 1);
}

void SettleSpinAtOnce() {
  const int32_t state = GameState;
  // A respin ends every spin within two more rounds; the bound only guards.
  for (int round = 0; round < 4 && SlotSpin.SpinUnsettled; ++round) {
    StopReelsAtOnce();
    SpinFinished = 1;
    HandleSpinEnd();
  }
  GameState = state;
}

void ApplyWildFeature(int32_t level) {
  if (level <= 2) return;
  if (level == 3) {
    if (RandomUpTo(1) == 1) MakeFeatureWild(RandomUpTo(14));
    return;
  }
  for (int32_t c = 0; c < kCellCount; ++c) {
    if (SlotLines.SymbolGrid[c] != kWild) continue;
    switch (c % 3) {
      case 0: MakeFeatureWild(c + 1); MakeFeatureWild(c + 2); break;
      case 1: MakeFeatureWild(c - 1); MakeFeatureWild(c + 1); break;
      default: MakeFeatureWild(c - 1); MakeFeatureWild(c - 2); break;
    }
  }
}

int32_t ShowSpinResultTexts() {
  if (SlotLines.ScatterCount == 2 && Game.GameMode == kPaidSpinsMode) {
    AnimateScatters(true);
    AddScatterLine(kTwoScatterWeight, 0);
    if (Game.Level < 5) {
      Game.Level += 1;
      AddResultText(LevelUpText(Game.Level), 0);
    }
  } else if (SlotLines.ScatterCount == 2 && Game.GameMode == kFreeGamesMode) {
    Game.FreeGamesAwarded += 1;
    AddResultText(UiTexts.UiYouHave + "\r\n" + UiTexts.UiOneFreeGameWon, kResultBacking);
    AnimateScatters(false);
    AddScatterLine(kTwoScatterWeight, 0);
  } else if (SlotLines.ScatterCount >= 3) {
    const int32_t award = SlotLines.ScatterCount == 3 ? 10 : SlotLines.ScatterCount == 4 ? 20 : 30;
    const int32_t weight = RunWeight(SlotLines.ScatterCount);
    Game.FreeGamesAwarded += award;
    AddResultText(UiTexts.UiYouHave + "\r\n" + std::to_string(award) + "\r\n" +
                      UiTexts.UiFreeGamesWon,
                  kResultBacking);
    for (bool& flag : SlotLines.WildCellFlags) flag = false;
    Game.GameMode = kFreeGamesMode;
    Game.Level = 1;
    AnimateScatters(false);
    AddScatterLine(static_cast<float>(weight), weight);
  }
  SlotLines.ScatterCount = 0;
  return 0;
}

void CheckFreeGamesEnd() {
  if (!SlotEffects.SymbolAnimations.empty() || !SlotEffects.FeatureAnimations.empty() || Game.GameMode != kFreeGamesMode ||
      Game.PendingWin != 0 || Game.FreeGamesAwarded != Game.FreeGamesPlayed ||
      GameState != kStateIdle || Game.BigWinActive != 0)
    return;
  AddResultText(UiTexts.UiFreeGamesEnd + "\r\n" + UiTexts.UiYouHave + "\r\n" +
                    MakePointsText(plat::FormatAmount(Game.FreeGamesWin)) + "\r\n" +
                    UiTexts.UiWon,
                kResultBacking);
  Game.FreeGamesWin = 0;
  Game.FreeGamesAwarded = 0;
  Game.FreeGamesPlayed = 0;
  SlotEffects.FeatureAnimationShowing = false;
  Game.Level = 1;
  Game.GameMode = kPaidSpinsMode;
  plat::StopSoundChannel(kFreeGamesMusic, SlotSpin.MusicChannel);
  for (bool& flag : SlotLines.WildCellFlags) flag = false;
}

}  // namespace zv
