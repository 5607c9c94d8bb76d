/*
 * Checks the effects that follow a win: particles, floating texts, count-ups and the pricing of
 * lines that were not shown in time. Effects are added to the lists in SlotEffects, moved on by a
 * time step or by the scripted clock, and then judged by their fields or by the quads they draw.
 * Pictures and fonts are small white textures made in the tests, so position, size and colour can
 * be worked out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx.h"
#include "render/font.h"
#include "render/sprite.h"
#include "slot/win_effects.h"
#include "slot/win_lines.h"
#include "slot/state.h"
#include "slot_fixture.h"

namespace zv {
namespace {

// Adds empty sprite and font registries and a draw hook to the slot fixture. The hook appends
// quads in drawing order and does not separate frames, so a test that looks at several frames has
// to empty drawn_ itself.
class WinEffectsTest : public testing::SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    ResetSpriteLayer();
    ResetFontRegistry();
    plat::SetDrawHook([this](const plat::DrawnQuad& q) { drawn_.push_back(q); });
    // The base set-up leaves FrameTime apart from now_; this brings both to the same moment before
    // a count-up is timed.
    SetClock(now_);
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it must be gone before the fixture is.
    plat::SetDrawHook(nullptr);
    ResetSpriteLayer();
    ResetFontRegistry();
    SlotTest::TearDown();
  }

  // A motionless spark of size 1, so that life, limit and place alone decide its fate. The result
  // is the number of particles after adding, or 0 if it was refused.
  static float Spark(float life, float limit = 100, float x = 10, float y = 10) {
    return AddParticle(life, limit, 90, 90, x, y, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 255);
  }

  std::vector<plat::DrawnQuad> drawn_;
};

TEST_F(WinEffectsTest, AddParticleRefusesNoLifeAndAFullList) {
  EXPECT_EQ(Spark(0), 0);
  EXPECT_EQ(Spark(-1), 0);
  EXPECT_EQ(Spark(1, 2), 1);
  EXPECT_EQ(Spark(1, 2), 2);
  EXPECT_EQ(Spark(1, 2), 0) << "the limit is checked first";
  EXPECT_EQ(SlotEffects.Particles.size(), 2u);
}

// Sprite, size and colour run evenly from start to end value over the life. One step of 1 in a
// life of 2 is halfway: sprite 89 to 93 gives 91, size 4 to 8 gives 6, red 200 to 0 gives 100.
TEST_F(WinEffectsTest, ParticleReachesItsEndValuesAsItsLifeRunsOut) {
  AddParticle(2, 100, 89, 93, 100, 100, 10, -20, 0, 4, 8, 200, 100, 0, 0, 100, 200, 0, 0, 128);
  UpdateParticles(1);
  const Particle& p = SlotEffects.Particles.front();
  EXPECT_FLOAT_EQ(p.Life, 1);
  EXPECT_FLOAT_EQ(p.X, 110);
  EXPECT_FLOAT_EQ(p.Y, 80);
  EXPECT_FLOAT_EQ(p.Sprite, 91);
  EXPECT_FLOAT_EQ(p.Size, 6);
  EXPECT_FLOAT_EQ(p.Red, 100);
  EXPECT_FLOAT_EQ(p.Green, 100);
  EXPECT_FLOAT_EQ(p.Blue, 100);
  // This removes the particle that p refers to, so p must not be read from here on.
  UpdateParticles(1);
  EXPECT_TRUE(SlotEffects.Particles.empty()) << "dies when its life reaches 0";
  EXPECT_EQ(SlotEffects.ParticleCount, 0);
}

TEST_F(WinEffectsTest, GrowthSpeedsUpAndTurnRotatesTheVelocity) {
  // The turn is given for the whole life: ten quarter turns over a life of 10 make one quarter in
  // a step of 1.
  AddParticle(10, 100, 90, 90, 100, 100, 10, 0, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 10 * 1.5707964f,
              255);
  UpdateParticles(1);
  const Particle& p = SlotEffects.Particles.front();
  // The place moves by the old velocity of 10; growth and turn count from the next step on.
  EXPECT_FLOAT_EQ(p.X, 110);
  // Doubled by growth, then turned a quarter clockwise: (20, 0) -> (0, 20).
  EXPECT_NEAR(p.Vx, 0, 1e-4);
  EXPECT_NEAR(p.Vy, 20, 1e-4);
}

TEST_F(WinEffectsTest, ParticlesLeavingTheScreenAreRemoved) {
  struct Case {
    float x, y;
    bool kept;
  };
  // The edges themselves, 0 and 1280 across and 0 and 768 down, still belong to the screen.
  const Case cases[] = {{0, 0, true},      {1280, 768, true}, {-0.5f, 10, false},
                        {1280.5f, 10, false}, {10, -1, false},  {10, 769, false}};
  for (const Case& c : cases) {
    SlotEffects = {};
    Spark(5, 100, c.x, c.y);
    // The step is tiny against a life of 5, so a missing particle can only have gone because of
    // its place.
    UpdateParticles(0.01f);
    EXPECT_EQ(SlotEffects.Particles.size(), c.kept ? 1u : 0u) << c.x << "," << c.y;
    EXPECT_EQ(SlotEffects.ParticleCount, c.kept ? 1 : 0);
  }
}

TEST_F(WinEffectsTest, DrawParticlesUsesSizeColourAndAlpha) {
  plat::Image img;
  img.width = img.height = 8;
  img.rgba.assign(8 * 8 * 4, 0xFF);
  AddSpriteFrame(CreateSprite(90), plat::CreateTexture(img));
  AddParticle(1, 100, 90, 90, 50, 60, 0, 0, 0, 12, 12, 10, 20, 30, 10, 20, 30, 0, 0, 128);
  DrawParticles();
  ASSERT_EQ(drawn_.size(), 1u);
  // The particle's size sets the width, not the picture's: 8 pixels are stretched to 12, from 50
  // to 62.
  EXPECT_FLOAT_EQ(drawn_[0].corner[0].x, 50);
  EXPECT_FLOAT_EQ(drawn_[0].corner[3].x, 62);
  EXPECT_EQ(drawn_[0].corner[0].color, 0x800A141Eu) << "alpha, red, green, blue";
}

TEST_F(WinEffectsTest, CellSparksStayInsideTheCell) {
  // Extreme draws: all 0 then all 10001.
  for (uint32_t r : {0u, 10001u}) {
    SlotEffects = {};
    ScriptRandom({r, r, r, r, r, r, r});
    // Cell 7 is the middle row of reel 2, with its corner at (518, 305) and 200 x 160 in size. A
    // count of 0 still gives one spark, and the lowest byte of the colour is red.
    EmitCellParticles(7, 5000, 0, 0x0000FF);
    ASSERT_EQ(SlotEffects.Particles.size(), 1u);
    const Particle& p = SlotEffects.Particles.front();
    EXPECT_GE(p.X, 518 + 20);
    // The allowance of 0.1 covers a draw of 10001, which passes the upper end by 1/10000 of the
    // span, here 0.016.
    EXPECT_LE(p.X, 518 + 200 - 20 + 0.1f);
    EXPECT_GE(p.Y, 305 + 10);
    EXPECT_LE(p.Y, 305 + 160 - 20 + 0.1f);
    EXPECT_FLOAT_EQ(p.Red, 255);
    EXPECT_FLOAT_EQ(p.Blue, 0);
  }
  SlotEffects = {};
  EmitCellParticles(0, 5000, 100, 0xFFFFFF);
  EXPECT_EQ(SlotEffects.Particles.size(), 101u) << "count + 1 sparks";
}

TEST_F(WinEffectsTest, RandomHelpersIncludeBothEnds) {
  struct Case {
    int32_t a, b;
    uint32_t draw;
    int32_t expected;
  };
  // The ends may come in either order: from 5 to 1, a draw of 4 counts down to 1. The last range
  // holds 2^32 values, one more than a uint32_t can count, so its size must not wrap to 0 and be
  // divided by.
  const Case cases[] = {{0, 200, 0, 0},   {0, 200, 200, 200}, {5, 1, 0, 5},
                        {5, 1, 4, 1},     {3, 3, 0, 3},       {-2147483647 - 1, 2147483647, 0,
                                                               -2147483647 - 1}};
  for (const Case& c : cases) {
    ScriptRandom({c.draw});
    EXPECT_EQ(RandomBetween(c.a, c.b), c.expected) << c.a << ".." << c.b;
  }
  ScriptRandom({10001});
  EXPECT_FLOAT_EQ(RandomFloatBetween(0, 10000), 10001) << "may pass the upper end by 1/10000";
  // The draw counts in ten-thousandths of the span: -1 + 2 * 5000 / 10000 = 0.
  ScriptRandom({5000});
  EXPECT_FLOAT_EQ(RandomFloatBetween(-1, 1), 0);
}

// A font with one glyph per byte: advance 10, source 10 x 16.
void MakeFont(int32_t number) {
  FontObject* f = CreateTextObject(number, nullptr);
  for (int c = 32; c < 256; ++c) {
    GlyphRecord& g = f->data->glyphList.emplace_back();
    // The 20 is the line height, which makes a text 40 high at size 2, although the source is 16
    // high.
    g = GlyphRecord{c, 0, 0, 10, 20, 0, 0, 10, 16};
    // The table points into glyphList, so the records must keep their addresses while the list
    // grows.
    f->data->glyphs[static_cast<size_t>(c)] = &g;
  }
  plat::Image img;
  img.width = img.height = 16;
  img.rgba.assign(16 * 16 * 4, 0xFF);
  f->data->texture = plat::CreateTexture(img);
  f->data->quad = plat::CreateQuad(f->data->texture);
}

TEST_F(WinEffectsTest, FloatingTextsFadeInOverTheirTimeAndDisappear) {
  MakeFont(8);
  AddFloatingText(SlotEffects.FloatingTexts, 8, 640, 384, "A", 0xFFFFFF, 1, 0, 0, 1.5f, 0, 2.0f, 0, 1);
  AddFloatingText(SlotEffects.FloatingTexts, 8, 640, 384, "B", 0xFFFFFF, 1, 0, 0, 1.5f, 0, 2.0f, 0, 1);
  std::vector<uint32_t> alphas;
  for (int i = 0; i < 2; ++i) {
    drawn_.clear();
    // The helper advances before it draws, so the first frame already shows 255 * 0.5 / 1.5 = 85
    // and the second 170. The third is drawn in full and then retired.
    testing::FloatingTextsFrame(0.5f);
    ASSERT_EQ(drawn_.size(), 2u) << "both texts, one over the other";
    EXPECT_FLOAT_EQ(drawn_[0].corner[0].x, drawn_[1].corner[0].x);
    alphas.push_back(drawn_[0].corner[0].color >> 24);
  }
  EXPECT_EQ(alphas, (std::vector<uint32_t>{85, 170}));
  EXPECT_EQ(SlotEffects.FloatingTexts.size(), 2u);
  testing::FloatingTextsFrame(0.5f);  // reaches 255: the cycle is complete
  EXPECT_TRUE(SlotEffects.FloatingTexts.empty());
  const FontObject* f = GetTextObject(8);
  EXPECT_EQ(f->alignX, 0);
  EXPECT_EQ(f->alignY, 0) << "the font keeps alignment (0, 0) afterwards";
}

TEST_F(WinEffectsTest, CentredTextIsCentredOnItsPoint) {
  MakeFont(8);
  AddFloatingText(SlotEffects.FloatingTexts, 8, 640, 384, "AB", 0xFFFFFF, 1, 0, 0, 1.5f, 0, 2.0f, 0, 1);
  testing::FloatingTextsFrame(0.1f);
  ASSERT_EQ(drawn_.size(), 2u);
  EXPECT_FLOAT_EQ(drawn_[0].corner[0].x, 640 - 20) << "two glyphs of 20 at size 2";
}

TEST_F(WinEffectsTest, BackingPictureIsStretchedBehindTheCentredText) {
  MakeFont(8);
  plat::Image img;
  img.width = img.height = 4;
  img.rgba.assign(4 * 4 * 4, 0xFF);
  const plat::TextureId backing = plat::CreateTexture(img);
  AddSpriteFrame(CreateSprite(60), backing);
  AddFloatingText(SlotEffects.FloatingTexts, 8, 640, 384, "AB", 0xFFFFFF, 1, 0, 0, 1.5f, 0, 2.0f, 60, 1);
  testing::FloatingTextsFrame(0.75f);
  // One quad for the picture and one for each of the two letters.
  ASSERT_EQ(drawn_.size(), 3u);
  EXPECT_EQ(drawn_[0].texture, backing) << "the picture first, then the text";
  // Text 40 x 40 at size 2: the picture is 340 x 140, centred on the point.
  EXPECT_FLOAT_EQ(drawn_[0].corner[0].x, 640 - 170);
  EXPECT_FLOAT_EQ(drawn_[0].corner[0].y, 384 - 70);
  EXPECT_FLOAT_EQ(drawn_[0].corner[3].x, 640 + 170);
  // Half of the fade time has passed: 127.5, rounded up. The picture fades together with its text.
  EXPECT_EQ(drawn_[0].corner[0].color >> 24, 128u);
  EXPECT_EQ(Sprites.numberTable[60]->originX, 0) << "the origin is put back";
}

TEST_F(WinEffectsTest, KeptTextsStayAndCountTheirCycles) {
  MakeFont(8);
  AddFloatingText(SlotEffects.FloatingTexts, 8, 0, 0, "A", 0xFFFFFF, 1, 0, 1, 1.0f, 0, 1.0f, 0, 0);
  // With steps of 0.6 against a fade time of 1.0, the second and the fourth frame each complete a
  // cycle, and the fifth is under way again.
  for (int i = 0; i < 5; ++i) testing::FloatingTextsFrame(0.6f);
  ASSERT_EQ(SlotEffects.FloatingTexts.size(), 1u);
  EXPECT_EQ(SlotEffects.FloatingTexts[0].CycleCount, 2);
}

// SetClock moves now_ itself, so the offsets add up: the checks fall 800, 1001 and 3001 ms after
// the first start. The second count begins when the first ends, at 1000, and ends at 2000.
TEST_F(WinEffectsTest, CountUpsRunOneAfterAnother) {
  Game.Points = 0;
  StartCounterAnimation(Game.Points, 1000, 1000);
  SetClock(now_ + 600);  // the first has 400 ms left
  // The list keeps the address of its target, so this variable has to outlive the count.
  int32_t second = 0;
  StartCounterAnimation(second, 1000, 1000);
  EXPECT_EQ(SlotEffects.CounterAnimations.back().EndTime, static_cast<int32_t>(now_ + 1400));
  int32_t rest = 0;
  SetClock(now_ + 200);
  EXPECT_EQ(AdvanceCounterAnimations(rest), 1);
  EXPECT_EQ(Game.Points, 800);
  EXPECT_EQ(second, 0) << "the queued count waits for the first";
  EXPECT_EQ(rest, 200 + 1000);
  SetClock(now_ + 201);  // the first is over
  AdvanceCounterAnimations(rest);
  EXPECT_EQ(Game.Points, 1000);
  SetClock(now_ + 2000);
  EXPECT_EQ(AdvanceCounterAnimations(rest), 0);
  EXPECT_EQ(second, 1000);
  rest = 123;
  EXPECT_EQ(AdvanceCounterAnimations(rest), 0);
  EXPECT_EQ(rest, 123) << "an empty list leaves the rest alone";
}

// A quarter of the time has moved 100 of the 400 into the points; the 300 still to come are shown,
// so both figures always add up to the win.
TEST_F(WinEffectsTest, WithoutLinesTheRestIsShownAsTheWin) {
  Game.Points = 0;
  StartCounterAnimation(Game.Points, 400, 1000);
  SetClock(now_ + 250);
  EXPECT_EQ(AdvanceWinCountUps(), 1);
  EXPECT_EQ(Game.ShownWin, 300);
  EXPECT_EQ(Game.Points, 100);
}

TEST_F(WinEffectsTest, ALinePricedDuringABigWinCountIsNotWipedOut) {
  PaylineRecord first, late;
  first.WinSymbol = 11;
  first.PayWeight = 20;  // 200 x bet
  late.WinSymbol = 6;
  late.PayWeight = 1;  // 1 x bet
  late.WinUnshown = 1;
  first.RunFlags[0] = late.RunFlags[0] = 1;
  SlotLines.Paylines.InsertAfterCurrent(first);
  SlotLines.Paylines.InsertAfterCurrent(late);
  // Marks the first line as priced, since its 2000 is put into PendingWin by hand; only the late
  // line can add to it.
  SlotLines.Paylines.Items()[0].WinAdded = 1;
  Game.PendingWin = 2000;
  Game.BigWinActive = 1;
  StartCounterAnimation(Game.BigWinAmount, Game.PendingWin, 10000);
  SlotLines.Paylines.SetCurrent(1);
  SetClock(now_ + 5000);
  // Halfway through the count of 10000 ms the late line is shown and priced, adding 10 to a total
  // the count was not started with.
  testing::WinLinesFrame();
  ASSERT_EQ(Game.PendingWin, 2010);
  Game.CountUpRunning = AdvanceWinCountUps();
  EXPECT_EQ(Game.CountUpRunning, 1);
  EXPECT_EQ(Game.PendingWin, 2010);
  // Now 11000 ms after the start, so the count is over and its final figure is set.
  SetClock(now_ + 6000);
  Game.CountUpRunning = AdvanceWinCountUps();
  EXPECT_EQ(Game.CountUpRunning, 0);
  EXPECT_EQ(Game.BigWinAmount, 2010) << "the figure follows the late line";
  EXPECT_EQ(Game.PendingWin, 2010) << "both the big win and the late line are still pending";
}

TEST_F(WinEffectsTest, ClearWinStatePaysLinesNeverShown) {
  PaylineRecord line;
  line.WinSymbol = 6;
  line.PayWeight = 1;
  line.WinUnshown = 1;
  line.RunFlags[0] = 1;
  SlotLines.Paylines.InsertAfterCurrent(line);
  // Called directly, without the start press that would wait for this line. It must price the line
  // before emptying the list, or the win of 10 would be lost.
  ClearWinState();
  EXPECT_TRUE(SlotLines.Paylines.Empty());
  EXPECT_EQ(Game.PendingWin, 10);
}

}  // namespace
}  // namespace zv
