/*
 * Checks the HUD by what reaches the screen: a test sets the game state, Draw runs one HUD frame,
 * and a draw hook collects the quads of that frame. The quads are then decoded, since the atlas
 * fonts give away the character by its u coordinate and each graphic has a texture of its own.
 * Texts rebuilds strings with position, size and colour, Find looks one up, and QuadsOf returns
 * the quads of a graphic. Both lookups return pointers that a later Find or Draw makes stale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/text.h"
#include "render/font.h"
#include "render/sprite.h"
#include "slot/hud.h"
#include "slot/state.h"
#include "atlas_font.h"
#include "slot_fixture.h"

namespace zv {
namespace {

// One run of glyphs in the same font and row. Size and colour come from its first glyph, so a
// change within the run would not show here.
struct DrawnText {
  plat::TextureId texture;
  std::string text;
  float x, y;       // top-left corner of the first glyph
  float size;       // from the glyph height
  uint32_t colour;  // of the first glyph, 0xAARRGGBB
};

class HudTest : public testing::SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    // Sprites and fonts are emptied first, so the numbers created below belong to this test's
    // textures alone.
    ResetSpriteLayer();
    ResetFontRegistry();
    for (int32_t font : {7, 8, 11}) fonts_[font] = testing::MakeAtlasFont(font);
    for (int32_t g : {19, 37, 98, 99, 100, 101}) graphics_[g] = testing::MakeGraphic(g, 50, 50);
    for (int32_t g = 21; g <= 36; ++g) graphics_[g] = testing::MakeGraphic(g, 50, 50);
    InitInfoTicker(1280, 768);
    // A constant local time makes the clock texts predictable, and its single-digit parts show
    // that they are padded with zeros.
    plat::SetLocalTimeSource([] { return plat::LocalTime{2026, 3, 4, 5, 6, 7}; });
    // The hook captures this object, so TearDown has to remove it before the fixture is destroyed.
    plat::SetDrawHook([this](const plat::DrawnQuad& q) { quads_.push_back(q); });
    SetClock(now_);
  }
  void TearDown() override {
    plat::SetDrawHook(nullptr);
    plat::SetLocalTimeSource(nullptr);
    ResetSpriteLayer();
    ResetFontRegistry();
    SlotTest::TearDown();
  }

  void Draw() {
    // Without this a text from an earlier frame would still be found after it had gone from the
    // screen.
    quads_.clear();
    testing::HudFrame();
  }

  // The glyph quads of each font joined into the texts they spell.
  std::vector<DrawnText> Texts() const {
    std::vector<DrawnText> out;
    for (const plat::DrawnQuad& q : quads_) {
      bool glyph = false;
      // Slots of fonts that were not created hold 0 and must not match a texture.
      for (const auto& f : fonts_) glyph = glyph || (f != 0 && q.texture == f);
      if (!glyph) continue;
      // Example: 'P' is 80, so its glyph starts at x = 800 and u is 0.3125; times 2560 and divided
      // by 10 that gives 80 again. Rounding absorbs the float error.
      const char c = static_cast<char>(std::lround(q.corner[0].u * testing::kAtlasWidth / 10));
      const float size = (q.corner[2].y - q.corner[0].y) / 16;
      if (!out.empty()) {
        DrawnText& last = out.back();
        const float advance = 10 * last.size;
        // Where the next glyph must start to belong to the run: at size 0.8, a text from 1164 with
        // two glyphs continues at 1180. The space has a glyph too, so words stay joined.
        const float next = last.x + advance * static_cast<float>(last.text.size());
        if (last.texture == q.texture && std::fabs(last.y - q.corner[0].y) < 0.01f &&
            std::fabs(next - q.corner[0].x) < 0.01f) {
          last.text += c;
          continue;
        }
      }
      out.push_back({q.texture, std::string(1, c), q.corner[0].x, q.corner[0].y, size,
                     q.corner[0].color});
    }
    return out;
  }

  // Matches the whole text and returns the first in draw order. The result points into a static
  // list that the next call replaces, so use it before searching again.
  const DrawnText* Find(const std::string& text) const {
    static std::vector<DrawnText> texts;
    texts = Texts();
    for (const DrawnText& t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }

  // The pointers lead into quads_ and die with the next Draw. The graphic number indexes
  // graphics_, so it must be below 110.
  std::vector<const plat::DrawnQuad*> QuadsOf(int32_t graphic) const {
    std::vector<const plat::DrawnQuad*> out;
    for (const plat::DrawnQuad& q : quads_)
      if (q.texture == graphics_[graphic]) out.push_back(&q);
    return out;
  }

  plat::TextureId fonts_[12] = {};
  plat::TextureId graphics_[110] = {};
  std::vector<plat::DrawnQuad> quads_;
};

// Amounts are kept in hundredths and right-aligned: 100000 becomes "1000.00", seven glyphs of 10,
// so it starts 70 left of its edge. A longer amount grows to the left.
TEST_F(HudTest, PositionsAtTheFullScreen) {
  Game.Points = 100000;
  Game.ShownWin = 250;
  Game.Level = 1;
  Draw();
  struct Case {
    std::string text;
    float x, y, size;
  };
  const Case cases[] = {
      {"point Memory:", 102, 660, 1},
      {"1000.00", 243 - 70, 698, 1},  // right edge at 243
      {"Points:", 345, 660, 1},
      {"2.50", 499 - 40, 698, 1},
      {"bet:", 652, 660, 1},
      {"Level: 1", 1164, 599, 0.8f},
      {"2026/03/04", 1164, 614, 0.8f},
      {"05:06:07", 1164, 629, 0.8f},
      {"Zorvane", 512, 38.4f, 1},
      {kCreditLine, 0, 737 - 8, 1},  // centred on its line of 16
  };
  for (const Case& c : cases) {
    const DrawnText* t = Find(c.text);
    ASSERT_NE(t, nullptr) << c.text;
    EXPECT_FLOAT_EQ(t->x, c.x) << c.text;
    EXPECT_FLOAT_EQ(t->y, c.y) << c.text;
    EXPECT_NEAR(t->size, c.size, 1e-5) << c.text;
  }
}

// The offsets are subtracted: 345 - 100 gives 245 and 660 - 80 gives 580.
TEST_F(HudTest, OffsetsShiftTheHud) {
  ReelWindowBox.OffsetX = 100;
  ReelWindowBox.OffsetY = 80;
  Draw();
  const DrawnText* t = Find("Points:");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->x, 245);
  EXPECT_FLOAT_EQ(t->y, 580);
  const DrawnText* ticker = Find("Zorvane");
  ASSERT_NE(ticker, nullptr);
  EXPECT_FLOAT_EQ(ticker->x, 412);
}

// The stake is the bet plus the Extra Wild stake, 20 here. Exactly 20 points are coloured and 21
// are white; the mask leaves alpha out of the comparison.
TEST_F(HudTest, PointsAreHighlightedWhenTheyOnlyJustCoverTheStake) {
  struct Case {
    int32_t points;
    uint32_t rgb;
  };
  const Case cases[] = {{20, 0xB45B61}, {21, 0xFFFFFF}};
  Game.Bet = 10;
  Game.ExtraWildStake = 10;
  for (const Case& c : cases) {
    Game.Points = c.points;
    Draw();
    const DrawnText* t = Find(plat::FormatAmount(c.points));
    ASSERT_NE(t, nullptr) << c.points;
    EXPECT_EQ(t->colour & 0xFFFFFF, c.rgb) << c.points;
  }
}

TEST_F(HudTest, FunModeShowsFunPointsOnly) {
  Game.FunMode = 1;
  Game.FunPoints = 10;  // below the stake, still white
  Game.Points = 98765;
  Draw();
  ASSERT_NE(Find("Fun Points:"), nullptr);
  const DrawnText* t = Find("0.10");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->colour & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Find("987.65"), nullptr);
  EXPECT_EQ(Find("point Memory:"), nullptr);
}

// The first row meets all the conditions, and each later one breaks a single condition, which must
// be enough to hide the notice.
TEST_F(HudTest, NotEnoughPointsNotice) {
  struct Case {
    const char* why;
    int32_t pending, suppressed, armed;
    bool shown;
  };
  const Case cases[] = {
      {"shown", 0, 0, 1, true},
      {"win pending", 5, 0, 1, false},
      {"suppressed", 0, 1, 1, false},
      {"not armed", 0, 0, 0, false},
  };
  Game.Points = 5;
  Game.Bet = 10;
  for (const Case& c : cases) {
    Game.PendingWin = c.pending;
    SlotSpin.PointsNoticeSuppressed = c.suppressed;
    Game.NoPointsNoticeArmed = c.armed;
    Draw();
    const DrawnText* t = Find("not enough points to play!");
    EXPECT_EQ(t != nullptr, c.shown) << c.why;
    if (t) {
      EXPECT_FLOAT_EQ(t->x, 192);
      EXPECT_FLOAT_EQ(t->y, 307);
      EXPECT_EQ(t->texture, fonts_[11]);
    }
  }
}

// Picture 98 stays from level 2 on, 100 takes the place of 99 at level 4, and 101 joins at level
// 5. The last row also sets GraphicsOption, and there 100 and 101 stand at 1132 instead of 1139.
TEST_F(HudTest, LevelPictures) {
  struct Case {
    int32_t level, graphicsOption;
    std::vector<int32_t> shown;
    float x;
  };
  const Case cases[] = {
      {1, 0, {}, 0},
      {2, 0, {98}, 0},
      {3, 0, {98, 99}, 1139},
      {4, 0, {98, 100}, 1139},
      {5, 1, {98, 100, 101}, 1132},
  };
  for (const Case& c : cases) {
    Game.Level = c.level;
    Game.GraphicsOption = c.graphicsOption;
    Draw();
    for (int32_t g = 98; g <= 101; ++g) {
      const bool expected =
          std::find(c.shown.begin(), c.shown.end(), g) != c.shown.end();
      const auto drawn = QuadsOf(g);
      ASSERT_EQ(drawn.size(), expected ? 1u : 0u) << "level " << c.level << " graphic " << g;
      if (!expected) continue;
      // Indexed by graphic minus 98. Pictures 99 and 100 share the height 364, as one replaces the
      // other.
      const float ys[] = {280, 364, 364, 445};
      EXPECT_FLOAT_EQ(drawn[0]->corner[0].y, ys[g - 98]) << g;
      EXPECT_FLOAT_EQ(drawn[0]->corner[0].x, g == 98 ? 1132 : c.x) << g;
    }
  }
}

TEST_F(HudTest, FreeGamesReplaceTheTicker) {
  Game.GameMode = 1;
  Game.FreeGamesPlayed = 3;
  Game.FreeGamesAwarded = 10;
  Draw();
  const DrawnText* t = Find("3 von 10 - Free Games:");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->x, 384);
  EXPECT_FLOAT_EQ(t->y, 38.4f);
  EXPECT_EQ(Find("Zorvane"), nullptr);
}

TEST_F(HudTest, TickerMovesOnEveryTenSecondsAndThePaytableShowsTheFirst) {
  const char* expected[] = {"Zorvane", "3+ Scatter gives Freegames", "You can play with extra Wild",
                            "Zorvane"};
  // Each entry is timed from the frame after the one that brought it.
  for (int i = 0; i < 3; ++i) {
    // This frame starts the entry's time. The clock then advances 9999 ms and 1 ms more, so the
    // change falls on exactly 10000. Three rounds lead through all the entries and back to the
    // first.
    Draw();
    EXPECT_NE(Find(expected[i]), nullptr) << expected[i];
    SetClock(now_ + 9999);
    Draw();
    EXPECT_NE(Find(expected[i]), nullptr) << expected[i] << " still, after 9999 ms";
    SetClock(now_ + 1);
    Draw();
    EXPECT_NE(Find(expected[i + 1]), nullptr) << expected[i + 1];
  }
  // Moves on to the second entry first; otherwise the paytable's first entry could just be the one
  // that was already showing.
  Draw();
  SetClock(now_ + 10000);
  Draw();
  ASSERT_NE(Find(expected[1]), nullptr);
  GameState = kStatePaytable;
  Draw();
  EXPECT_NE(Find("Zorvane"), nullptr);
  EXPECT_EQ(Find("point Memory:"), nullptr) << "the paytable page has no amounts";
  ASSERT_EQ(QuadsOf(19).size(), 1u);
  EXPECT_FLOAT_EQ(QuadsOf(19)[0]->corner[3].x, 1280);
}

TEST_F(HudTest, WildPickingPrompt) {
  GameState = kStatePlacingWilds;
  Draw();
  const DrawnText* t = Find("choose 3 joker positions.");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->x, 115);
  EXPECT_FLOAT_EQ(t->y, 614);
}

// The step picture is 21 plus LitStep, so step 14 draws graphic 35. The ladder is stretched from
// its 50 x 50 texture to 108 x 484, and 4900 ms are shown as 4.9.
TEST_F(HudTest, RiskLadderWhileRunningOrEnded) {
  SlotLadder.RiskLadder.LadderX = 1000;
  SlotLadder.RiskLadder.LadderY = 140;
  Draw();
  EXPECT_TRUE(QuadsOf(37).empty());
  SlotLadder.RiskLadder.LadderActive = 1;
  SlotLadder.RiskLadder.LitStep = 14;
  SlotLadder.RiskLadder.GambleTimeLeft = 4900;
  Draw();
  ASSERT_EQ(QuadsOf(37).size(), 1u);
  const plat::DrawnQuad& ladder = *QuadsOf(37)[0];
  EXPECT_FLOAT_EQ(ladder.corner[0].x, 1000);
  EXPECT_FLOAT_EQ(ladder.corner[0].y, 140);
  EXPECT_FLOAT_EQ(ladder.corner[3].x, 1000 + 108);
  EXPECT_FLOAT_EQ(ladder.corner[3].y, 140 + 484);
  EXPECT_EQ(QuadsOf(21 + 14).size(), 1u);
  const DrawnText* t = Find("Zeit:4.9 Sek.");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->x, 1004);
  EXPECT_FLOAT_EQ(t->y, 145);
  EXPECT_NEAR(t->size, 0.6f, 1e-5);
  SlotLadder.RiskLadder.LadderActive = 0;
  SlotLadder.RiskLadder.LadderEnded = 1;
  SlotLadder.RiskLadder.LitStep = 0;
  Draw();
  EXPECT_EQ(QuadsOf(21).size(), 1u) << "the ended ladder stays with its last step";
}

TEST_F(HudTest, RightAlignedEmptyTextDrawsNothing) {
  // Draw is not called, so quads_ is still empty and a quad found here could only come from this
  // call.
  DrawRightAlignedText(100, 100, "", 1, 7);
  EXPECT_TRUE(quads_.empty());
}

}  // namespace
}  // namespace zv
