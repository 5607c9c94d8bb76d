#include <gtest/gtest.h>

#include <string>

#include "controls/controls.h"
#include "shell/base/main_controls.h"
#include "slot_fixture.h"
#include "slot/state.h"

namespace zv::testing {
namespace {

class SpinEndTest : public SlotTest {
 protected:
  void SetGrid(const int32_t (&grid)[kCellCount]) {
    std::copy(std::begin(grid), std::end(grid), SlotLines.SymbolGrid);
    SlotLines.ScatterCount = 0;
    for (int c = 0; c < kCellCount; ++c)
      if (grid[c] == kScatter && SlotLines.WildCellFlags[c] == 0) ++SlotLines.ScatterCount;
  }
  // The spin end as the frame runs it once the last reel has stopped.
  void EndSpinOn(const int32_t (&grid)[kCellCount]) {
    ShowGrid(grid);
    GameState = kStateSpinning;
    SpinFinished = 1;
    HandleSpinEnd();
  }
  const PaylineRecord* ScatterLine() {
    for (const auto& line : SlotLines.Paylines.Items())
      if (line.PaylineIndex == kScatterLineIndex) return &line;
    return nullptr;
  }
  // Prices every line as the presentation or a take would.
  int32_t PriceAll() {
    const int32_t before = Game.PendingWin;
    for (auto& line : SlotLines.Paylines.Items()) PayUnpaidLine(line);
    return Game.PendingWin - before;
  }
};

// Cell of the scatter on reel r: rows 0, 2, 0, 2, 0 from the left, which no
// payline follows, so the scatters never make a line win of their own.
int32_t ScatterCell(int r) { return 3 * r + (r % 2 == 0 ? 0 : 2); }

// A grid with no line win (the first three reels share no symbol) and n
// scatters, one per reel from the left.
void ScatterGrid(int n, int32_t (&grid)[kCellCount]) {
  const int32_t base[kCellCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
  std::copy(std::begin(base), std::end(base), grid);
  for (int r = 0; r < n; ++r) grid[ScatterCell(r)] = kScatter;
}

TEST_F(SpinEndTest, ScatterAwardsInPaidPlayAndInFreeGames) {
  struct Case {
    int scatters;
    int32_t mode, level;
    int32_t levelAfter, modeAfter, awarded;
    float weight;  // 0: no scatter line
    const char* text;  // "" none
    int32_t backing;
    size_t symbolAnims, featureAnims;
  } cases[] = {
      {0, 2, 1, 1, 2, 0, 0, "", 0, 0, 0},
      {1, 2, 1, 1, 2, 0, 0, "", 0, 0, 0},
      {2, 2, 1, 2, 2, 0, 0.1f, "Level up!\r\nLevel: 2\r\nFeature: Respin", 0, 2, 0},
      {2, 2, 2, 3, 2, 0, 0.1f, "Level up!\r\nLevel: 3\r\nFeature: Random Wild", 0, 2, 0},
      {2, 2, 3, 4, 2, 0, 0.1f, "Level up!\r\nLevel: 4\r\nFeature: Expanding Wild", 0, 2, 0},
      {2, 2, 4, 5, 2, 0, 0.1f, "Level up!\r\nLevel: 5\r\nFeature: Winnings are doubled", 0, 2, 0},
      {2, 2, 5, 5, 2, 0, 0.1f, "", 0, 2, 0},
      {3, 2, 5, 1, 1, 10, 1, "you have \r\n10\r\nFree games won", 60, 0, 3},
      {4, 2, 2, 1, 1, 20, 4, "you have \r\n20\r\nFree games won", 60, 0, 4},
      {5, 2, 1, 1, 1, 30, 20, "you have \r\n30\r\nFree games won", 60, 0, 5},
      {0, 1, 1, 1, 1, 0, 0, "", 0, 0, 0},
      {1, 1, 1, 1, 1, 0, 0, "", 0, 0, 0},
      {2, 1, 1, 1, 1, 1, 0.1f, "you have \r\n1 Free game won", 60, 0, 2},
      {3, 1, 1, 1, 1, 10, 1, "you have \r\n10\r\nFree games won", 60, 0, 3},
      {4, 1, 1, 1, 1, 20, 4, "you have \r\n20\r\nFree games won", 60, 0, 4},
      {5, 1, 1, 1, 1, 30, 20, "you have \r\n30\r\nFree games won", 60, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scatters) + " scatters, mode " + std::to_string(c.mode) +
                 ", level " + std::to_string(c.level));
    SlotEffects = {};
    SlotLines = {};
    Game.GameMode = c.mode;
    Game.Level = c.level;
    Game.FreeGamesAwarded = c.mode == 1 ? 5 : 0;
    Game.FreeGamesPlayed = c.mode == 1 ? 5 : 0;
    int32_t grid[kCellCount];
    ScatterGrid(c.scatters, grid);
    EndSpinOn(grid);
    EXPECT_EQ(GameState, kStateIdle);
    EXPECT_EQ(Game.Level, c.levelAfter);
    EXPECT_EQ(Game.GameMode, c.modeAfter);
    EXPECT_EQ(Game.FreeGamesAwarded, (c.mode == 1 ? 5 : 0) + c.awarded);
    EXPECT_EQ(SlotLines.ScatterCount, 0);
    const PaylineRecord* line = ScatterLine();
    if (c.weight == 0) {
      EXPECT_EQ(line, nullptr);
    } else {
      ASSERT_NE(line, nullptr);
      EXPECT_FLOAT_EQ(line->PayWeight, c.weight);
      EXPECT_EQ(line->WinSymbol, kScatter);
      EXPECT_EQ(line->BorderGraphic, 79);
      EXPECT_EQ(line->LineColour[0], 200);
      EXPECT_EQ(line->WinUnshown, 1);
      EXPECT_EQ(line->WinAdded, 0);
      for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(line->RunFlags[p], p < c.scatters ? 1 : 0);
        if (p < c.scatters) {
          EXPECT_EQ(line->LineCells[p], ScatterCell(p));
        }
      }
    }
    if (*c.text == 0) {
      EXPECT_TRUE(SlotEffects.FloatingTexts.empty());
    } else {
      ASSERT_EQ(SlotEffects.FloatingTexts.size(), 1u);
      const FloatingText& t = SlotEffects.FloatingTexts[0];
      EXPECT_EQ(t.Text, c.text);
      EXPECT_EQ(t.BackingSprite, c.backing);
      EXPECT_EQ(t.Font, 8);
      EXPECT_FLOAT_EQ(t.X, 640);
      EXPECT_FLOAT_EQ(t.Y, 384);
      EXPECT_EQ(t.Colour, 0xFFFFFF);
      EXPECT_FLOAT_EQ(t.FadeTime, 1.5f);
      EXPECT_FLOAT_EQ(t.Size, 2.0f);
      EXPECT_EQ(t.Centred, 1);
    }
    EXPECT_EQ(SlotEffects.SymbolAnimations.size(), c.symbolAnims);
    EXPECT_EQ(SlotEffects.FeatureAnimations.size(), c.featureAnims);
    for (const auto& a : SlotEffects.SymbolAnimations) EXPECT_EQ(a.Graphic, 10);
    for (const auto& a : SlotEffects.FeatureAnimations) EXPECT_EQ(a.Graphic, 12);
    EXPECT_EQ(GetControlDisabled(kSpinControl), 0);
  }
}

TEST_F(SpinEndTest, ScatterPayAndTheLevelItIsPricedAt) {
  struct Case {
    int scatters, level;
    int32_t pay;
  } cases[] = {
      {2, 1, 10},    // one bet
      {2, 4, 20},    // the rise to level 5 already doubles it
      {2, 5, 20},
      {3, 5, 100},   // back to level 1: ten bets, undoubled
      {4, 1, 400},
      {5, 1, 2000},
  };
  for (const auto& c : cases) {
    SlotEffects = {};
    SlotLines = {};
    Game.GameMode = 2;
    Game.Level = c.level;
    Game.FreeGamesWin = 0;
    int32_t grid[kCellCount];
    ScatterGrid(c.scatters, grid);
    EndSpinOn(grid);
    EXPECT_EQ(PriceAll(), c.pay) << c.scatters << " scatters at level " << c.level;
    // From three scatters on, the award counts into the free-games win.
    EXPECT_EQ(Game.FreeGamesWin, c.scatters >= 3 ? c.pay : 0);
  }
}

TEST_F(SpinEndTest, ScatterLineGoesAfterTheFirstWinningLine) {
  // Line 0 wins three 7s; two scatters on reels 3 and 4.
  const int32_t grid[kCellCount] = {7, 1, 2, 7, 3, 5, 7, 6, 8, 10, 1, 2, 3, 10, 5};
  EndSpinOn(grid);
  ASSERT_EQ(SlotLines.Paylines.Size(), 2u);
  EXPECT_EQ(SlotLines.Paylines.Items()[0].PaylineIndex, 0);
  EXPECT_EQ(SlotLines.Paylines.Items()[1].PaylineIndex, kScatterLineIndex);
  EXPECT_EQ(SlotLines.Paylines.CurrentIndex(), 1);
  EXPECT_EQ(SlotLines.Paylines.Items()[1].LineCells[0], 9);
  EXPECT_EQ(SlotLines.Paylines.Items()[1].LineCells[1], 13);
}

TEST_F(SpinEndTest, GermanLevelUpText) {
  ChooseUiTexts(0);
  EXPECT_EQ(LevelUpText(5), "Level aufstieg!\r\nLevel: 5\r\nFeature: Gewinne werden verdoppelt (x2)");
}

TEST_F(SpinEndTest, RandomWildAtLevelThree) {
  struct Case {
    uint32_t coin, cell;
    int32_t wildCell;  // -1: no wild
    int32_t scatters;
  } cases[] = {
      {0, 0, -1, 2},  // the coin says no
      {1, 4, 4, 2},   // a plain cell turns wild
      {1, 5, 5, 1},   // on a scatter: only one scatter is left
  };
  for (const auto& c : cases) {
    SlotLines = {};
    SlotEffects = {};
    int32_t grid[kCellCount];
    ScatterGrid(2, grid);
    SetGrid(grid);
    ClearScripts();
    ScriptRandom({c.coin, c.cell});
    ApplyWildFeature(3);
    EXPECT_EQ(SlotLines.ScatterCount, c.scatters) << "cell " << c.cell;
    for (int cell = 0; cell < kCellCount; ++cell) {
      EXPECT_EQ(SlotLines.WildCellFlags[cell], cell == c.wildCell ? 1 : 0) << cell;
      if (cell == c.wildCell) {
        EXPECT_EQ(SlotLines.SymbolGrid[cell], kWild);
      }
    }
    EXPECT_EQ(SlotEffects.ParticleCount, c.wildCell >= 0 ? 101 : 0);
  }
}

TEST_F(SpinEndTest, RandomWildCoveringATwoScatterSpinLeavesNoAward) {
  Game.Level = 3;
  int32_t grid[kCellCount];
  ScatterGrid(2, grid);
  ScriptRandom({1, static_cast<uint32_t>(ScatterCell(1))});  // over the second scatter
  EndSpinOn(grid);
  EXPECT_EQ(Game.Level, 3);
  EXPECT_EQ(ScatterLine(), nullptr);
  EXPECT_TRUE(SlotEffects.FloatingTexts.empty());
}

TEST_F(SpinEndTest, ExpandingWildsFillTheirReels) {
  // The scan runs over the cells in order, and a cell made wild earlier in
  // it expands again: so a landed wild in row 0 or 1 ends up flagged as well,
  // one in row 2 (reached last on its reel) does not.
  struct Case {
    std::vector<int32_t> wilds;
    std::vector<int32_t> wildCells;
    std::vector<int32_t> flagged;
  } cases[] = {
      {{0}, {0, 1, 2}, {0, 1, 2}},
      {{4}, {3, 4, 5}, {3, 4, 5}},
      {{8}, {6, 7, 8}, {6, 7}},
      {{2, 12}, {0, 1, 2, 12, 13, 14}, {0, 1, 12, 13, 14}},
  };
  auto has = [](const std::vector<int32_t>& v, int32_t x) {
    return std::find(v.begin(), v.end(), x) != v.end();
  };
  for (const auto& c : cases) {
    SlotLines = {};
    int32_t grid[kCellCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
    for (int32_t w : c.wilds) grid[w] = kWild;
    SetGrid(grid);
    ApplyWildFeature(4);
    for (int cell = 0; cell < kCellCount; ++cell) {
      EXPECT_EQ(SlotLines.SymbolGrid[cell] == kWild, has(c.wildCells, cell)) << "cell " << cell;
      EXPECT_EQ(SlotLines.WildCellFlags[cell], has(c.flagged, cell) ? 1 : 0) << "cell " << cell;
    }
  }
}

TEST_F(SpinEndTest, ExpandingWildCoversAScatterOnItsReel) {
  // Reel 2: scatter on top, wild at the bottom; another scatter on reel 0.
  Game.Level = 4;
  const int32_t grid[kCellCount] = {10, 1, 2, 3, 4, 5, 10, 7, 11, 9, 0, 1, 2, 3, 4};
  EndSpinOn(grid);
  EXPECT_EQ(SlotLines.SymbolGrid[6], kWild);
  EXPECT_EQ(SlotLines.SymbolGrid[7], kWild);
  EXPECT_EQ(Game.Level, 4);  // one scatter left: no rise
  EXPECT_EQ(ScatterLine(), nullptr);
}

TEST_F(SpinEndTest, FeatureSkipsScattersThatPlacedWildsAlreadyHide) {
  // Fun mode at level 4: a picked cell over a scatter was never counted, so
  // the expanding wild that covers it must not lower the count again.
  const int32_t grid[kCellCount] = {10, 1, 2, 10, 4, 11, 6, 7, 8, 10, 0, 1, 2, 3, 4};
  SlotLines.WildCellFlags[3] = 1;
  SetGrid(grid);
  ASSERT_EQ(SlotLines.ScatterCount, 2);
  ApplyWildFeature(4);
  EXPECT_EQ(SlotLines.ScatterCount, 2);
}

TEST_F(SpinEndTest, LevelFiveDoublesLineWins) {
  Game.Level = 5;
  const int32_t grid[kCellCount] = {7, 1, 2, 7, 3, 5, 7, 6, 8, 9, 1, 2, 3, 4, 5};
  EndSpinOn(grid);
  EXPECT_EQ(PriceAll(), 20);
}

TEST_F(SpinEndTest, StickyWildsLastThroughTheFreeGamesAndGoAtTheirEnd) {
  Game.GameMode = 1;
  Game.FreeGamesAwarded = 3;
  Game.FreeGamesPlayed = 1;
  // A wild lands on reel 3, row 0.
  const int32_t first[kCellCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 0, 1, 2, 3, 4};
  EndSpinOn(first);
  EXPECT_EQ(SlotLines.WildCellFlags[9], 1);
  // The next free game: the start keeps the flag; reel 3 lands a 9 there.
  ClearWinState();
  Game.FreeGamesPlayed = 2;
  const int32_t second[kCellCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
  EndSpinOn(second);
  EXPECT_EQ(SlotLines.SymbolGrid[9], kWild);
  // Three scatters during the free games clear them.
  ClearWinState();
  int32_t third[kCellCount];
  ScatterGrid(3, third);
  EndSpinOn(third);
  EXPECT_EQ(SlotLines.WildCellFlags[9], 0);
  EXPECT_EQ(Game.FreeGamesAwarded, 13);
}

TEST_F(SpinEndTest, FreeGamesEndOnceTheLastIsPlayedAndItsWinTaken) {
  ChooseUiTexts(0);
  Game.GameMode = 1;
  Game.FreeGamesAwarded = 10;
  Game.FreeGamesPlayed = 10;
  Game.FreeGamesWin = 1250;
  SlotLines.WildCellFlags[5] = 1;
  GameState = kStateIdle;
  struct Blocker {
    const char* name;
    void (*set)();
    void (*undo)();
  } blockers[] = {
      {"pending win", [] { Game.PendingWin = 5; }, [] { Game.PendingWin = 0; }},
      {"symbol animation", [] { AddSymbolAnimation(0, 25, 5, 40, 1, 0, 0); },
       [] { SlotEffects.SymbolAnimations.clear(); }},
      {"feature animation", [] { AddFeatureAnimation(0, 25, 5, 40, 12, 0, 0); },
       [] { SlotEffects.FeatureAnimations.clear(); }},
      {"big win", [] { Game.BigWinActive = 1; }, [] { Game.BigWinActive = 0; }},
      {"games left", [] { Game.FreeGamesPlayed = 9; }, [] { Game.FreeGamesPlayed = 10; }},
      {"spinning", [] { GameState = kStateSpinning; }, [] { GameState = kStateIdle; }},
  };
  for (const auto& b : blockers) {
    b.set();
    CheckFreeGamesEnd();
    EXPECT_EQ(Game.GameMode, 1) << b.name;
    b.undo();
  }
  EXPECT_TRUE(SlotEffects.FloatingTexts.empty());
  CheckFreeGamesEnd();
  EXPECT_EQ(Game.GameMode, 2);
  EXPECT_EQ(Game.Level, 1);
  EXPECT_EQ(Game.FreeGamesWin, 0);
  EXPECT_EQ(Game.FreeGamesAwarded, 0);
  EXPECT_EQ(Game.FreeGamesPlayed, 0);
  EXPECT_EQ(SlotLines.WildCellFlags[5], 0);
  ASSERT_EQ(SlotEffects.FloatingTexts.size(), 1u);
  EXPECT_EQ(SlotEffects.FloatingTexts[0].Text, "Ende der Freispiele\r\nDu hast \r\n12.50 P\r\ngewonnen");
  EXPECT_EQ(SlotEffects.FloatingTexts[0].BackingSprite, 60);
}

TEST_F(SpinEndTest, ASpinRunsTheRealReelsToTheirStop) {
  // Fresh reels on the real strips, then a start press as the Spin control
  // gives it; the frames run until the reels stand.
  SlotReels = {};
  ScriptSecure({3, 17, 40, 99, 150});
  InitReels();
  Game.Points = 1000;
  ScriptSecure({4, 0, 10, 7, 2});
  PressStartButton();
  ASSERT_EQ(GameState, kStateSpinning);
  EXPECT_EQ(Game.Points, 990);
  const int32_t elapsed = RunUntilIdle();
  EXPECT_EQ(GameState, kStateIdle);
  EXPECT_GE(elapsed, 3314);
  EXPECT_LE(elapsed, 3368);
  const int32_t travel[kReelCount] = {4, 0, 10, 7, 2};
  const int32_t rest[kReelCount] = {3, 17, 40, 99, 150};
  for (int r = 0; r < kReelCount; ++r) {
    const ReelRecord& reel = SlotReels.Reels[r];
    EXPECT_EQ(reel.Spinning, 0);
    const int32_t n = (10 * r + 10 + rest[r]) + (10 * r + 20 + travel[r]);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(SlotLines.SymbolGrid[3 * r + k], SlotReels.ReelStripTable[(n - k) % kStripLength][r])
          << "reel " << r << " row " << k;
  }
}

}  // namespace
}  // namespace zv::testing
