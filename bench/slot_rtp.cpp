// Plays many spins headless through the real rules with a constant bet, fun
// mode off, no gamble, taking every win, and reports the return per paid
// spin, the hit rate of paid spins and of all spins (free games included)
// with both counts, the share of paid spins at each level and the speed.
// Run with Extra Wild off (0) and on (1).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/clock.h"
#include "platform/random.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "shell/base/texts.h"
#include "slot/bet_level.h"
#include "slot/effects.h"
#include "slot/motion.h"
#include "slot/paylines.h"
#include "slot/random_draw.h"
#include "slot/reel_draw.h"
#include "slot/reels.h"
#include "slot/risk_ladder.h"
#include "slot/slot_game.h"
#include "slot/spin.h"
#include "slot/spin_end.h"
#include "slot/state.h"
#include "slot/win_effects.h"
#include "slot/win_lines.h"

namespace {

using namespace zv;

uint32_t g_now = 1000;
constexpr uint32_t kFrameMs = 16;

struct Tally {
  int64_t paidSpins = 0;
  int64_t freeSpins = 0;
  int64_t staked = 0;
  int64_t won = 0;
  int64_t winningSpins = 0;      // all spins, free games included
  int64_t winningPaidSpins = 0;
  int64_t paidAtLevel[6] = {};
};

// One pass of the rules in the frame loop's order (no drawing that matters).
void Frame() {
  g_now += kFrameMs;
  FrameTime = static_cast<int32_t>(g_now);
  UpdateBet();
  if (GameState == kStateSpinning) MoveReels();
  if (GameState >= kStateSpinning && GameState <= kStatePlacingWilds) StepReelOverlays();
  if (!SlotEffects.FeatureAnimationShowing && ShowcaseActive == 0) DrawWinLines(StepWinLines());
  if (SpinFinished == 1) HandleSpinEnd();
  CheckFreeGamesEnd();
  Game.CountUpRunning = AdvanceWinCountUps();
}

void SetUpGame(int extraWild) {
  ResetShellGlobals();
  ApplyGameRecordStartValues(Game);
  SetLayoutBoxes();
  ChooseUiTexts(1);
  ResetSlotGame();
  plat::SetClockSource([] { return g_now; });
  plat::OpenSecureRandom();
  plat::SeedRandom(12345);
  // The reels' draws come from a seeded generator instead of the system's,
  // so a run's figures can be compared with another build's.
  plat::SetSecureRandomSource([gen = std::mt19937(12345)]() mutable {
    return static_cast<uint32_t>(gen());
  });
  InitReels();
  Game.Points = 1'000'000'000;
  Game.BetLevel = 1;
  Game.ExtraWild = extraWild;
  UpdateBet();
  GameState = kStateIdle;
}

void PlayOneSpin(Tally& t) {
  const bool paid = Game.GameMode == kPaidSpinsMode;
  if (paid) {
    ++t.paidSpins;
    t.staked += Game.Bet + Game.ExtraWildStake;
    ++t.paidAtLevel[Game.Level];
  } else {
    ++t.freeSpins;
  }
  const int64_t totalWonBefore = Game.TotalWon;
  PressStartButton();
  while (GameState == kStateSpinning) Frame();
  // Let the presentation price the first line (a feature animation in free
  // games holds it back for a second), then take the whole win.
  for (int i = 0; i < 200 && Game.PendingWin == 0; ++i) {
    if (!UnpaidLinesListed()) break;
    Frame();
  }
  if (Game.PendingWin > 0) {
    CollectWin();
    g_now += 1001;  // the count-up into the points completes
    Frame();
  }
  // Feature animations end and the free-games end test runs.
  while (!SlotEffects.FeatureAnimations.empty()) Frame();
  Frame();
  const int64_t won = Game.TotalWon - totalWonBefore;
  t.won += won;
  if (won > 0) {
    ++t.winningSpins;
    if (paid) ++t.winningPaidSpins;
  }
}

void BM_SlotReturn(benchmark::State& state) {
  const int extraWild = static_cast<int>(state.range(0));
  SetUpGame(extraWild);
  Tally t;
  for (auto _ : state) {
    PlayOneSpin(t);
    if (Game.Points < 1'000'000) Game.Points = 1'000'000'000;
  }
  const double paid = static_cast<double>(t.paidSpins);
  const double all = static_cast<double>(t.paidSpins + t.freeSpins);
  state.counters["return"] = t.staked ? static_cast<double>(t.won) / t.staked : 0.0;
  state.counters["hit_rate_paid"] = paid ? t.winningPaidSpins / paid : 0.0;
  state.counters["hit_rate_all"] = all ? t.winningSpins / all : 0.0;
  state.counters["paid_spins"] = paid;
  state.counters["all_spins"] = all;
  state.counters["free_share"] = all ? t.freeSpins / all : 0.0;
  for (int level = 1; level <= 5; ++level)
    state.counters["level" + std::to_string(level)] = paid ? t.paidAtLevel[level] / paid : 0.0;
  state.counters["spins_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  std::printf(
      "Extra Wild %s: %lld paid spins of %lld spins in all (%lld free games), return per paid "
      "spin %.4f of the charge (%.2f of %lld hundredths staked), hit rate of paid spins %.4f, "
      "hit rate of all spins (free games included) %.4f, paid spins at level 1..5: %.4f %.4f "
      "%.4f %.4f %.4f\n",
      extraWild ? "on" : "off", static_cast<long long>(t.paidSpins),
      static_cast<long long>(t.paidSpins + t.freeSpins), static_cast<long long>(t.freeSpins),
      t.staked ? static_cast<double>(t.won) / t.staked : 0.0, t.won / 100.0,
      static_cast<long long>(t.staked), paid ? t.winningPaidSpins / paid : 0.0,
      all ? t.winningSpins / all : 0.0,
      paid ? t.paidAtLevel[1] / paid : 0.0, paid ? t.paidAtLevel[2] / paid : 0.0,
      paid ? t.paidAtLevel[3] / paid : 0.0, paid ? t.paidAtLevel[4] / paid : 0.0,
      paid ? t.paidAtLevel[5] / paid : 0.0);
  plat::SetClockSource(nullptr);
  plat::SetSecureRandomSource(nullptr);
}

// The rules' pay table alone: random rests at level 1, lines and scatters
// priced, no level rise, no features and no free games played.
void BM_Level1Lines(benchmark::State& state) {
  SetUpGame(static_cast<int>(state.range(0)));
  int64_t won = 0, spins = 0;
  for (auto _ : state) {
    for (auto& reel : SlotReels.Reels)
      reel.Position = reel.RestPosition = -(SecureRandomUpTo(169) + 10) * ReelPitch();
    CollectVisibleSymbols();
    EvaluatePaylines();
    ShowSpinResultTexts();
    for (auto& line : SlotLines.Paylines.Items()) PayUnpaidLine(line);
    won += Game.PendingWin;
    Game.PendingWin = 0;
    ++spins;
    Game.Level = 1;
    Game.GameMode = kPaidSpinsMode;
    Game.FreeGamesAwarded = 0;
    Game.FreeGamesWin = 0;
    ClearWinState();
    SlotEffects.FloatingTexts.clear();
  }
  const double staked = static_cast<double>(spins) * (Game.Bet + Game.ExtraWildStake);
  state.counters["return"] = staked ? won / staked : 0.0;
  std::printf("Level 1 pay table, Extra Wild %s: return %.4f over %lld spins\n",
              state.range(0) ? "on" : "off", staked ? won / staked : 0.0,
              static_cast<long long>(spins));
  plat::SetClockSource(nullptr);
  plat::SetSecureRandomSource(nullptr);
}

BENCHMARK(BM_Level1Lines)->Arg(0)->Arg(1)->Iterations(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlotReturn)->Arg(0)->Arg(1)->Iterations(200000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
