/*
 * Pins down the arithmetic that links a reel's position to the symbols it shows. Positions run
 * from 0 downwards in pixels: TopStripRow divides by the 160 pixel pitch to get a row,
 * StripIndexOfRow wraps that row onto the 170-entry strip, and VisibleSymbol gives the same
 * entries for three rows on screen. The later tests follow positions through set-up, spins and
 * rebasing, where the symbols shown must not change. Random results are scripted, so a script has
 * to be queued before the call that draws from it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "slot/random_draw.h"
#include "slot/state.h"
#include "slot_fixture.h"

namespace zv::testing {
namespace {

using ReelsTest = SlotTest;

// How often each symbol stands on each strip.
constexpr int32_t kSymbolCounts[kReelCount][12] = {
    {17, 24, 14, 13, 13, 16, 14, 21, 13, 12, 7, 6},
    {23, 40, 8, 4, 6, 11, 16, 25, 17, 11, 4, 5},
    {15, 25, 7, 14, 15, 19, 17, 20, 16, 12, 4, 6},
    {28, 37, 14, 7, 9, 8, 11, 21, 15, 11, 5, 4},
    {20, 30, 23, 13, 9, 10, 14, 19, 9, 10, 6, 7},
};

TEST_F(ReelsTest, StripsHoldTheirSymbolCountsAndAreCopiedToTheReels) {
  for (int r = 0; r < kReelCount; ++r) {
    int32_t counts[12] = {};
    for (int p = 0; p < kStripLength; ++p) {
      const int32_t s = SlotReels.ReelStripTable[p][r];
      // These must be asserts: s indexes counts next, and a value outside 0 to 11 would write past
      // the array.
      ASSERT_GE(s, 0);
      ASSERT_LE(s, 11);
      ++counts[s];
      EXPECT_EQ(SlotReels.Reels[r].Strip[p], s) << "reel " << r << " position " << p;
    }
    for (int s = 0; s < 12; ++s) EXPECT_EQ(counts[s], kSymbolCounts[r][s]) << "reel " << r;
    // Table and reel strips hold one entry more than kStripLength, and that extra entry stays 0.
    EXPECT_EQ(SlotReels.ReelStripTable[kStripLength][r], 0);
    EXPECT_EQ(SlotReels.Reels[r].Strip[kStripLength], 0);
  }
  // Spot checks of the order, from both ends of each strip.
  EXPECT_EQ(SlotReels.ReelStripTable[0][0], kScatter);
  EXPECT_EQ(SlotReels.ReelStripTable[10][0], kWild);
  EXPECT_EQ(SlotReels.ReelStripTable[169][0], 0);
  EXPECT_EQ(SlotReels.ReelStripTable[1][2], kWild);
  EXPECT_EQ(SlotReels.ReelStripTable[169][3], 0);
  EXPECT_EQ(SlotReels.ReelStripTable[168][3], 0);
  EXPECT_EQ(SlotReels.ReelStripTable[167][3], kScatter);
}

TEST_F(ReelsTest, NoReelAtRestShowsTwoScatters) {
  for (int r = 0; r < kReelCount; ++r)
    for (int p = 0; p < kStripLength; ++p) {
      int scatters = 0;
      // The window wraps, so p = 169 looks at entries 169, 0 and 1.
      for (int k = 0; k < 3; ++k) scatters += SlotReels.ReelStripTable[(p + k) % kStripLength][r] == kScatter;
      EXPECT_LE(scatters, 1) << "reel " << r << " at " << p;
    }
}

TEST_F(ReelsTest, StripRowsWrapBothWays) {
  struct Case {
    int32_t row, index;
  } cases[] = {{0, 0}, {-170, 0}, {170, 0}, {-171, 1}, {171, 1}, {-1, 1}, {169, 169},
               {INT_MIN, AbsInt(INT_MIN % 170)}};
  // The sign is dropped, not wrapped: row -1 gives 1, not 169. The remainder has to be taken
  // before AbsInt, because INT_MIN has no positive counterpart; its remainder is -128, which gives
  // index 128.
  for (const auto& c : cases) EXPECT_EQ(StripIndexOfRow(c.row), c.index) << c.row;
  EXPECT_EQ(AbsInt(-7), 7);
  EXPECT_EQ(AbsInt(7), 7);
}

TEST_F(ReelsTest, TopRowIsTheFloorOfThePositionForNonPositivePositions) {
  const int32_t pitch = ReelPitch();
  ASSERT_EQ(pitch, 160);
  // Plain integer division rounds towards 0 and would put position -1 in row 0; the floor is row
  // -1. Position -160 is still row -1, and -161 begins row -2.
  for (int32_t p = 0; p >= -2000; --p)
    ASSERT_EQ(TopStripRow(p), static_cast<int32_t>(std::floor(p / 160.0))) << p;
}

TEST_F(ReelsTest, ReelAtRestShowsEntriesUpwardFromItsTopRow) {
  struct Case {
    int32_t position;
    int32_t entries[3];
  } cases[] = {{-3200, {20, 19, 18}}, {-160 * 171, {1, 0, 169}}, {-160 * 10, {10, 9, 8}}};
  // Position -160 * 171 has top row -171, entry 1; the rows below it are -170 and -169, entries 0
  // and 169.
  ReelRecord& reel = SlotReels.Reels[0];
  for (int p = 0; p < kStripLength; ++p) reel.Strip[p] = p;  // entry numbers as symbols
  for (const auto& c : cases)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(VisibleSymbol(reel, c.position, k), c.entries[k]) << c.position << " row " << k;
}

// Cells are numbered down each reel, three to a reel. Cell 14 is reel 4, row 2: x = 118 + 4 * 200
// = 918 and y = 145 + 2 * 160 = 465. The argument that is 1 picks the coordinate; x wins when both
// are 1, and 0 comes back when neither is.
TEST_F(ReelsTest, CellPositionsFollowTheLayout) {
  struct Case {
    int32_t cell, xs, ys, expected;
  } cases[] = {{14, 1, -65535, 918}, {14, -65535, 1, 465}, {0, 1, -65535, 118},
               {0, -65535, 1, 145},  {7, 1, -65535, 518},  {7, -65535, 1, 305},
               {5, 0, 0, 0},         {5, 1, 1, 318}};
  for (const auto& c : cases)
    EXPECT_EQ(GetReelCellPosition(c.cell, c.xs, c.ys), c.expected) << c.cell;
}

TEST_F(ReelsTest, SetUpPlacesReelsAndRestsThemAtARandomEntry) {
  SlotReels = {};
  ScriptSecure({0, 170, 5, 169, 1});
  InitReels();
  const int32_t draws[kReelCount] = {0, 170, 5, 169, 1};
  for (int r = 0; r < kReelCount; ++r) {
    const ReelRecord& reel = SlotReels.Reels[r];
    EXPECT_EQ(reel.ScreenX, 118 + 200 * r);
    EXPECT_EQ(reel.ScreenY, 145);
    EXPECT_EQ(reel.Spinning, 0);
    EXPECT_FLOAT_EQ(reel.Alpha, 255.0f);
    // Reel 1 draws 170, so n = 20 + 170 = 190 rows and it rests at -30400.
    const int32_t n = 10 * r + 10 + draws[r];
    EXPECT_EQ(reel.RestPosition, -n * 160);
    EXPECT_EQ(reel.TargetPosition, reel.RestPosition);
    EXPECT_EQ(reel.Travel, n * 160);
  }
  // A draw of 170 rests where a draw of 0 would.
  EXPECT_EQ(StripIndexOfRow(TopStripRow(SlotReels.Reels[1].RestPosition)), (10 * 1 + 10) % 170);
}

TEST_F(ReelsTest, SecureDrawsIncludeTheBoundAndRedrawTheUnevenTail) {
  ScriptSecure({10});
  EXPECT_EQ(SecureRandomUpTo(10), 10);
  ScriptSecure({11});
  EXPECT_EQ(SecureRandomUpTo(10), 0);
  // 2^32 is not a multiple of 11: the top draws are redrawn.
  ScriptSecure({0xFFFFFFFFu, 0xFFFFFFFEu, 7});
  EXPECT_EQ(SecureRandomUpTo(10), 7);
  // Nothing left in the script proves that both high draws were used up and rejected, not reduced.
  EXPECT_EQ(SecureLeft(), 0u);
  EXPECT_EQ(SecureRandomUpTo(0), 0);
  ScriptRandom({32767});
  // The bound is inclusive, so the divisor is 15 and the result here is 7.
  EXPECT_EQ(RandomUpTo(14), 32767 % 15);
  ScriptRandom({1});
  EXPECT_EQ(RandomUpTo(1), 1);
}

TEST_F(ReelsTest, PositionsStayBoundedOverAVeryLongSession) {
  // 400,000 spins of the longest travel would run a 32-bit position past its
  // limit; the rebase keeps it within a few strip turns and never changes
  // what the reel shows.
  ReelRecord& reel = SlotReels.Reels[4];
  const int32_t turn = kStripLength * ReelPitch();
  for (int spin = 0; spin < 400000; ++spin) {
    const int32_t before = VisibleSymbol(reel, reel.RestPosition, 0);
    SetReelMotion(4, 70, 190.0, 0);
    const int32_t shown = VisibleSymbol(reel, reel.RestPosition, 0);
    ASSERT_EQ(shown, before);
    ASSERT_LE(reel.RestPosition, 0);
    ASSERT_GT(reel.RestPosition, -2 * turn);
    // Ends the spin by hand: the reel comes to rest on its target, and the next spin starts from
    // there.
    reel.Spinning = 0;
    reel.RestPosition = reel.Position = reel.TargetPosition;
  }
}

TEST_F(ReelsTest, RebaseMovesAllThreePositionsByWholeTurns) {
  ReelRecord& reel = SlotReels.Reels[2];
  const int32_t turn = kStripLength * ReelPitch();
  // One turn is 170 * 160 = 27200 pixels, so this is row -170003, which shows entry 3 on top.
  reel.RestPosition = reel.Position = -1000 * turn - 3 * 160;
  reel.TargetPosition = reel.RestPosition - 40 * 160;
  const int32_t shown[3] = {VisibleSymbol(reel, reel.Position, 0),
                            VisibleSymbol(reel, reel.Position, 1),
                            VisibleSymbol(reel, reel.Position, 2)};
  const int32_t travel = reel.RestPosition - reel.TargetPosition;
  RebaseReelPosition(reel);
  EXPECT_GT(reel.RestPosition, -2 * turn);
  EXPECT_EQ(reel.Position, reel.RestPosition);
  // The distance still to travel must survive, or a rebased reel would stop on another symbol.
  EXPECT_EQ(reel.RestPosition - reel.TargetPosition, travel);
  EXPECT_EQ((reel.RestPosition - (-1000 * turn - 3 * 160)) % turn, 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(VisibleSymbol(reel, reel.Position, k), shown[k]);
  // Near 0 nothing moves.
  reel.RestPosition = reel.Position = reel.TargetPosition = -3200;
  RebaseReelPosition(reel);
  EXPECT_EQ(reel.RestPosition, -3200);
}

}  // namespace
}  // namespace zv::testing
