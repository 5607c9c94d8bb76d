#pragma once
// The risk ladder: a pending win gambled step by step on fifteen steps, and
// taking a win into the points.
#include <cstdint>

namespace zv {

struct RiskLadderRecord {
  bool RiskAllowed = false;
  int32_t GambleTimeLeft = 0;  // ms left for the whole gamble
  int32_t StartStep = 0;
  int32_t LadderX = 0, LadderY = 0;
  int32_t LitStep = 0;
  bool LadderEnded = false;  // the gamble is over; the ladder stays drawn
  int32_t HeldStep = 0;
  bool LadderActive = false;  // a gamble runs
  bool BlinkPhase = false;

  bool operator==(const RiskLadderRecord&) const = default;
};

inline constexpr int32_t kLadderTopStep = 15;
inline constexpr int32_t kLadderMaxWin = 19999;  // a larger win can't be gambled
inline constexpr int32_t kGambleTimeMs = 5000;

// Value of a step in hundredths; 0 outside 1..15.
int32_t RiskLadderStepValue(int32_t step);
// Step a gamble of `win` hundredths starts on (1..14); 0 outside 1..19999.
int32_t RiskLadderStartStep(int32_t win);

// A win not yet taken: lines still to be priced, a pending win, or a gamble
// running. Until it is taken, nothing may change the bet it is priced at,
// the account it goes into, or start the prize draw over it.
bool WinOutstanding();

void EnterRiskLadder();
void GambleRiskLadder();
void StopRiskOrCollect();
void CollectWin();
// Runs steps 1 to 4 of taking a win (no game-state change); the Space key
// uses it. Does nothing while a count-up runs or nothing is pending.
void TakePendingWin();
// Control 1 reads "Spin" again and Gamble is hidden: nothing is left to take.
void ShowSpinCaption();
void TickRiskLadder();

void DrawRiskLadder();
void DrawRiskLadderStep(int32_t step);
void DrawRiskLadderTime(int32_t ms);

}  // namespace zv
