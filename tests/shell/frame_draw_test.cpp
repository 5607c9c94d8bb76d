// The frame's draws change nothing but pixels: real play through the start-up
// and frame loop, and before every pass the frame's draw calls run once more
// on their own; every record of the game reads the same afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "shell/base/main_controls.h"
#include "slot/effects.h"
#include "slot/hud.h"
#include "slot/motion.h"
#include "slot/paylines.h"
#include "slot/prize_draw.h"
#include "slot/reel_draw.h"
#include "slot/reels.h"
#include "slot/risk_ladder.h"
#include "slot/showcase.h"
#include "slot/win_effects.h"
#include "slot/win_lines.h"
#include "slot/state.h"
#include "support/game_harness.h"

namespace zv {
namespace {

// Every record a step of the frame may write, read whole.
struct GameRecords {
  GameRecord game;
  int32_t state = 0, frameTime = 0, showcase = 0, spinFinished = 0;
  std::vector<LayoutBox> boxes;
  ReelSet reels;
  LineState lines;
  EffectsState effects;
  LadderState ladder;
  PrizeDrawState prizeDraw;
  PresentationTimers timers;
  SpinState spin;
  int32_t nextRandom = 0;  // the ordinary random numbers left untouched

  bool operator==(const GameRecords&) const = default;
};

GameRecords Read(uint32_t randomState) {
  GameRecords r;
  r.game = Game;
  r.state = GameState;
  r.frameTime = FrameTime;
  r.showcase = ShowcaseActive;
  r.spinFinished = SpinFinished;
  r.boxes = {BackgroundBox, ReelWindowBox, HighscorePanelBox, ReelCellBox, ReelColumnBox, LadderScaleBox};
  r.reels = SlotReels;
  r.lines = SlotLines;
  r.effects = SlotEffects;
  r.ladder = SlotLadder;
  r.prizeDraw = SlotPrizeDraw;
  r.timers = SlotTimers;
  r.spin = SlotSpin;
  r.nextRandom = static_cast<int32_t>(randomState);
  return r;
}

// The frame's draws in the frame's order; the win lines show every listed
// line, the controls what their step gave, and the win presentation a
// picture with both its parts.
void DrawOnly(const ControlPicture& controls) {
  WinPresentationPicture win;
  win.ShowcaseLine = true;
  win.ShowcaseBorder = kBackgroundGraphic;
  win.BigWin = true;
  win.BigWinPictureFade = win.BigWinFade = 200;
  win.BigWinAmount = 12345;
  plat::BeginScene();
  DrawBackground();
  DrawReels();
  DrawWildOverlay();
  DrawReelOverlays();
  WinLinesPicture lines;
  lines.Shown = true;
  for (size_t i = 0; i < SlotLines.Paylines.Size(); ++i) lines.Lines.push_back(i);
  DrawWinLines(lines);
  DrawHudTexts();
  DrawHudPanels();
  DrawControlPicture(controls);
  DrawWinPresentation(win);
  DrawParticles();
  DrawFloatingTexts(SlotEffects.FloatingTexts);
  plat::EndScene();
}

uint32_t Lcg(uint32_t& s) { return s = s * 1664525u + 1013904223u; }

class FrameDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetSecureRandomSource([this] { return Lcg(secure); });
    // Counted, so a draw that takes a random number shows as a change.
    plat::SetRandomSource([this] { return static_cast<int32_t>(Lcg(ordinary) >> 17); });
  }
  void TearDown() override {
    plat::SetSecureRandomSource(nullptr);
    plat::SetRandomSource(nullptr);
  }
  uint32_t secure = 5, ordinary = 4242, roll = 31;
};

TEST_F(FrameDrawTest, TheDrawsOfEveryPassLeaveEveryRecordAsTheyFoundIt) {
  GameHarness game;
  game.Start();
  plat::SetFramePace(0);
  plat::CloseScreen();  // the records are the point, not the pixels; passes get cheap
  // Reels rich in wilds and scatters bring free games, respins and big wins soon.
  for (auto& reel : SlotReels.Reels) {
    for (int p = 0; p < kStripLength; ++p) {
      const uint32_t x = (Lcg(roll) >> 8) % 100;
      int32_t s = x < 10 ? kWild : x < 22 ? kScatter : static_cast<int32_t>((Lcg(roll) >> 8) % 10);
      if (s == kScatter && p >= 2 && (reel.Strip[p - 1] == kScatter || reel.Strip[p - 2] == kScatter)) s = 0;
      reel.Strip[p] = s;
    }
  }
  Game.Points = 200000;

  struct Seen {
    const char* what;
    bool (*now)();
    bool seen = false;
  } seen[] = {
      {"the showcase", [] { return ShowcaseActive == 1; }},
      {"the prize draw running", [] { return GameState == kStateDrawRunning; }},
      {"a wild overlay fading in",
       [] {
         bool flagged = false;
         for (int32_t f : SlotLines.WildCellFlags) flagged = flagged || f == 1;
         return flagged && SlotEffects.WildOverlayAlpha < 255;
       }},
      {"feature animations", [] { return !SlotEffects.FeatureAnimations.empty(); }},
      {"a respin", [] { return Game.RespinRunning == 1; }},
      {"floating texts", [] { return !SlotEffects.FloatingTexts.empty(); }},
      {"a big win", [] { return Game.BigWinActive == 1; }},
      {"the risk ladder", [] { return SlotLadder.RiskLadder.LadderActive == 1; }},
      {"the reels turning", [] { return GameState == kStateSpinning; }},
  };

  // The day's draw first, then play: a press now and then, fun mode on for a
  // while, a gamble now and then.
  QueueControlEvent(kMinigameControl);
  const int keys[] = {plat::KeySpace, plat::KeySpace, plat::KeySpace, plat::KeyUp};
  for (int pass = 0; pass < 20000; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    // The controls' scripts run in their step; what they gave is drawn again.
    const ControlPicture controls = StepControlDrawing(-1, 0, 0);
    const GameRecords before = Read(ordinary);
    DrawOnly(controls);
    ASSERT_TRUE(Read(ordinary) == before) << "a draw changed the game's records";
    for (Seen& s : seen) s.seen = s.seen || s.now();

    const uint32_t x = (Lcg(roll) >> 8) % 100;
    if (GameState == kStateDrawReady && x < 10) game.KeyDown(plat::KeySpace);
    if (GameState != kStateDrawRunning && GameState != kStateDrawReady && x < 8)
      game.KeyDown(keys[(Lcg(roll) >> 8) % 4]);
    if (x >= 90) {
      for (int key : keys) game.KeyUp(key);
    }
    if (pass % 4000 == 1500) QueueControlEvent(kFunModeControl);
    if (GameState == kStatePlacingWilds && x < 20) {
      const int32_t cell = static_cast<int32_t>((Lcg(roll) >> 8) % kCellCount);
      const float cx = static_cast<float>(GetReelCellPosition(cell, 1, -65535) - ReelWindowBox.OffsetX + 100);
      const float cy = static_cast<float>(GetReelCellPosition(cell, -65535, 1) - ReelWindowBox.OffsetY + 100);
      game.LeftButton(cx, cy, true);
      ASSERT_TRUE(game.Frame(50));
      game.LeftButton(cx, cy, false);
    }
    if (Game.PendingWin > 0 && x >= 50 && x < 53) QueueControlEvent(kGambleControl);
    ASSERT_TRUE(game.Frame(50));
  }
  for (const Seen& s : seen) EXPECT_TRUE(s.seen) << s.what << " never came";
}

}  // namespace
}  // namespace zv
