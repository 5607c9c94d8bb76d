#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "slot_fixture.h"
#include "slot/state.h"

namespace zv::testing {
namespace {

using PaylinesTest = SlotTest;

struct LineResult {
  int32_t run;
  int32_t symbol;
};

// The run test and the paying symbol of one line of five symbols, through
// the real evaluation on line 0 (the top row).
LineResult EvaluateTopRow(const int32_t (&cells)[5]) {
  SlotLines = {};
  for (int r = 0; r < 5; ++r) {
    SlotLines.SymbolGrid[3 * r] = cells[r];
    SlotLines.SymbolGrid[3 * r + 1] = r;      // rows 1 and 2 hold no run of their own
    SlotLines.SymbolGrid[3 * r + 2] = r + 5;  // (0 1 2 3 4 and 5 6 7 8 9)
  }
  EvaluatePaylines();
  for (const auto& line : SlotLines.Paylines.Items())
    if (line.PaylineIndex == 0) return {line.RunWeight == 1 ? 3 : line.RunWeight == 4 ? 4 : 5,
                                        line.WinSymbol};
  return {0, -1};
}

TEST_F(PaylinesTest, LineExamples) {
  struct Case {
    int32_t cells[5];
    int32_t extraWild;
    int32_t run;
    int32_t symbol;
  } cases[] = {
      {{7, 11, 7, 3, 7}, 0, 3, 7},      {{7, 11, 11, 7, 7}, 0, 5, 7},
      {{11, 11, 11, 4, 9}, 0, 4, 4},    {{11, 11, 11, 11, 11}, 0, 5, 11},
      {{10, 11, 10, 5, 2}, 1, 4, 5},    {{10, 11, 10, 5, 2}, 0, 3, 10},
      {{3, 4, 3, 3, 3}, 0, 0, -1},      {{10, 10, 10, 10, 10}, 1, 5, 10},
      {{1, 11, 1, 11, 1}, 0, 5, 1},     {{10, 10, 10, 4, 4}, 0, 3, 10},
  };
  for (const auto& c : cases) {
    Game.ExtraWild = c.extraWild;
    const LineResult got = EvaluateTopRow(c.cells);
    EXPECT_EQ(got.run, c.run) << c.cells[0] << " " << c.cells[1] << " " << c.cells[2] << " "
                              << c.cells[3] << " " << c.cells[4] << " extra " << c.extraWild;
    EXPECT_EQ(got.symbol, c.symbol) << c.cells[0] << " " << c.cells[1] << " " << c.cells[2];
  }
}

// The plain rule: the first L cells form a run of s when each holds s or a
// wild (11, or 10 with Extra Wild); the longest L of 3..5 over every s counts.
int32_t PlainRun(const int32_t* cells, bool extraWild) {
  auto wild = [&](int32_t v) { return v == 11 || (extraWild && v == 10); };
  int32_t best = 0;
  for (int32_t s = 0; s <= 11; ++s)
    for (int32_t length = 3; length <= 5; ++length) {
      bool all = true;
      for (int32_t i = 0; i < length; ++i) all = all && (cells[i] == s || wild(cells[i]));
      if (all && length > best) best = length;
    }
  return best;
}

TEST_F(PaylinesTest, RunTestAgreesWithThePlainRuleOnEveryLine) {
  // Every combination of five symbols, with and without Extra Wild. A line's
  // run is the best of the run tests on its first three, four and five
  // cells; each distinct text is tested once and shared by the combinations
  // that begin with it.
  for (int32_t extra = 0; extra <= 1; ++extra) {
    Game.ExtraWild = extra;
    std::vector<int32_t> run3(12 * 12 * 12), run4(12 * 12 * 12 * 12);
    int32_t cells[5];
    auto decode = [&](int32_t code, int32_t length) {
      for (int i = length - 1; i >= 0; --i) {
        cells[i] = code % 12;
        code /= 12;
      }
    };
    for (int32_t code = 0; code < 12 * 12 * 12; ++code) {
      decode(code, 3);
      run3[code] = SubstituteWildsOnLine(LineText(cells, 3), 0);
    }
    for (int32_t code = 0; code < 12 * 12 * 12 * 12; ++code) {
      decode(code, 4);
      run4[code] = SubstituteWildsOnLine(LineText(cells, 4), 0);
    }
    for (int32_t code = 0; code < 12 * 12 * 12 * 12 * 12; ++code) {
      decode(code, 5);
      const int32_t run = std::max({run3[code / 144], run4[code / 12],
                                    SubstituteWildsOnLine(LineText(cells, 5), 0)});
      ASSERT_EQ(run, PlainRun(cells, extra == 1))
          << cells[0] << " " << cells[1] << " " << cells[2] << " " << cells[3] << " "
          << cells[4] << " extra " << extra;
    }
  }
}

TEST_F(PaylinesTest, LineTextJoinsSymbolsWithBlanks) {
  const int32_t cells[5] = {7, 11, 7, 3, 10};
  EXPECT_EQ(LineText(cells, 3), "7 11 7");
  EXPECT_EQ(LineText(cells, 5), "7 11 7 3 10");
}

TEST_F(PaylinesTest, SymbolWinByClassWeightLevelAndMode) {
  struct Case {
    int32_t bet, symbol;
    float weight;
    int32_t level, mode;
    int32_t amount, freeGamesWin;
  } cases[] = {
      {10, 0, 1, 1, 2, 5, 0},        {10, 3, 4, 1, 2, 20, 0},      {10, 2, 20, 1, 2, 100, 0},
      {10, 6, 1, 1, 2, 10, 0},       {10, 9, 20, 1, 2, 200, 0},    {10, 4, 1, 1, 2, 15, 0},
      {10, 5, 4, 1, 2, 60, 0},       {10, 10, 1, 1, 2, 100, 0},    {10, 11, 20, 1, 2, 2000, 0},
      {10, 11, 20, 5, 2, 4000, 0},   {10, 10, 0.1f, 1, 2, 10, 0},  {10, 10, 0.1f, 5, 2, 20, 0},
      {10, 7, 4, 1, 1, 40, 40},      {10, 7, 4, 5, 1, 80, 40},     {15, 0, 1, 1, 2, 7, 0},
      {10, 12, 20, 1, 2, 0, 0},      {10, -1, 1, 1, 2, 0, 0},      {10, 4, 0.3f, 1, 2, 0, 0},
      {200, 10, 0.1f, 1, 1, 200, 200},
  };
  for (const auto& c : cases) {
    Game.Bet = c.bet;
    Game.Level = c.level;
    Game.GameMode = c.mode;
    Game.FreeGamesWin = 0;
    Game.PendingWin = 0;
    EXPECT_EQ(GetSymbolWin(c.symbol, c.weight), c.amount)
        << "symbol " << c.symbol << " weight " << c.weight << " level " << c.level;
    // Pricing the line is what counts into the free games' total.
    PaylineRecord line;
    line.WinSymbol = c.symbol;
    line.PayWeight = c.weight;
    PayUnpaidLine(line);
    EXPECT_EQ(Game.PendingWin, c.amount) << "symbol " << c.symbol;
    EXPECT_EQ(Game.FreeGamesWin, c.freeGamesWin) << "symbol " << c.symbol;
  }
}

TEST_F(PaylinesTest, EvaluationKeepsWinnersInLineOrderWithTheirRunsAndAnimations) {
  // Rows: top 7 7 7 7 3 (line 0 wins four 7s), middle 11 4 4 4 4 (line 1:
  // five 4s), bottom 1 2 3 5 6 (nothing). Line 6 (rows 1 0 0 0 1) reads
  // 11 7 7 7 4 and so wins four 7s as well.
  const int32_t grid[kCellCount] = {7, 11, 1, 7, 4, 2, 7, 4, 3, 7, 4, 5, 3, 4, 6};
  std::copy(std::begin(grid), std::end(grid), SlotLines.SymbolGrid);
  SetClock(5000);
  EvaluatePaylines();
  ASSERT_EQ(SlotLines.Paylines.Size(), 3u);
  ASSERT_EQ(SlotLines.Paylines.CurrentIndex(), 0);
  const auto& items = SlotLines.Paylines.Items();
  struct Want {
    int32_t index, symbol, weight, runLength;
  } want[] = {{0, 7, 4, 4}, {1, 4, 20, 5}, {6, 7, 4, 4}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& line = items[i];
    EXPECT_EQ(line.PaylineIndex, want[i].index);
    EXPECT_EQ(line.WinSymbol, want[i].symbol) << "line " << line.PaylineIndex;
    EXPECT_EQ(line.RunWeight, want[i].weight);
    EXPECT_FLOAT_EQ(line.PayWeight, static_cast<float>(want[i].weight));
    EXPECT_EQ(line.WinUnshown, 1);
    EXPECT_EQ(line.WinAdded, 0);
    EXPECT_EQ(line.BorderGraphic, 78 + line.PaylineIndex);
    for (int p = 0; p < 5; ++p) EXPECT_EQ(line.RunFlags[p], p < want[i].runLength ? 1 : 0);
  }
  EXPECT_EQ(items[1].LineColour[0], 0);
  EXPECT_EQ(items[1].LineColour[1], 195);
  // One symbol animation per run cell, showing the cell's own symbol.
  ASSERT_EQ(SlotEffects.SymbolAnimations.size(), 4u + 5u + 4u);
  const HighlightAnimation& first = SlotEffects.SymbolAnimations[4];  // line 1 starts on the wild
  EXPECT_EQ(first.Graphic, 11);
  EXPECT_EQ(first.X, 118);
  EXPECT_EQ(first.Y, 305);
  EXPECT_EQ(first.StartTime, 5000);
  EXPECT_EQ(first.FrameCount, 25);
  EXPECT_EQ(first.FramesPerRow, 5);
  EXPECT_EQ(first.MsPerFrame, 40);
  EXPECT_EQ(first.StepX, 200);
  EXPECT_EQ(first.StepY, 160);
  EXPECT_TRUE(SlotEffects.FeatureAnimations.empty());
}

TEST_F(PaylinesTest, PaylinesHoldTheirCells) {
  InitPaylines();
  ASSERT_EQ(SlotLines.Paylines.Size(), 10u);
  const int32_t rows[10][5] = {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0},
                               {2, 1, 0, 1, 2}, {1, 2, 2, 2, 1}, {1, 0, 0, 0, 1}, {2, 2, 1, 0, 0},
                               {0, 0, 1, 2, 2}, {2, 1, 1, 1, 0}};
  for (int n = 0; n < 10; ++n) {
    const auto& line = SlotLines.Paylines.Items()[n];
    EXPECT_EQ(line.PaylineIndex, n);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(line.LineCells[r], 3 * r + rows[n][r]) << n;
  }
}

TEST_F(PaylinesTest, PlacedWildsCountInFunModeAndFreeGamesOnly) {
  // Flags on the top row of reels 1 and 2 over 7 0 0 ...: a wild there makes
  // 7 W W a run, but only where flags turn into wilds.
  struct Case {
    int32_t funMode, gameMode;
    bool wins;
  } cases[] = {{1, 2, true}, {0, 1, true}, {0, 2, false}};
  for (const auto& c : cases) {
    SlotLines = {};
    SlotEffects = {};
    Game.FunMode = c.funMode;
    Game.GameMode = c.gameMode;
    const int32_t grid[kCellCount] = {7, 1, 2, 0, 3, 5, 0, 6, 8, 9, 1, 2, 3, 4, 5};
    std::copy(std::begin(grid), std::end(grid), SlotLines.SymbolGrid);
    SlotLines.WildCellFlags[3] = SlotLines.WildCellFlags[6] = 1;
    EvaluatePaylines();
    bool line0 = false;
    for (const auto& line : SlotLines.Paylines.Items()) line0 = line0 || line.PaylineIndex == 0;
    EXPECT_EQ(line0, c.wins) << "fun " << c.funMode << " mode " << c.gameMode;
  }
}

TEST_F(PaylinesTest, LandedWildsStickDuringFreeGames) {
  Game.GameMode = 1;
  const int32_t grid[kCellCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 1, 2, 3, 4, 5};
  std::copy(std::begin(grid), std::end(grid), SlotLines.SymbolGrid);
  EvaluatePaylines();
  EXPECT_EQ(SlotLines.WildCellFlags[9], 1);
  ASSERT_EQ(SlotEffects.FeatureAnimations.size(), 1u);
  EXPECT_EQ(SlotEffects.FeatureAnimations[0].Graphic, 13);
  EXPECT_EQ(SlotEffects.FeatureAnimations[0].X, 718);
  EXPECT_EQ(SlotEffects.FeatureAnimations[0].Y, 145);
  // The next free game lands something else there: the wild is put back, and
  // it is not queued again.
  ClearWinState();
  EXPECT_EQ(SlotLines.WildCellFlags[9], 1);
  SlotLines.SymbolGrid[9] = 4;
  EvaluatePaylines();
  EXPECT_EQ(SlotLines.SymbolGrid[9], kWild);
  EXPECT_TRUE(SlotEffects.FeatureAnimations.empty());
}

TEST_F(PaylinesTest, WildCellLookupOutsideTheGridIsZero) {
  for (auto& f : SlotLines.WildCellFlags) f = 1;
  EXPECT_EQ(IsWildCell(5, 0), 0);
  EXPECT_EQ(IsWildCell(0, 3), 0);
  EXPECT_EQ(IsWildCell(-1, 0), 0);
  EXPECT_EQ(IsWildCell(0, -1), 0);
  EXPECT_EQ(IsWildCell(4, 2), 1);
}

TEST_F(PaylinesTest, ClearingTheWinStatePricesLinesNotYetShown) {
  const int32_t grid[kCellCount] = {7, 1, 2, 7, 3, 5, 7, 6, 8, 9, 1, 2, 3, 4, 5};
  std::copy(std::begin(grid), std::end(grid), SlotLines.SymbolGrid);
  EvaluatePaylines();
  ASSERT_EQ(SlotLines.Paylines.Size(), 1u);
  Game.PendingWin = 0;
  ClearWinState();
  EXPECT_TRUE(SlotLines.Paylines.Empty());
  EXPECT_EQ(Game.PendingWin, 10);  // three 7s at bet 0.10
  // A line already priced is not priced twice.
  std::copy(std::begin(grid), std::end(grid), SlotLines.SymbolGrid);
  EvaluatePaylines();
  SlotLines.Paylines.Items()[0].WinAdded = 1;
  ClearWinState();
  EXPECT_EQ(Game.PendingWin, 10);
}

TEST_F(PaylinesTest, EvaluationStartsFromFreshLinesWhenTheLastSpinsAreStillListed) {
  // Last spin: two scatters on reels 0 and 1 and three 7s on line 0, neither
  // shown yet. Fun mode then went straight to the picking, so the list was
  // not cleared before this spin, which wins three 2s on line 9 (rows 2 1 1).
  const int32_t last[kCellCount] = {7, 1, 10, 7, 10, 5, 7, 6, 8, 9, 1, 2, 3, 4, 5};
  std::copy(std::begin(last), std::end(last), SlotLines.SymbolGrid);
  EvaluatePaylines();
  PaylineRecord scatter;
  scatter.PaylineIndex = kScatterLineIndex;
  scatter.WinSymbol = kScatter;
  scatter.PayWeight = 0.1f;
  scatter.LineCells[0] = 2;
  scatter.LineCells[1] = 4;
  scatter.RunFlags[0] = scatter.RunFlags[1] = 1;
  SlotLines.Paylines.InsertAfterCurrent(scatter);
  ASSERT_EQ(SlotLines.Paylines.Size(), 2u);
  const int32_t now[kCellCount] = {0, 1, 2, 3, 2, 5, 6, 2, 8, 9, 0, 1, 3, 4, 5};
  std::copy(std::begin(now), std::end(now), SlotLines.SymbolGrid);
  EvaluatePaylines();
  ASSERT_EQ(SlotLines.Paylines.Size(), 1u);
  EXPECT_EQ(SlotLines.Paylines.Items()[0].PaylineIndex, 9);
  EXPECT_EQ(SlotLines.Paylines.Items()[0].WinSymbol, 2);
  // The old lines were paid, not dropped: three 7s and one bet.
  EXPECT_EQ(Game.PendingWin, 10 + 10);
}

}  // namespace
}  // namespace zv::testing
