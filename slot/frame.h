#pragma once
// The slot game's operations that the start-up, the frame loop and the
// event dispatch call, in the order the loop calls them.
#include <cstdint>
#include <vector>

#include "slot/effects.h"
#include "slot/motion.h"
#include "slot/paylines.h"
#include "slot/reel_draw.h"
#include "slot/reels.h"
#include "slot/risk_ladder.h"  // the dispatch reads RiskLadder.LadderActive
#include "slot/spin.h"
#include "slot/spin_end.h"

namespace zv {

struct FloatingText;

// Start-up.
void InitPaylines();

// Per frame, before drawing: the game keys, the risk ladder tick and the
// fun-mode wild picking.
void HandleKeyboard();
void TickRiskLadder();
void PickFunModeWilds();

// Reels: one reel drawn at `position` (pixels) with its top-left corner at
// (x, y), clipped to `visibleHeight`.
void DrawReel(int32_t position, int32_t x, int32_t y, int32_t visibleHeight,
              const int32_t* strip, int32_t alpha, int32_t reel);
// Moves the spinning reels and stops them; sets SpinFinished on the last stop.
void MoveReels();
// The placed-wild overlay, then the feature and respin animations.
void DrawWildOverlay();
void DrawReelOverlays();
// 1 while a free-games feature animation is being shown.
extern int32_t FeatureAnimationShowing;
// The winning lines shown one after another.
void PresentWinLines();
// Spin end (runs only when SpinFinished is 1) and the free-games end test.
void HandleSpinEnd();
void CheckFreeGamesEnd();

// Drawing, in the loop's order.
void DrawHudTexts(float frameStep);
void UpdateParticles(float frameStep);
void DrawWinPresentation(float frameStep);
void DrawParticles();
void DrawFloatingTexts(std::vector<FloatingText>& list, float frameStep);

// Game actions of the dispatch.
void PressStartButton();
void CollectWin();
void StopRiskOrCollect();
void EnterRiskLadder();
void GambleRiskLadder();
void StartPrizeDraw();
void ShowPaytable();
void ToggleExtraWild();
void ToggleFunMode();
void CycleBetLevel();


// The winning lines of the last spin (the ten lines at start-up): the loop
// asks whether any remain and whether the presentation stands at the last.
bool PaylinesEmpty();
bool PaylinePresentationAtLast();

// Every list and global of the slot game back to its process-start value.
void ResetSlotGame();

}  // namespace zv
