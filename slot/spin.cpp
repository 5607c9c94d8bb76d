#include "slot/spin.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/sound.h"
#include "shell/base/game_record.h"
#include "slot/bet_level.h"
#include "slot/effects.h"
#include "slot/fun_mode.h"
#include "slot/motion.h"
#include "slot/paylines.h"
#include "slot/prize_draw.h"
#include "slot/random_draw.h"
#include "slot/reels.h"
#include "slot/risk_ladder.h"
#include "slot/state.h"

namespace zv {

namespace {

constexpr int32_t kMusicPaidA = 1;
constexpr int32_t kMusicPaidB = 2;
constexpr int32_t kMusicFreeGames = 3;
constexpr int32_t kMusicDraw = 6;

bool IdleState() { return GameState == kStateIdle || GameState == kStateIdleAfterStartUp; }

void PlayMusic(int32_t sound, int flags) {
  SlotSpin.MusicChannel = plat::PlaySoundChannel(sound, flags | plat::SoundNewChannel, Game.MusicVolume);
}

void SwitchMusic() {
  if (Game.FreeGamesAwarded != Game.FreeGamesPlayed || Game.GameMode == kFreeGamesMode) {
    if (plat::GetSoundStatus(kMusicFreeGames, SlotSpin.MusicChannel) != 1) {
      plat::StopSoundChannel(kMusicPaidA, SlotSpin.MusicChannel);
      plat::StopSoundChannel(kMusicPaidB, SlotSpin.MusicChannel);
      SlotSpin.MusicToggle = 0;
      PlayMusic(kMusicFreeGames, plat::SoundLoop);
    }
    return;
  }
  if (SlotSpin.MusicToggle == 0) {
    plat::StopSoundChannel(kMusicPaidB, SlotSpin.MusicChannel);
    plat::StopSoundChannel(kMusicFreeGames, SlotSpin.MusicChannel);
    SlotSpin.MusicToggle = 1;
    PlayMusic(kMusicPaidA, plat::SoundOnce);
  } else {
    plat::StopSoundChannel(kMusicPaidA, SlotSpin.MusicChannel);
    plat::StopSoundChannel(kMusicFreeGames, SlotSpin.MusicChannel);
    SlotSpin.MusicToggle = 0;
    PlayMusic(kMusicPaidB, plat::SoundOnce);
  }
}

}  // namespace

void PressStartButton() {
  // The showcase counts the lines up from 0: a spin it gives way to plays,
  // and is charged for, all ten.
  if (ShowcaseActive == 1) {
    ShowcaseActive = 0;
    Game.Lines = 10;
    UpdateBet();
  }
  if (GameState == kStateDrawReady) {
    BeginPrizeDrawRun();
    return;
  }
  // Giving up a running draw, or leaving a prize already taken by Space:
  // the draw's music ends with it.
  if (GameState == kStateDrawRunning || GameState == kStatePrizeWon) {
    GameState = kStateIdle;
    plat::StopSoundChannel(kMusicDraw, SlotSpin.MusicChannel);
  }
  // Lines of the last spin still to be shown are a win waiting to be taken:
  // nothing new starts over them.
  if (UnpaidLinesListed()) return;
  SlotLadder.RiskLadder.LadderEnded = false;
  SlotEffects.FeatureAnimationShowing = false;
  if (Game.Points < Game.Bet) return;
  Game.NoPointsNoticeArmed = 0;

  if (Game.FunMode == 0) {
    if (!IdleState()) return;
    ChargeSpin();
    ClearWinState();
    StartReelSpin();
    GameState = kStateSpinning;
    Game.WinScore = 0;
    SlotSpin.WinSoundCounter = 0;
    return;
  }
  if (SlotSpin.WildPicks == 0 && IdleState()) {
    ClearWinState();  // also clears the animations and the picks in fun mode
    SlotSpin.PointsNoticeSuppressed = true;
    SlotSpin.WinSoundCounter = 0;
    GameState = kStatePlacingWilds;
    // Sticky wilds may have left no cell to pick: the spin then starts at once.
  }
  if (!WildPicksComplete()) return;
  SlotEffects.SymbolAnimations.clear();
  SlotSpin.WildPicks = 0;
  ChargeSpin();
  StartReelSpin();
  GameState = kStateSpinning;
}

void ChargeSpin() {
  AddToAmount(Game.TotalBet, Game.Bet);
  if (Game.GameMode == kPaidSpinsMode) {
    const int64_t charge = static_cast<int64_t>(Game.Bet) + Game.ExtraWildStake;
    AddToAmount(Game.FunMode == 1 ? Game.FunPoints : Game.Points, -charge);
    // The low test sees the whole balance: a win still counting in is the
    // player's already, and so is a top-up still running.
    const int64_t balance = static_cast<int64_t>(Game.Points) + RestCountingInto(Game.Points);
    if (balance - Game.Bet <= 0) StartCounterAnimation(Game.Points, 1000, 1000);
  } else if (Game.GameMode == kFreeGamesMode) {
    Game.FreeGamesPlayed += 1;
  }
}

void SetReelMotion(int r, int32_t symbols, double timeConstant, int32_t now) {
  ReelRecord& reel = SlotReels.Reels[r];
  RebaseReelPosition(reel);
  reel.Spinning = true;
  reel.TimeConstant = timeConstant;
  reel.StartTime = now;
  reel.Travel = symbols * ReelPitch();
  reel.TargetPosition = reel.RestPosition - reel.Travel;
  // The curve then starts about a pixel from the rest and ends about a pixel
  // short of the target.
  reel.Duration = static_cast<int32_t>(
      std::lround(2.0 * timeConstant * std::log(static_cast<double>(reel.Travel) - 1.0)));
}

void StartReelSpin() {
  SlotSpin.SpinUnsettled = true;
  Game.RespinPending = 0;
  Game.LandedScatters = 0;
  SwitchMusic();
  const int32_t now = static_cast<int32_t>(plat::Ticks());
  for (int r = 0; r < kReelCount; ++r) {
    SetReelMotion(r, 10 * r + SecureRandomUpTo(10) + 20, 30.0 * r + 70.0, now);
    ReelRecord& reel = SlotReels.Reels[r];
    reel.Alpha = 255.0f;
    reel.RespinFlag = false;
    reel.Respun = false;
    reel.ScatterLanded = false;
  }
}

}  // namespace zv
