/*
 * Drives fun mode and Extra Wild through the slot's global state: a test writes Game, GameState
 * and the spin and line records, calls a toggle, the charge or the mouse picking, and reads the
 * same globals back along with the floating texts and the bet field. A pick travels from a
 * simulated pointer through UpdateMouseButtons into PickFunModeWilds, which wants a fresh press,
 * or goes straight into UpdateCellHover, which takes the pointer's position as the pick. The
 * globals keep their values from one table row to the next, so a loop has to write the fields its
 * checks depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/controls.h"
#include "platform/input.h"
#include "shell/base/main_controls.h"
#include "slot/bet_level.h"
#include "slot/fun_mode.h"
#include "slot/state.h"
#include "button_design.h"
#include "slot_fixture.h"

namespace zv {
namespace {

// Adds numbered controls and simulated mouse input to the slot fixture. The controls have to exist
// because the Extra Wild test writes and reads the bet field as a control variable.
class FunModeTest : public testing::SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    testing::CreateTestButtons({1, 9, 12, 13});
    plat::SetTestInput(true);
    // A reading with the buttons up is stored before the test begins. A press is told by
    // comparison with the reading before it, so the first frame with a button down counts as new.
    plat::TestSetMouse(0, 0, 0);
    UpdateMouseButtons();
  }
  void TearDown() override {
    // Input and controls are undone before the base class tears down, so no simulated mouse or
    // leftover control reaches the next test.
    plat::SetTestInput(false);
    ResetControls();
    SlotTest::TearDown();
  }

  static std::string LastResultText() {
    return SlotEffects.FloatingTexts.empty() ? std::string("<none>") : SlotEffects.FloatingTexts.back().Text;
  }

  // A cell's top-left corner on the screen. Hit boxes overlap: a point
  // 100 pixels into a cell lies in no lower cell's box.
  static float CellX(int32_t cell) {
    // The arguments 1, 0 ask for the x and 0, 1 for the y. The window offset comes off because the
    // pointer is in screen coordinates: with an offset of 40, cell 0's 118 becomes 78.
    return static_cast<float>(GetReelCellPosition(cell, 1, 0) - ReelWindowBox.OffsetX);
  }
  static float CellY(int32_t cell) {
    return static_cast<float>(GetReelCellPosition(cell, 0, 1) - ReelWindowBox.OffsetY);
  }

  // One frame of the loop's mouse reading and the wild picking.
  void MouseFrame(float x, float y, int buttons) {
    // The order matters: the buttons are read from the new pointer state, and the picking acts on
    // that reading. Picking first would use the frame before.
    plat::TestSetMouse(x, y, buttons);
    UpdateMouseButtons();
    PickFunModeWilds();
  }
  void Click(float x, float y) {
    // The press picks. The release frame lets a following Click count as a new press instead of a
    // held button.
    MouseFrame(x, y, 1);
    MouseFrame(x, y, 0);
  }

  // Cells come out in ascending order whatever the order of the picks, so expected lists are
  // written sorted.
  static std::vector<int32_t> Flagged() {
    std::vector<int32_t> cells;
    for (int32_t c = 0; c < kCellCount; ++c)
      if (SlotLines.WildCellFlags[c] == 1) cells.push_back(c);
    return cells;
  }
};

TEST_F(FunModeTest, ToggleSwitchesModeStateAndSaysSo) {
  struct Case {
    int32_t funMode, state;
    int32_t wantFunMode, wantState;
    const char* text;
  } cases[] = {
      {0, 1, 1, 4, "Fun Mode"},     // picking begins at once
      {0, 2, 1, 4, "Fun Mode"},
      {1, 4, 0, 1, "No Fun Mode"},  // switched off while picking
      {1, 1, 0, 1, "No Fun Mode"},
  };
  for (const Case& c : cases) {
    Game.FunMode = c.funMode;
    GameState = c.state;
    // Cleared for each row so that the size check below counts the text of this toggle alone.
    SlotEffects.FloatingTexts.clear();
    ToggleFunMode();
    EXPECT_EQ(Game.FunMode, c.wantFunMode) << c.text;
    EXPECT_EQ(GameState, c.wantState) << c.text;
    ASSERT_EQ(SlotEffects.FloatingTexts.size(), 1u) << c.text;
    EXPECT_EQ(SlotEffects.FloatingTexts[0].Text, c.text);
    EXPECT_EQ(SlotEffects.FloatingTexts[0].BackingSprite, 0) << "no backing picture";
  }
}

// A win goes into the account whose stake paid for its spin: the switch
// waits while one is outstanding or the play it comes from is under way.
TEST_F(FunModeTest, ToggleIsRefusedWhileAWinOrAPlayIsUnderWay) {
  // Each row sets one obstacle and leaves the rest at idle values, so a refusal can be put down to
  // that one. The state stays 1 and the game mode 2 unless they are the obstacle.
  struct Case {
    const char* name;
    int32_t state, pendingWin, unpaidLine, countUp, gamble, gameMode;
  } cases[] = {
      {"win pending", 1, 50, 0, 0, 0, 2},  {"line not yet shown", 1, 0, 1, 0, 0, 2},
      {"count-up", 1, 0, 0, 1, 0, 2},      {"gamble", 1, 0, 0, 0, 1, 2},
      {"reels turning", 0, 0, 0, 0, 0, 2}, {"draw waiting", 10, 0, 0, 0, 0, 2},
      {"draw running", 11, 0, 0, 0, 0, 2}, {"prize shown", 12, 0, 0, 0, 0, 2},
      {"free games", 1, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // Both directions are tried: switching off has to wait just as switching on does.
    for (int32_t funMode : {0, 1}) {
      Game.FunMode = funMode;
      GameState = c.state;
      Game.PendingWin = c.pendingWin;
      Game.CountUpRunning = c.countUp;
      SlotLadder.RiskLadder.LadderActive = c.gamble;
      Game.GameMode = c.gameMode;
      // The list outlives a row. Without this the unshown line of one case would refuse the later
      // ones for the wrong reason.
      SlotLines.Paylines.Clear();
      if (c.unpaidLine) {
        PaylineRecord line;
        line.WinUnshown = 1;
        SlotLines.Paylines.InsertAfterCurrent(line);
      }
      SlotEffects.FloatingTexts.clear();
      ToggleFunMode();
      EXPECT_EQ(Game.FunMode, funMode) << c.name;
      EXPECT_EQ(GameState, c.state) << c.name;
      EXPECT_TRUE(SlotEffects.FloatingTexts.empty()) << c.name;
    }
  }
}

// Points must exceed the bet, not merely equal it: at level 5 with ten lines the bet is 50, so 51
// points switch Extra Wild on and 50 do not. A refusal also drops the level to 1, which makes the
// field "0.10", unless a pending win holds the level.
TEST_F(FunModeTest, ExtraWildToggle) {
  struct Case {
    const char* name;
    int32_t points, betLevel, extraWild, gameMode, pendingWin;
    int32_t wantExtraWild, wantStake, wantLevel;
    const char* wantField;
    const char* wantText;
  } cases[] = {
      {"on with points to spare", 10000, 5, 0, 2, 0, 1, 50, 5, "0.50+0.50", "Extra Wild"},
      {"off again", 10000, 5, 1, 2, 0, 0, 0, 5, "0.50", "No Extra Wild"},
      {"points equal to the bet", 50, 5, 0, 2, 0, 0, 0, 1, "0.10", "Not enough Points"},
      {"points below the bet", 20, 5, 0, 2, 0, 0, 0, 1, "0.10", "Not enough Points"},
      {"one hundredth above the bet", 51, 5, 0, 2, 0, 1, 50, 5, "0.50+0.50", "Extra Wild"},
      {"free games leave it alone", 10000, 5, 0, 1, 0, 0, 0, 5, "<untouched>", "<none>"},
      // The pending win is priced at this level: refused, the level stays.
      {"refused over a pending win", 20, 5, 0, 2, 120, 0, 0, 5, "0.50", "Not enough Points"},
  };
  for (const Case& c : cases) {
    Game.Points = c.points;
    Game.BetLevel = c.betLevel;
    Game.Lines = 10;
    Game.Bet = c.betLevel * 10;
    Game.ExtraWild = c.extraWild;
    Game.ExtraWildStake = c.extraWild == 1 ? c.betLevel * 10 : 0;
    Game.GameMode = c.gameMode;
    Game.PendingWin = c.pendingWin;
    // Cleared so the last check can see the toggle set it. In game mode 2 it becomes 1 even when
    // the switch is refused.
    SlotSpin.PointsNoticeSuppressed = 0;
    SlotEffects.FloatingTexts.clear();
    // A marker no bet would produce, so the free games row can prove that the field was not
    // rewritten.
    SetControlVariable(kBetFieldControl, "Text", "<untouched>");
    ToggleExtraWild();
    EXPECT_EQ(Game.ExtraWild, c.wantExtraWild) << c.name;
    EXPECT_EQ(Game.ExtraWildStake, c.wantStake) << c.name;
    EXPECT_EQ(Game.BetLevel, c.wantLevel) << c.name;
    EXPECT_EQ(GetControlVariable(kBetFieldControl, "Text"), c.wantField) << c.name;
    EXPECT_EQ(LastResultText(), c.wantText) << c.name;
    EXPECT_EQ(SlotSpin.PointsNoticeSuppressed, c.gameMode == 2 ? 1 : 0) << c.name;
  }
}

TEST_F(FunModeTest, ExtraWildChargesTheStakeAndMakesScattersWild) {
  struct Case {
    int32_t funMode;
    bool extraWildOn;
    int32_t wantPoints, wantFunPoints;
  } cases[] = {
      {0, false, 10000 - 50, 5000},
      {0, true, 10000 - 100, 5000},
      {1, false, 10000, 5000 - 50},
      {1, true, 10000, 5000 - 100},
  };
  for (const Case& c : cases) {
    Game.Points = 10000;
    Game.FunPoints = 5000;
    Game.FunMode = c.funMode;
    Game.GameMode = 2;
    Game.BetLevel = 5;
    Game.Bet = 50;
    Game.ExtraWild = 0;
    Game.ExtraWildStake = 0;
    // Goes through the toggle rather than writing the stake, so the charge is tested with the
    // stake the toggle computes: 50 for the bet and 50 more, 100 in all.
    if (c.extraWildOn) ToggleExtraWild();
    ChargeSpin();
    EXPECT_EQ(Game.Points, c.wantPoints) << "fun " << c.funMode << " extra " << c.extraWildOn;
    EXPECT_EQ(Game.FunPoints, c.wantFunPoints)
        << "fun " << c.funMode << " extra " << c.extraWildOn;
    // Scatter (10) in third place: a run of four fives only with Extra Wild.
    SlotLines.Paylines.Clear();
    SlotLines.Paylines.InsertAfterCurrent(PaylineRecord{});
    // The 11 stands in for a five in both cases. Without Extra Wild the 10 breaks the run after
    // two places and the result is 0; with it the run reaches the last five and the result is 4.
    EXPECT_EQ(SubstituteWildsOnLine("5 11 10 5", 0), c.extraWildOn ? 4 : 0);
  }
  // Carries on from the last row: fun mode is still on and 4900 fun points are left, so one more
  // bet of 50 leaves 4850.
  ToggleExtraWild();
  ChargeSpin();
  EXPECT_EQ(Game.FunPoints, 5000 - 100 - 50) << "switched off: the bet alone";
}

// The box is 250 by 200 with all tested edges outside. A flagged cell is passed over, so a
// repeated click either falls through to the next overlapping box or picks nothing.
TEST_F(FunModeTest, ClicksPickCellsByTheirHitBoxes) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> clicks;  // offsets from cell 0's corner
    std::vector<int32_t> want;
  } cases[] = {
      {"inside the first cell", {{10, 10}}, {0}},
      {"the corner itself is outside", {{0, 0}}, {}},
      {"just inside the hit box's far corner", {{249, 199}}, {0}},
      {"the hit box's far edge is outside", {{250, 10}}, {3}},
      {"overlap of cells 0, 1, 3 and 4: the lowest wins", {{210, 170}}, {0}},
      {"the same spot twice: the next cell whose box holds it", {{210, 170}, {210, 170}}, {0, 1}},
      {"the same spot where no other box reaches", {{10, 10}, {10, 10}}, {0}},
      {"three different cells", {{100, 100}, {100, 420}, {900, 100}}, {0, 2, 12}},
  };
  HighlightStartTime = 4321;
  for (const Case& c : cases) {
    for (auto& f : SlotLines.WildCellFlags) f = 0;
    SlotSpin.WildPicks = 0;
    SlotEffects.SymbolAnimations.clear();
    int32_t result = 0;
    for (const auto& [dx, dy] : c.clicks) {
      // No button is pressed here: UpdateCellHover is called directly and does not ask for a
      // press. That test belongs to PickFunModeWilds.
      plat::TestSetMouse(CellX(0) + dx, CellY(0) + dy, 0);
      UpdateMouseButtons();
      result = UpdateCellHover();
    }
    EXPECT_EQ(Flagged(), c.want) << c.name;
    EXPECT_EQ(SlotSpin.WildPicks, static_cast<int32_t>(c.want.size())) << c.name;
    // Holds the answer to the last click of the row, which is 1 when that click made the third
    // pick.
    EXPECT_EQ(result, c.want.size() == 3 ? 1 : 0) << c.name;
    ASSERT_EQ(SlotEffects.SymbolAnimations.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < c.want.size(); ++i) {
      const HighlightAnimation& a = SlotEffects.SymbolAnimations[i];
      EXPECT_EQ(a.Graphic, kWildGraphic) << c.name;
      EXPECT_EQ(a.FrameCount, 25) << c.name;
      EXPECT_EQ(a.FramesPerRow, 5) << c.name;
      EXPECT_EQ(a.MsPerFrame, 40) << c.name;
      EXPECT_EQ(a.X, GetReelCellPosition(c.want[i], 1, 0)) << c.name;
      // The animation keeps the cell position without the window offset taken off, unlike the
      // pointer coordinates from CellX and CellY.
      EXPECT_EQ(a.Y, GetReelCellPosition(c.want[i], 0, 1)) << c.name;
      EXPECT_EQ(a.StartTime, 4321) << "the last stored start, in step: " << c.name;
    }
  }
}

TEST_F(FunModeTest, HitBoxesFollowTheScreenOffsets) {
  ReelWindowBox.OffsetX = 40;
  ReelWindowBox.OffsetY = 30;
  // The offsets move cell 0's corner from (118, 145) to (78, 115), so the pointer at (83, 120) is
  // 5 inside it. Measured against the unshifted corner it would miss.
  plat::TestSetMouse(118 - 40 + 5, 145 - 30 + 5, 0);
  UpdateMouseButtons();
  UpdateCellHover();
  EXPECT_EQ(Flagged(), std::vector<int32_t>{0});
}

TEST_F(FunModeTest, ThirdPickSpinsWithThePickedCellsAsWilds) {
  Game.FunMode = 1;
  Game.Bet = 10;
  GameState = kStateIdle;
  PressStartButton();  // the picking begins
  ASSERT_EQ(GameState, kStatePlacingWilds);
  // Read after the picking has begun, so the later comparison measures what the third pick
  // charges.
  const int32_t funPoints = Game.FunPoints, points = Game.Points;

  MouseFrame(CellX(4) + 100, CellY(4) + 100, 0);
  EXPECT_EQ(SlotSpin.WildPicks, 0) << "no press, no pick";
  MouseFrame(CellX(4) + 100, CellY(4) + 100, 1);
  EXPECT_EQ(SlotSpin.WildPicks, 1);
  MouseFrame(CellX(4) + 100, CellY(4) + 100, 1);
  EXPECT_EQ(SlotSpin.WildPicks, 1) << "held, not pressed again";
  MouseFrame(CellX(4) + 100, CellY(4) + 100, 0);
  Click(CellX(7) + 100, CellY(7) + 100);
  EXPECT_EQ(GameState, kStatePlacingWilds);
  Click(CellX(14) + 100, CellY(14) + 100);
  EXPECT_EQ(GameState, kStateSpinning) << "the third pick spins";
  EXPECT_EQ(Game.FunPoints, funPoints - 10);
  EXPECT_EQ(Game.Points, points);
  // The flags must survive the start of the spin, because the landing reels still need them to put
  // symbol 11 into the picked cells.
  EXPECT_EQ(Flagged(), (std::vector<int32_t>{4, 7, 14}));

  ScriptSecure({});
  RunUntilIdle();
  ASSERT_EQ(GameState, kStateIdle);
  for (int32_t c : {4, 7, 14}) EXPECT_EQ(SlotLines.SymbolGrid[c], 11) << "cell " << c;
}

// Both conditions are needed: the first row has the state without the mode, the others the mode in
// a different state.
TEST_F(FunModeTest, PickingOnlyInFunModeState4) {
  struct Case {
    int32_t funMode, state;
  } cases[] = {{0, 4}, {1, 1}, {1, 0}, {1, 6}};
  for (const Case& c : cases) {
    for (auto& f : SlotLines.WildCellFlags) f = 0;
    SlotSpin.WildPicks = 0;
    Game.FunMode = c.funMode;
    GameState = c.state;
    Click(CellX(0) + 10, CellY(0) + 10);
    EXPECT_EQ(SlotSpin.WildPicks, 0) << "fun " << c.funMode << " state " << c.state;
  }
}

// Ending the picking has to clear the count and the flags together. A leftover flag would put a
// wild into a later spin, and a leftover count would shorten the next picking.
TEST_F(FunModeTest, SwitchingOffWhilePickingEndsThePickingWithoutASpin) {
  Game.FunMode = 0;
  ToggleFunMode();
  ASSERT_EQ(GameState, kStatePlacingWilds);
  Click(CellX(0) + 10, CellY(0) + 10);
  const int32_t funPoints = Game.FunPoints;
  ToggleFunMode();
  EXPECT_EQ(GameState, kStateIdle);
  EXPECT_EQ(SlotSpin.WildPicks, 0);
  EXPECT_TRUE(Flagged().empty()) << "no pick is left over for a later spin";
  EXPECT_EQ(Game.FunPoints, funPoints) << "nothing was charged for the picking";
  // Switched on again, the picking starts afresh: three new picks.
  ToggleFunMode();
  Click(CellX(0) + 10, CellY(0) + 10);
  EXPECT_EQ(SlotSpin.WildPicks, 1);
}

}  // namespace
}  // namespace zv
