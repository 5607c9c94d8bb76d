#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/gfx.h"
#include "render/sprite.h"
#include "slot/reel_draw.h"
#include "slot/state.h"
#include "atlas_font.h"
#include "slot_fixture.h"

namespace zv {
namespace {

struct DrawnCell {
  int32_t symbol;
  float y;
  float height;
  float sourceY;  // in picture pixels
  int alpha;
};

class ReelDrawTest : public testing::SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    ResetSpriteLayer();
    for (int32_t s = 0; s <= kWild; ++s) symbolOf_[testing::MakeGraphic(s, 200, 160)] = s;
    plat::SetDrawHook([this](const plat::DrawnQuad& q) { quads_.push_back(q); });
  }
  void TearDown() override {
    plat::SetDrawHook(nullptr);
    ResetSpriteLayer();
    SlotTest::TearDown();
  }

  std::vector<DrawnCell> Drawn() const {
    std::vector<DrawnCell> out;
    for (const plat::DrawnQuad& q : quads_) {
      auto it = symbolOf_.find(q.texture);
      if (it == symbolOf_.end()) continue;
      out.push_back({it->second, q.corner[0].y, q.corner[2].y - q.corner[0].y,
                     q.corner[0].v * 160.0f, static_cast<int>(q.corner[0].color >> 24)});
    }
    return out;
  }

  // A strip whose entry j holds j mod 10, so a drawn symbol tells its row.
  static void NumberStrip(ReelRecord& reel) {
    for (int j = 0; j < kStripLength; ++j) reel.Strip[j] = j % 10;
  }

  std::map<plat::TextureId, int32_t> symbolOf_;
  std::vector<plat::DrawnQuad> quads_;
};

TEST_F(ReelDrawTest, RowsAreClippedToTheReelWindow) {
  struct Case {
    int32_t position;
    std::vector<DrawnCell> cells;  // symbol, y, height, source y (alpha unchecked)
  };
  const std::vector<Case> cases = {
      // At rest: three full rows and a fourth of height 0.
      {-3200, {{0, 145, 160, 0, 0}, {9, 305, 160, 0, 0}, {8, 465, 160, 0, 0}, {7, 625, 0, 0, 0}}},
      // One pixel below: the top row sticks out above, the fourth shows 159.
      {-3201,
       {{1, 145, 1, 159, 0}, {0, 146, 160, 0, 0}, {9, 306, 160, 0, 0}, {8, 466, 159, 0, 0}}},
  };
  NumberStrip(SlotReels.Reels[0]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    quads_.clear();
    DrawReel(c.position, 118, 145, 480, SlotReels.Reels[0].Strip, 255, 0);
    const auto drawn = Drawn();
    // A zero-height row may or may not reach the screen; the others must.
    size_t expected = 0;
    for (const DrawnCell& e : c.cells) expected += e.height > 0 ? 1 : 0;
    ASSERT_GE(drawn.size(), expected);
    for (size_t i = 0; i < expected; ++i) {
      EXPECT_EQ(drawn[i].symbol, c.cells[i].symbol) << i;
      EXPECT_FLOAT_EQ(drawn[i].y, c.cells[i].y) << i;
      EXPECT_FLOAT_EQ(drawn[i].height, c.cells[i].height) << i;
      EXPECT_NEAR(drawn[i].sourceY, c.cells[i].sourceY, 0.01f) << i;
    }
    for (size_t i = expected; i < drawn.size(); ++i) EXPECT_FLOAT_EQ(drawn[i].height, 0) << i;
  }
}

TEST_F(ReelDrawTest, RowAlphaStepsFromTheReelsAlpha) {
  struct Case {
    int32_t bigWin;
    int32_t alpha;
    std::vector<int> rows;  // alpha of the three full rows, top first
  };
  const std::vector<Case> cases = {
      {0, 255, {255, 255, 255}},  // above the cap: unchanged
      {0, 248, {249, 250, 250}},
      {0, 50, {51, 52, 53}},
      {1, 250, {249, 248, 247}},
      {1, 102, {101, 100, 101}},  // at the floor the big win's step gives way
      {1, 50, {51, 52, 53}},
  };
  NumberStrip(SlotReels.Reels[0]);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "big win " << c.bigWin << " alpha " << c.alpha);
    Game.BigWinActive = c.bigWin;
    quads_.clear();
    DrawReel(-3200, 118, 145, 480, SlotReels.Reels[0].Strip, c.alpha, 0);
    const auto drawn = Drawn();
    ASSERT_GE(drawn.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(drawn[i].alpha, c.rows[i]) << i;
  }
}

