#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx.h"
#include "render/sprite.h"
#include "slot/showcase.h"
#include "slot/win_effects.h"
#include "slot/state.h"
#include "slot_fixture.h"

namespace zv {
namespace {

class ShowcaseTest : public testing::SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    ResetSpriteLayer();
    for (int32_t g : {78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 94, 96}) {
      plat::Image img;
      img.width = 20;
      img.height = 16;
      img.rgba.assign(20 * 16 * 4, 0xFF);
      textures_[g] = plat::CreateTexture(img);
      AddSpriteFrame(CreateSprite(g), textures_[g]);
    }
    plat::SetDrawHook([this](const plat::DrawnQuad& q) { drawn_.push_back(q); });
    SetClock(now_);
  }
  void TearDown() override {
    plat::SetDrawHook(nullptr);
    ResetSpriteLayer();
    SlotTest::TearDown();
  }

  // The loop's part: the presentation, then the count-ups after presenting.
  void Frame(uint32_t ms = 16) {
    SetClock(now_ + ms);
    drawn_.clear();
    DrawWinPresentation(StepWinPresentation());
    Game.CountUpRunning = AdvanceWinCountUps();
  }
  const plat::DrawnQuad* First(int32_t graphic) const {
    for (const auto& q : drawn_)
      if (q.texture == textures_[graphic]) return &q;
    return nullptr;
  }

  plat::TextureId textures_[100] = {};
  std::vector<plat::DrawnQuad> drawn_;
};

TEST_F(ShowcaseTest, WalksTheTenLinesAndCountsTheLinesUp) {
  InitPaylines();
  Game.Lines = 0;
  ShowcaseActive = 1;
  std::vector<int32_t> borders;
  int frames = 0;
  while (ShowcaseActive == 1 && frames < 200) {
    Frame();
    ++frames;
    for (int32_t g = 78; g <= 87; ++g)
      if (First(g) && (borders.empty() || borders.back() != g)) borders.push_back(g);
  }
  EXPECT_EQ(Game.Lines, 10);
  EXPECT_TRUE(SlotLines.Paylines.Empty());
  EXPECT_EQ(borders, (std::vector<int32_t>{78, 79, 80, 81, 82, 83, 84, 85, 86, 87}));
  // Each line is timed from its first frame; 100 ms pass in the eighth 16 ms
  // frame after it, and the next line comes in the frame after that. The tenth
  // stands for one frame.
  EXPECT_EQ(frames, 9 * 8 + 1);
}

TEST_F(ShowcaseTest, BackgroundSparksStopAtFifty) {
  for (int i = 0; i < 80; ++i) Frame(0);
  EXPECT_EQ(SlotEffects.ParticleCount, 50);
}

TEST_F(ShowcaseTest, BigWinFadesInWhileCountingThenOutAndKeepsTheWholeWin) {
  // A big win of 20.00 begins; a line worth 0.10 is priced while it counts.
  Game.PendingWin = Game.ShownWin = 2000;
  Game.BigWinActive = 1;
  PaylineRecord line;
  line.RunFlags[0] = 1;
  SlotLines.Paylines.InsertAfterCurrent(line);
  StartCounterAnimation(Game.BigWinAmount, Game.PendingWin, 10000);
  std::vector<int32_t> fades;
  std::vector<uint32_t> pictureAlphas, windowAlphas;
  for (int i = 0; i < 3; ++i) {
    Frame();
    fades.push_back(SlotTimers.BigWinFade);
    ASSERT_NE(First(94), nullptr);
    ASSERT_NE(First(96), nullptr);
    pictureAlphas.push_back(First(94)->corner[0].color >> 24);
    windowAlphas.push_back(First(96)->corner[0].color >> 24);
  }
  EXPECT_EQ(fades, (std::vector<int32_t>{8, 16, 24}));
  // The picture is drawn before the fade steps, the window after.
  EXPECT_EQ(pictureAlphas, (std::vector<uint32_t>{0, 8, 16}));
  EXPECT_EQ(windowAlphas, (std::vector<uint32_t>{8, 16, 24}));
  Game.PendingWin += 10;
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(SlotTimers.BigWinFade, 256) << "climbs by 8 while below 255";
  ASSERT_NE(First(94), nullptr);
  EXPECT_EQ(First(94)->corner[0].color >> 24, 255u) << "used as alpha at most 255";
  EXPECT_FLOAT_EQ(First(94)->corner[0].x, 256);
  EXPECT_FLOAT_EQ(First(96)->corner[0].y, 652.8f);
  Frame(10000);  // the count completes after this frame's drawing
  EXPECT_EQ(Game.BigWinAmount, 2000);
  int fadeFrames = 0;
  while (Game.BigWinActive == 1 && fadeFrames < 200) {
    Frame();
    ++fadeFrames;
  }
  EXPECT_EQ(fadeFrames, 64);
  EXPECT_EQ(Game.PendingWin, 2010) << "the big win and the late line stay pending";
  EXPECT_EQ(Game.ShownWin, 2010);
  EXPECT_EQ(Game.BigWinAmount, 0);
}

}  // namespace
}  // namespace zv
