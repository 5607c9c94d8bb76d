/*
 * Checks the global layout boxes for a 1280 x 768 screen and how they react when the window's
 * inner area shrinks. The fixture resets the sprite layer and Game, fills in the boxes and gives
 * the background graphic a small texture. A draw hook then collects the quads that DrawBackground
 * emits, so the tests can compare both the stored offsets and the corners really drawn. Boxes,
 * Game and sprites are globals, which is why each test starts from a fresh SetUp.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"

namespace zv {
namespace {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSpriteLayer();
    Game = GameRecord{};
    // The screen size is in place before SetLayoutBoxes, which takes no arguments and can only
    // find it in Game.
    Game.ScreenWidth = 1280;
    Game.ScreenHeight = 768;
    SetLayoutBoxes();
    plat::Image img;
    // Far smaller than the screen, so a quad that reaches 1280 x 768 proves the picture was
    // stretched and not drawn at its own size.
    img.width = 32;
    img.height = 16;
    img.rgba.assign(32 * 16 * 4, 0xFF);
    AddSpriteFrame(CreateSprite(kBackgroundGraphic), plat::CreateTexture(img));
    plat::SetDrawHook([this](const plat::DrawnQuad& q) { drawn.push_back(q); });
  }
  void TearDown() override {
    // The hook captures this fixture and must be gone before the fixture is destroyed.
    plat::SetDrawHook(nullptr);
    ResetSpriteLayer();
  }
  std::vector<plat::DrawnQuad> drawn;
};

TEST_F(LayoutTest, BoxesForTheFixedScreen) {
  EXPECT_EQ(ReelWindowBox.X, 118);
  EXPECT_EQ(ReelWindowBox.Y, 145);
  EXPECT_EQ(ReelWindowBox.Height, 480);
  EXPECT_EQ(ReelWindowBox.Width, 200);
  EXPECT_EQ(HighscorePanelBox.X, 426);
  EXPECT_EQ(HighscorePanelBox.Y, 256);
  EXPECT_EQ(HighscorePanelBox.PanelWidth, 300);
  EXPECT_EQ(HighscorePanelBox.PanelHeight, 300);
  EXPECT_EQ(ReelCellBox.Height, 160);
  EXPECT_EQ(ReelCellBox.Width, 200);
  EXPECT_EQ(ReelColumnBox.Height, 480);
  EXPECT_EQ(ReelColumnBox.Width, 200);
  EXPECT_EQ(LadderScaleBox.Height, 60);
  EXPECT_EQ(LadderScaleBox.Width, 60);
  // Cell 7: reel 2, row 1.
  EXPECT_EQ(ReelWindowBox.X + 2 * (ReelCellBox.Width + ReelCellBox.Spacing), 518);
  // 145 + 1 * 160 = 305 and 118 + 2 * 200 = 518 hold only with a cell spacing of 0. Three rows of
  // 160 then fill the window height of 480.
  EXPECT_EQ(ReelWindowBox.Y + 1 * (ReelCellBox.Height + ReelCellBox.Spacing), 305);
}

TEST_F(LayoutTest, OffsetsFollowTheInnerSizeAndMoveTheBackground) {
  // Each offset is the full screen size less the inner size: 1280 - 1080 = 200 and 768 - 688 = 80.
  // The height is counted with the menu bar.
  struct Case {
    int innerWidth, innerHeightWithMenu;
    int offsetX, offsetY;
  } cases[] = {
      {1280, 768, 0, 0},    // largest: 1280 x 748 below a 20-pixel menu bar
      {1080, 688, 200, 80}, // smallest
      {1180, 768, 100, 0},  // narrowed by 100
      {1280, 700, 0, 68},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the size check below counts the quads of this one draw.
    drawn.clear();
    ApplyScreenOffsets(c.innerWidth, c.innerHeightWithMenu);
    DrawBackground();
    EXPECT_EQ(Game.ScreenOffsetX, c.offsetX);
    EXPECT_EQ(Game.ScreenOffsetY, c.offsetY);
    EXPECT_EQ(ReelWindowBox.OffsetX, c.offsetX);
    EXPECT_EQ(ReelWindowBox.OffsetY, c.offsetY);
    // The offsets are stored as positive amounts, while the background itself moves left and up by
    // them, hence the sign change.
    EXPECT_EQ(BackgroundBox.X, -c.offsetX);
    EXPECT_EQ(BackgroundBox.Y, -c.offsetY);
    // The background is drawn at full screen size from its shifted corner.
    ASSERT_EQ(drawn.size(), 1u) << c.innerWidth;
    EXPECT_FLOAT_EQ(drawn[0].corner[0].x, static_cast<float>(-c.offsetX));
    EXPECT_FLOAT_EQ(drawn[0].corner[0].y, static_cast<float>(-c.offsetY));
    // Corner 3 is the bottom right one. With offsets 200 and 80 it lands on 1080, 688, the inner
    // size of that case.
    EXPECT_FLOAT_EQ(drawn[0].corner[3].x, static_cast<float>(1280 - c.offsetX));
    EXPECT_FLOAT_EQ(drawn[0].corner[3].y, static_cast<float>(768 - c.offsetY));
    EXPECT_EQ(drawn[0].corner[0].color >> 24, 255u);
  }
}

}  // namespace
}  // namespace zv
