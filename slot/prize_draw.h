#pragma once
// The daily prize draw: twelve prize pictures cycle, a start press sets
// them running fast, they slow down after five passes and stop on a prize
// drawn in advance. Game state 10 waits for the start, 11 runs, 12 shows
// the prize.
#include <cstdint>

namespace zv {

inline constexpr int32_t kFirstPrizePicture = 64;  // graphics 64..75
inline constexpr int32_t kPrizePictureCount = 12;
inline constexpr int32_t kDrawMusic = 6;
inline constexpr int32_t kDrawClick = 7;

// The Minigame control: opens the draw when one is due today and no win is
// outstanding (a draw opened over a win would be ended by taking it).
void StartPrizeDraw();
// Every frame after presenting: the Minigame control is disabled while a win
// is outstanding and enabled again after it when a draw is still due.
void HoldMinigameOverWin();
// A start press in state 10: draws the prize, sets state 11 and starts the
// draw's timing.
void BeginPrizeDrawRun();
// Every frame in states 10 to 12: steps the pictures, then (in the HUD's
// panels) draws the current one.
void StepPrizeDraw();
void DrawPrizeDrawPicture();

}  // namespace zv
