#pragma once
// The slot game as the shell sees it. The frame loop calls the frame's
// entries once per pass, in the order they stand here, with its own and the
// controls' steps between them:
//
//   UpdateSlotBet            the bet from the bet level and the lines
//   (clock, scene, screen offsets and background)
//   HandleSlotKeys           the game keys
//   (mouse buttons, mouse hand-over)
//   StepSlotGame             ladder tick, wild picks, reels drawn and moved,
//                            overlays, win lines, spin end, free-games end
//   DrawSlotHud              the HUD and the page the state shows
//   (the controls drawn)
//   DrawSlotEffects          sparks, win presentation, floating texts
//   (pointer, present)
//   CountSlotWins            the count-ups
//   (Take and Gamble captions)
//   EndSlotFrame             the Minigame hold and the big-win start
//   (caption, events: HandleSlotControl for the slot's controls)
#include <cstdint>
#include <string>

namespace zv {

// Every record of the slot game back to its process-start value.
void ResetSlotGame();

// The settings load hands the slot game its start values: the risk ladder
// (allowed, its time and place) and the ticker lines for the screen size.
void StartSlotGame(int32_t screenWidth, int32_t screenHeight);
// The title's music plays on; the slot game's tracks take its channel over.
void SetSlotMusicChannel(int32_t channel);
// At start-up once the graphics are loaded: strips, screen places, rests.
void SetUpSlotReels();
// The loop begins with the payline showcase over all ten lines.
void BeginSlotShowcase();

void UpdateSlotBet();
void HandleSlotKeys();
void StepSlotGame();
void DrawSlotHud();
void DrawSlotEffects(float frameStep);
void CountSlotWins();
void EndSlotFrame();

// A control event for one of the slot game's controls (Spin, Gamble,
// Minigame, Paytable, Fun Mode, Extra Wild, the bet field); false for any
// other control.
bool HandleSlotControl(int32_t control);

// A centred white notice over the game (the credits), faded in and out once.
void ShowSlotNotice(const std::string& text);

// Before the settings are saved at the end, winnings are banked into the
// account of the mode the run played in: a spin still turning is settled as
// its spin end would settle it, a running gamble stops on its step, every
// listed line not yet priced is priced, and running count-ups finish.
void SettleSlotForShutdown();

}  // namespace zv
