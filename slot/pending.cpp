// Slot operations the loop calls that are not written yet.
#include "platform/input.h"
#include "shell/game_record.h"
#include "slot/frame.h"

namespace zv {

int32_t FeatureAnimationShowing = 0;
RiskLadderRecord RiskLadder;

void InitPaylines() {}

// Until the game keys exist, Escape released still quits.
void HandleKeyboard() {
  plat::ReadKeyboardState();
  if (plat::IsKeyReleased(plat::KeyEscape)) GameState = 9;
}

void TickRiskLadder() {}
void PickFunModeWilds() {}
void DrawReel(int32_t, int32_t, int32_t, int32_t, const int32_t*, int32_t, int32_t) {}
void MoveReels() {}
void DrawWildOverlay() {}
void DrawReelOverlays() {}
void PresentWinLines() {}
void HandleSpinEnd() {}
void CheckFreeGamesEnd() {}
void DrawHudTexts(float) {}
void UpdateParticles(float) {}
void DrawWinPresentation(float) {}
void DrawParticles() {}
void DrawFloatingTexts(std::vector<FloatingText>&, float) {}
void PressStartButton() {}
void CollectWin() {}
void StopRiskOrCollect() {}
void EnterRiskLadder() {}
void GambleRiskLadder() {}
void StartPrizeDraw() {}
void ShowPaytable() {}
void ToggleExtraWild() {}
void ToggleFunMode() {}
void CycleBetLevel() {}
bool PaylinesEmpty() { return true; }
bool PaylinePresentationAtLast() { return true; }

}  // namespace zv
