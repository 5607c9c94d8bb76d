#pragma once
// The slot game's state: a few records, one per room, each owned by the slot
// game. A fresh game is fresh records (ResetSlotGame); nothing outside slot/
// writes them.
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "slot/effects.h"
#include "slot/hud.h"
#include "slot/paylines.h"
#include "slot/reels.h"
#include "slot/risk_ladder.h"
#include "slot/win_effects.h"

namespace zv {

struct ReelSet {
  // (position, reel); position 170 is never filled and stays 0.
  int32_t ReelStripTable[kStripLength + 1][kReelCount] = {};
  ReelRecord Reels[kReelCount];

  bool operator==(const ReelSet&) const = default;
};

struct LineState {
  // Symbol on each cell after the last spin; cell = reel * 3 + row.
  int32_t SymbolGrid[kCellCount] = {};
  // Set on a cell holding a placed wild (fun-mode pick, level feature, sticky).
  bool WildCellFlags[kCellCount] = {};
  // Scatters on the grid outside flagged cells.
  int32_t ScatterCount = 0;
  PaylineList Paylines;

  bool operator==(const LineState&) const = default;
};

// The animations, texts, counts and sparks a spin builds, and the overlays'
// own timing.
struct EffectsState {
  std::vector<HighlightAnimation> SymbolAnimations;
  std::vector<HighlightAnimation> FeatureAnimations;
  std::vector<HighlightAnimation> RespinAnimations;
  std::vector<FloatingText> FloatingTexts;
  std::vector<CounterAnimation> CounterAnimations;
  std::list<Particle> Particles;
  int32_t ParticleCount = 0;
  int32_t WildOverlayAlpha = 0;         // 0..255, the wild overlay's opacity
  int32_t EffectChannel = 0;            // channel of the last effect sound started by the motion
  bool FeatureAnimationShowing = false;  // the feature animations are being shown
  int32_t AnimationStepStart = 0;       // clock value at which they began

  bool operator==(const EffectsState&) const = default;
};

struct LadderState {
  RiskLadderRecord RiskLadder;
  // The 100 ms ticks of a running gamble.
  bool LadderTickRunning = false;
  int32_t LadderTickStart = 0;
  int32_t LadderTickCount = 0;

  bool operator==(const LadderState&) const = default;
};

struct PrizeDrawState {
  int32_t DrawPicture = 0;    // 0..11, the picture shown
  int32_t DrawLaps = 0;       // completed passes since the start press
  int32_t DrawPrize = 0;      // 1..11, the picture the run stops on
  int32_t DrawStepDelay = 0;  // ms between pictures while running
  // While the draw's step holds the Minigame control disabled over a win.
  bool MinigameHeld = false;

  bool operator==(const PrizeDrawState&) const = default;
};

// The presentations' own clocks: the win lines' cycle, the information
// ticker, the showcase and the big win's fade.
struct PresentationTimers {
  bool LineStepActive = false;  // while the current line of the cycle is timed
  int32_t LineStepStart = 0;    // clock value at which it began
  std::vector<InfoTickerEntry> InfoTicker;
  size_t InfoTickerCurrent = 0;
  bool TickerStepActive = false;
  int32_t TickerStepStart = 0;
  bool ShowcaseStepActive = false;  // while the current showcase line is timed
  int32_t BigWinFade = 0;           // alpha of the big win, climbs past 255

  bool operator==(const PresentationTimers&) const = default;
};

struct SpinState {
  int32_t MusicChannel = 0;            // channel of the current background track
  int32_t MusicToggle = 0;             // next paid-play track: 0 sound 1, 1 sound 2
  int32_t WinSoundCounter = 0;         // 0..10, the win-sound sequence
  bool PointsNoticeSuppressed = false;  // hides the HUD's too-few-points text
  int32_t WildPicks = 0;               // fun-mode picks before the spin, 0..3
  // 1 from a spin's start until its spin end has settled it (respins included);
  // the game state can't tell once a quit has set it to 9.
  bool SpinUnsettled = false;

  bool operator==(const SpinState&) const = default;
};

extern ReelSet SlotReels;
extern LineState SlotLines;
extern EffectsState SlotEffects;
extern LadderState SlotLadder;
extern PrizeDrawState SlotPrizeDraw;
extern PresentationTimers SlotTimers;
extern SpinState SlotSpin;

// Every record of the slot game back to its process-start value.
void ResetSlotGame();

}  // namespace zv
