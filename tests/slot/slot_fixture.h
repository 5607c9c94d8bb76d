#pragma once
// A playable slot game without files or screen: start values, the default
// layout, English texts, a scripted clock and scripted random numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>

#include "platform/clock.h"
#include "platform/random.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "shell/base/texts.h"
#include "slot/bet_level.h"
#include "slot/effects.h"
#include "slot/fun_mode.h"
#include "slot/hud.h"
#include "slot/keyboard.h"
#include "slot/motion.h"
#include "slot/paylines.h"
#include "slot/paytable.h"
#include "slot/prize_draw.h"
#include "slot/reel_draw.h"
#include "slot/reels.h"
#include "slot/risk_ladder.h"
#include "slot/showcase.h"
#include "slot/slot_game.h"
#include "slot/spin.h"
#include "slot/spin_end.h"
#include "slot/state.h"
#include "slot/win_effects.h"
#include "slot/win_lines.h"

namespace zv::testing {

// The frame's steps and draws of one piece of the game, in the frame's order.
inline void WildOverlayFrame() {
  DrawWildOverlay();
  StepWildOverlay();
}
inline void ReelOverlaysFrame() {
  DrawReelOverlays();
  StepReelOverlays();
}
inline void FloatingTextsFrame(float frameStep) {
  AdvanceFloatingTexts(SlotEffects.FloatingTexts, frameStep);
  DrawFloatingTexts(SlotEffects.FloatingTexts);
  RetireFloatingTexts(SlotEffects.FloatingTexts);
}
inline void WinLinesFrame() {
  const WinLinesPicture lines = StepWinLines();
  DrawWinLines(lines);
}
inline void HudFrame() {
  StepInfoTicker();
  DrawHudTexts();
  StepPrizeDraw();
  DrawHudPanels();
}

class SlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellGlobals();
    ApplyGameRecordStartValues(Game);
    Game.Points = 100000;
    Game.FunPoints = 5000;
    SetLayoutBoxes();
    ChooseUiTexts(1);
    ResetSlotGame();
    GameState = kStateIdle;
    plat::SetClockSource([this] { return now_; });
    plat::SetSecureRandomSource([this] { return Pop(secure_); });
    plat::SetRandomSource([this] { return static_cast<int32_t>(Pop(ordinary_)); });
    InitReels();
  }

  void TearDown() override {
    plat::SetClockSource(nullptr);
    plat::SetSecureRandomSource(nullptr);
    plat::SetRandomSource(nullptr);
  }

  // Values the secure / ordinary generator returns next (then 0).
  void ScriptSecure(std::initializer_list<uint32_t> values) {
    secure_.insert(secure_.end(), values.begin(), values.end());
  }
  void ScriptRandom(std::initializer_list<uint32_t> values) {
    ordinary_.insert(ordinary_.end(), values.begin(), values.end());
  }
  size_t SecureLeft() const { return secure_.size(); }
  void ClearScripts() {
    secure_.clear();
    ordinary_.clear();
  }

  void SetClock(uint32_t ms) {
    now_ = ms;
    FrameTime = static_cast<int32_t>(ms);
  }

  // Rests every reel so that it shows the given grid (cell = reel*3 + row),
  // on a strip that holds 0 everywhere else.
  void ShowGrid(const int32_t (&grid)[kCellCount]) {
    for (int r = 0; r < kReelCount; ++r) {
      ReelRecord& reel = SlotReels.Reels[r];
      for (auto& s : reel.Strip) s = 0;
      reel.Strip[kStripLength] = 0;
      const int32_t n = 20;
      for (int k = 0; k < 3; ++k) reel.Strip[n - k] = grid[3 * r + k];
      reel.RestPosition = reel.TargetPosition = reel.Position = -n * ReelPitch();
      reel.Spinning = 0;
    }
  }

  // One frame of the rules as the loop runs them: motion, overlays, spin end.
  void RunFrame() {
    FrameTime = static_cast<int32_t>(now_);
    if (GameState == kStateSpinning) MoveReels();
    if (GameState >= kStateSpinning && GameState <= kStatePlacingWilds) StepReelOverlays();
    if (SpinFinished == 1) HandleSpinEnd();
    CheckFreeGamesEnd();
  }

  // Runs frames 1 ms apart until the game leaves the spinning state.
  int32_t RunUntilIdle(int32_t limitMs = 20000) {
    const uint32_t start = now_;
    while (GameState == kStateSpinning && now_ - start < static_cast<uint32_t>(limitMs)) {
      ++now_;
      RunFrame();
    }
    return static_cast<int32_t>(now_ - start);
  }

  uint32_t now_ = 100000;

 private:
  static uint32_t Pop(std::deque<uint32_t>& q) {
    if (q.empty()) return 0;
    const uint32_t v = q.front();
    q.pop_front();
    return v;
  }
  std::deque<uint32_t> secure_;
  std::deque<uint32_t> ordinary_;
};

}  // namespace zv::testing