TEST_F(ReelDrawTest, FlaggedCellsAreLeftOutAndCoveredByTheFadingWild) {
  const int32_t grid[kCellCount] = {1, 10, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
  ShowGrid(grid);
  SlotLines.WildCellFlags[1] = SlotLines.WildCellFlags[4] = SlotLines.WildCellFlags[14] = 1;
  Game.Level = 3;
  Game.GameMode = 2;
  SlotEffects.WildOverlayAlpha = 0;

  DrawReels();
  int wilds = 0, scatters = 0;
  for (const DrawnCell& d : Drawn()) {
    wilds += d.symbol == kWild;
    scatters += d.symbol == kScatter && d.height > 0;
  }
  EXPECT_EQ(wilds, 0);
  EXPECT_EQ(scatters, 0) << "the scatter under a flag is not drawn";

  // Paid play: five per flagged cell and frame, the cells drawn with rising alphas.
  quads_.clear();
  testing::WildOverlayFrame();
  std::vector<int> alphas;
  std::vector<float> ys;
  for (const DrawnCell& d : Drawn()) {
    alphas.push_back(d.alpha);
    ys.push_back(d.y);
  }
  EXPECT_EQ(alphas, (std::vector<int>{5, 10, 15}));
  EXPECT_EQ(ys, (std::vector<float>{305, 305, 465}));
  for (int frame = 2; frame <= 17; ++frame) testing::WildOverlayFrame();
  EXPECT_EQ(SlotEffects.WildOverlayAlpha, 255);

  // Free games: full at once.
  SlotEffects.WildOverlayAlpha = 0;
  Game.GameMode = 1;
  Game.Level = 1;
  quads_.clear();
  testing::WildOverlayFrame();
  for (const DrawnCell& d : Drawn()) EXPECT_EQ(d.alpha, 255);

  // Paid play at level 1 outside fun mode: no overlay at all.
  Game.GameMode = 2;
  quads_.clear();
  testing::WildOverlayFrame();
  EXPECT_TRUE(Drawn().empty());

  CollectVisibleSymbols();
  EXPECT_EQ(SlotLines.ScatterCount, 0);
  EXPECT_EQ(SlotLines.SymbolGrid[1], kScatter) << "the grid keeps what the reel shows";
  SlotLines.WildCellFlags[1] = 0;
  CollectVisibleSymbols();
  EXPECT_EQ(SlotLines.ScatterCount, 1);
}

TEST_F(ReelDrawTest, ReelsAreDrawnOnlyInThePlayStates) {
  const int32_t grid[kCellCount] = {};
  ShowGrid(grid);
  SlotReels.Reels[0].Position = SlotReels.Reels[0].RestPosition - 80;
  const std::vector<std::pair<int32_t, size_t>> cases = {
      {0, 5}, {1, 5}, {2, 5}, {4, 5}, {3, 0}, {10, 0}, {11, 0}};
  for (const auto& [state, minimum] : cases) {
    SCOPED_TRACE(state);
    GameState = state;
    quads_.clear();
    DrawReels();
    const auto drawn = Drawn();
    EXPECT_GE(drawn.size(), minimum * 3);
    if (minimum == 0) {
      EXPECT_TRUE(drawn.empty());
    }
  }
  // Spinning, reel 0 is drawn at its moving position; otherwise at its rest.
  GameState = kStateSpinning;
  quads_.clear();
  DrawReels();
  EXPECT_FLOAT_EQ(Drawn().front().y, 145);
  EXPECT_FLOAT_EQ(Drawn().front().height, 80);
  GameState = kStateIdle;
  quads_.clear();
  DrawReels();
  EXPECT_FLOAT_EQ(Drawn().front().height, 160);
}

}  // namespace
}  // namespace zv
