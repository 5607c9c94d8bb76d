/*
 * Checks how winning paylines are presented: pricing into the pending win, borders around the
 * cells, sparks, win sounds and symbol animations. Typically a test puts lines into the global
 * SlotLines, moves a fake clock and runs one pass with Frame(), then compares Game and SlotEffects
 * with numbers worked out by hand. The fixture's draw hook gathers the quads of that pass in
 * drawn_, where Borders() counts them by texture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/sound.h"
#include "render/sprite.h"
#include "slot/slot_game.h"
#include "slot/state.h"
#include "slot/win_lines.h"
#include "slot_fixture.h"

namespace zv {
namespace {

plat::TextureId MakeTexture(int w, int h) {
  plat::Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0xFF);
  return plat::CreateTexture(img);
}

class WinLinesTest : public testing::SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    ResetSpriteLayer();
    // Border graphics and a 5 x 5 animation sheet of symbol 6.
    for (int32_t g = 78; g <= 87; ++g) {
      // One border graphic for each payline index from 0 to 9, matching 78 + index in Line().
      // Separate textures let Borders() tell the lines apart.
      textures_[g] = MakeTexture(200, 160);
      AddSpriteFrame(CreateSprite(g), textures_[g]);
      SetSpriteSize(g, 200, 160);
    }
    textures_[6] = MakeTexture(1000, 800);
    AddSpriteFrame(CreateSprite(6), textures_[6]);
    plat::SetDrawHook([this](const plat::DrawnQuad& q) { drawn_.push_back(q); });
    SetClock(now_);
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it has to go before drawn_ is destroyed.
    plat::SetDrawHook(nullptr);
    ResetSpriteLayer();
    SlotTest::TearDown();
  }

  // A winning line over the first `length` cells of payline `index`.
  static PaylineRecord Line(int32_t index, int32_t symbol, float weight, int length = 3) {
    PaylineRecord line;
    line.PaylineIndex = index;
    line.BorderGraphic = 78 + index;
    line.WinSymbol = symbol;
    line.PayWeight = weight;
    line.WinUnshown = 1;
    // All five cells are filled in, but only the first `length` are flagged as the run, and the
    // expected border counts follow the flags. `length` may be at most 5.
    for (int k = 0; k < 5; ++k) line.LineCells[k] = kPaylineCells[index][k];
    for (int k = 0; k < length; ++k) line.RunFlags[k] = 1;
    line.LineColour[0] = 198;
    return line;
  }

  // Advances add up from call to call. drawn_ is emptied first, so it holds the quads of this one
  // pass.
  void Frame(uint32_t advanceMs) {
    SetClock(now_ + advanceMs);
    drawn_.clear();
    testing::WinLinesFrame();
  }

  int Borders(int32_t graphic) const {
    int n = 0;
    for (const auto& q : drawn_)
      if (q.texture == textures_[graphic]) ++n;
    return n;
  }

  plat::TextureId textures_[100] = {};
  std::vector<plat::DrawnQuad> drawn_;
};

TEST_F(WinLinesTest, ThreeLinesArePricedOneAfterAnotherEachCycleTime) {
  SlotLines.Paylines.InsertAfterCurrent(Line(0, 6, 1));   // 10
  SlotLines.Paylines.InsertAfterCurrent(Line(1, 0, 4));   // 20
  SlotLines.Paylines.InsertAfterCurrent(Line(2, 4, 20));  // 300
  // Goes back to the first line inserted, so that the cycle starts with the one worth 10.
  SlotLines.Paylines.SetCurrent(0);

  Frame(0);
  EXPECT_EQ(Game.PendingWin, 10);
  EXPECT_EQ(Game.ShownWin, 10);
  EXPECT_EQ(Borders(78), 3);
  Frame(999);
  EXPECT_EQ(Game.PendingWin, 10);
  Frame(1);  // the cycle moves on; nothing is shown in this frame
  EXPECT_TRUE(drawn_.empty());
  Frame(0);
  EXPECT_EQ(Game.PendingWin, 30);
  EXPECT_EQ(Borders(79), 3);
  Frame(1000);
  Frame(0);
  EXPECT_EQ(Game.PendingWin, 330);
  EXPECT_EQ(Borders(80), 3);
  // Around again: shown, never priced twice.
  for (int i = 0; i < 6; ++i) {
    Frame(1000);
    Frame(0);
  }
  EXPECT_EQ(Game.PendingWin, 330);
  // Symbols 6, 0 and 4 score 2, 1 and 3, each counted once although the lines came round again.
  EXPECT_EQ(Game.WinScore, 2 + 1 + 3);
  for (const auto& line : SlotLines.Paylines.Items()) EXPECT_EQ(line.WinAdded, 1);
}

TEST_F(WinLinesTest, SingleLineIsShownEveryFrameWithSparks) {
  SlotLines.Paylines.InsertAfterCurrent(Line(3, 6, 1, 5));
  for (int i = 0; i < 3; ++i) {
    // Sparks pile up over the three frames, 3 x 5 x 2 = 30, while the 10 is added once.
    Frame(16);
    EXPECT_EQ(Borders(81), 5);
  }
  EXPECT_EQ(Game.PendingWin, 10);
  EXPECT_EQ(SlotEffects.ParticleCount, 3 * 5 * 2) << "two sparks per cell and frame";
}

TEST_F(WinLinesTest, BordersSitOnTheCellsLessTheOffsets) {
  SlotLines.Paylines.InsertAfterCurrent(Line(1, 6, 1));  // cells 1, 4, 7
  ReelWindowBox.OffsetX = 100;
  ReelWindowBox.OffsetY = 20;
  Frame(0);
  ASSERT_EQ(drawn_.size(), 3u);
  // Positions before the offsets: 100 comes off each x and 20 off y, which leaves x at 18, 218 and
  // 418 and y at 285.
  const float xs[] = {118, 318, 518};
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(drawn_[static_cast<size_t>(k)].corner[0].x, xs[k] - 100);
    EXPECT_FLOAT_EQ(drawn_[static_cast<size_t>(k)].corner[0].y, 305 - 20);
  }
}

TEST_F(WinLinesTest, WinScoreBySymbolClass) {
  const int32_t expected[12] = {1, 1, 1, 1, 3, 3, 2, 2, 2, 2, 4, 4};
  for (int32_t s = 0; s < 12; ++s) EXPECT_EQ(WinScoreOfSymbol(s), expected[s]) << s;
  EXPECT_EQ(WinScoreOfSymbol(12), 0);
}

// Channels on which a sound is playing right now.
int PlayingChannels(int32_t sound) {
  int n = 0;
  for (int ch = 0; ch < 64; ++ch) n += plat::GetSoundStatus(sound, ch);
  return n;
}

TEST_F(WinLinesTest, WinSoundSequenceRunsOneToTenAndStartsAgain) {
  const char* data = std::getenv("ZV_DATA_DIR");
  if (!data || !plat::OpenSound()) GTEST_SKIP() << "no data folder or sound device";
  for (int k = 1; k <= 10; ++k) {
    const std::string name = std::string(data) + "/Sound/Gewinn" + (k < 10 ? "0" : "") +
                             std::to_string(k) + ".ogg";
    ASSERT_NE(plat::LoadSoundFile(22 + k, name), 0) << name;
  }
  Game.EffectsVolume = 0;  // silent, still played
  std::vector<int32_t> played;
  for (int i = 0; i < 11; ++i) {
    SlotLines.Paylines.Clear();
    SlotLines.Paylines.InsertAfterCurrent(Line(0, 0, 1));
    // A sound from an earlier round may still be running, so only a rise in the count during the
    // frame means a new start. The index is the sound number, up to 32.
    int before[33] = {};
    for (int32_t n = 23; n <= 32; ++n) before[n] = PlayingChannels(n);
    Frame(16);
    for (int32_t n = 23; n <= 32; ++n)
      if (PlayingChannels(n) > before[n]) played.push_back(n);
    Frame(16);  // shown again: no second sound
    for (int32_t n = 23; n <= 32; ++n) before[n] = PlayingChannels(n);
    Frame(16);
    // Older sounds may end meanwhile, but none may start.
    for (int32_t n = 23; n <= 32; ++n) EXPECT_LE(PlayingChannels(n), before[n]);
  }
  plat::CloseSound();
  EXPECT_EQ(played, (std::vector<int32_t>{23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 23}));
}

TEST_F(WinLinesTest, NothingWhileAFeatureAnimationOrTheShowcaseRuns) {
  SlotLines.Paylines.InsertAfterCurrent(Line(0, 6, 1));
  // Each flag is raised alone. The 10 arrives in the first frame with both down, so the line is
  // held back and not lost.
  SlotEffects.FeatureAnimationShowing = 1;
  Frame(16);
  EXPECT_EQ(Game.PendingWin, 0);
  SlotEffects.FeatureAnimationShowing = 0;
  ShowcaseActive = 1;
  Frame(16);
  EXPECT_EQ(Game.PendingWin, 0);
  ShowcaseActive = 0;
  Frame(16);
  EXPECT_EQ(Game.PendingWin, 10);
}

TEST_F(WinLinesTest, NoLinesStillDrawsSymbolAnimationsAndFollowsThePendingWin) {
  AddSymbolAnimation(static_cast<int32_t>(now_), 25, 5, 40, 6, 318, 145);
  Game.PendingWin = 77;
  // 280 ms at 40 ms a frame gives 7; 7 % 5 = 2 and 7 / 5 = 1, so the corner lies at 2 x 200 = 400
  // and 1 x 160 = 160.
  Frame(7 * 40);  // frame 7: column 2, row 1 of the sheet
  ASSERT_EQ(drawn_.size(), 1u);
  EXPECT_FLOAT_EQ(drawn_[0].corner[0].x, 318);
  EXPECT_FLOAT_EQ(drawn_[0].corner[0].u, 400.0f / 1000);
  EXPECT_FLOAT_EQ(drawn_[0].corner[0].v, 160.0f / 800);
  EXPECT_EQ(Game.ShownWin, 77);
}

TEST_F(WinLinesTest, CycleSurvivesAClockWrap) {
  SlotLines.Paylines.InsertAfterCurrent(Line(0, 6, 1));
  SlotLines.Paylines.InsertAfterCurrent(Line(1, 0, 1));
  SlotLines.Paylines.SetCurrent(0);
  // 512 ms before a 32-bit clock wraps, so 1000 ms later it reads 488, less than the time the
  // cycle began.
  now_ = 0xFFFFFE00u;
  Frame(0);
  EXPECT_EQ(Game.PendingWin, 10);
  Frame(1000);  // past the wrap
  Frame(0);
  EXPECT_EQ(Game.PendingWin, 15);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST_F(WinLinesTest, PresentationStandsAtTheLastLine) {
  EXPECT_TRUE(PaylinesEmpty());
  // An empty list counts as standing at the last line.
  EXPECT_TRUE(PaylinePresentationAtLast());
  SlotLines.Paylines.InsertAfterCurrent(Line(0, 6, 1));
  SlotLines.Paylines.InsertAfterCurrent(Line(1, 6, 1));
  SlotLines.Paylines.SetCurrent(0);
  EXPECT_FALSE(PaylinesEmpty());
  EXPECT_FALSE(PaylinePresentationAtLast());
  SlotLines.Paylines.SetCurrent(1);
  EXPECT_TRUE(PaylinePresentationAtLast());
}

}  // namespace
}  // namespace zv
